/*
 * Works a menu through one selected widget. Each update finds the page in charge, gathers its
 * usable buttons and sliders in reading order, and settles the selection before any input is read.
 * Then come the mouse, a move, the recolouring, and last the press or back key. The selection
 * carries over between frames and is chosen anew when the page changes or the selected widget
 * stops being usable. Recolouring remembers the colours a widget had when first met, so they can
 * be put back once it leaves the choices.
 */
#include "game/ui/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/SettingWidgets.h"

NW_REGISTER_COMPONENT(MenuNavigation)

void MenuNavigation::Describe(nw::TypeBuilder<MenuNavigation>& t) {
  t.Summary("Lets the mouse, the keyboard and the gamepad work every menu below this object.");
  t.Field("accent", &MenuNavigation::accent)
      .Field("sliderStep", &MenuNavigation::sliderStep)
      .Field("onIdleBack", &MenuNavigation::onIdleBack);
}

namespace {
using nw::KeyCode;

bool AnyDown(const nw::Input& in, std::initializer_list<KeyCode> keys) {
  return std::any_of(keys.begin(), keys.end(), [&in](KeyCode k) { return in.GetKeyDown(k); });
}

// A button that is off or not interactable does not rule the object out; a usable slider on the
// same object still counts.
bool IsChoice(const nw::GameObject& g) {
  if (!g.activeInHierarchy()) return false;
  if (auto* b = g.GetComponent<nw::Button>(); b && b->enabled() && b->IsInteractable()) return true;
  auto* s = g.GetComponent<nw::Slider>();
  return s && s->enabled() && s->interactable;
}

// An inactive object ends the walk at that point, so a hidden group adds nothing, whatever the
// state of its children.
void Collect(nw::GameObject& g, std::vector<nw::GameObject*>& out) {
  if (!g.activeInHierarchy()) return;
  if (IsChoice(g)) out.push_back(&g);
  for (nw::Transform* child : g.transform().children()) Collect(child->gameObject(), out);
}

void CollectPanels(nw::GameObject& g, std::vector<MenuPanel*>& out) {
  if (!g.activeInHierarchy()) return;
  if (auto* p = g.GetComponent<MenuPanel>(); p && p->enabled()) out.push_back(p);
  for (nw::Transform* child : g.transform().children()) CollectPanels(child->gameObject(), out);
}

// The widget's own text, or for a bare slider the "Label" beside it.
nw::Text* LabelOf(nw::GameObject& g) {
  if (auto* t = g.GetComponentInChildren<nw::Text>()) return t;
  nw::Transform* label = g.parent() ? g.parent()->transform().Find("Label") : nullptr;
  return label ? label->gameObject().GetComponent<nw::Text>() : nullptr;
}
}  // namespace

// The walk lists a parent before its children and siblings in order, so the last entry is the
// panel nested deepest in the last branch. That is how a confirmation takes over from the page
// around it.
MenuPanel* MenuNavigation::FindPanel() const {
  std::vector<MenuPanel*> panels;
  CollectPanels(gameObject(), panels);
  return panels.empty() ? nullptr : panels.back();
}

namespace {
// Centres up to 4 units apart in height count as one row: 300 and 297 match, 300 and 295 do not.
bool SameRow(nw::GameObject& a, nw::GameObject& b) {
  return std::abs(nw::RectOf(a).center().y - nw::RectOf(b).center().y) <= 4;
}
}  // namespace

std::vector<nw::GameObject*> MenuNavigation::Choices(MenuPanel& panel) const {
  std::vector<nw::GameObject*> out;
  Collect(panel.gameObject(), out);
  // Reading order: top to bottom, then left to right.
  std::stable_sort(out.begin(), out.end(), [](nw::GameObject* a, nw::GameObject* b) {
    const nw::Vec2 ca = nw::RectOf(*a).center(), cb = nw::RectOf(*b).center();
    if (!SameRow(*a, *b)) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

// Left and Right step through the choices in reading order; Up and Down go to the row above or
// below (wrapping round), to the choice there nearest the current one across, so going down
// from a row of arrows lands on the row under it rather than on the next arrow.
nw::GameObject* MenuNavigation::Neighbour(const std::vector<nw::GameObject*>& choices, nw::GameObject* current,
                                          Move move) {
  // The list must not be empty, because the steps take a remainder by its size. With 4 choices,
  // Left from index 0 gives (0 + 4 - 1) % 4 = 3. A widget that is not in the list counts as index
  // 0.
  auto it = std::find(choices.begin(), choices.end(), current);
  const long n = static_cast<long>(choices.size());
  const long i = it == choices.end() ? 0 : it - choices.begin();
  if (move == Move::Left) return choices[static_cast<size_t>((i + n - 1) % n)];
  if (move == Move::Right || it == choices.end()) return choices[static_cast<size_t>((i + 1) % n)];

  // Numbers the rows by walking the sorted list: centre heights 300, 300, 200 give rows 0, 0, 1
  // and a row count of 2.
  std::vector<long> rowOf(choices.size());
  long rows = 0;
  for (size_t k = 0; k < choices.size(); ++k) {
    if (k > 0 && !SameRow(*choices[k - 1], *choices[k])) ++rows;
    rowOf[k] = rows;
  }
  ++rows;
  // Up adds rows - 1 instead of subtracting 1, which keeps the remainder from going negative: from
  // row 0 of 3, (0 + 2) % 3 is the bottom row. With a single row the target is the current row.
  const long target = (rowOf[static_cast<size_t>(i)] + (move == Move::Up ? rows - 1 : 1)) % rows;
  const float x = nw::RectOf(*current).center().x;
  nw::GameObject* best = current;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t k = 0; k < choices.size(); ++k) {
    if (rowOf[k] != target) continue;
    const float d = std::abs(nw::RectOf(*choices[k]).center().x - x);
    if (d < bestDistance) bestDistance = d, best = choices[k];
  }
  return best;
}

MenuNavigation::Move MenuNavigation::ReadMove() {
  const nw::Input& in = *nw::Input::Of(engine());
  // The stick moves one step each time it is pushed out of the middle.
  const float h = in.GetAxisRaw("Horizontal"), v = in.GetAxisRaw("Vertical");
  Move stick = Move::None;
  int held = 0;
  if (v > 0.5f) stick = Move::Up, held = 1;
  else if (v < -0.5f) stick = Move::Down, held = -1;
  else if (h > 0.5f) stick = Move::Right, held = 2;
  else if (h < -0.5f) stick = Move::Left, held = -2;
  // Each direction has its own number, so rolling the stick from up to right counts as a new push,
  // while holding it gives no further moves. The state is stored before the keys are checked, so a
  // push made in the same frame as a key press is used up, not delayed.
  const bool fresh = held != stickHeld_;
  stickHeld_ = held;
  if (AnyDown(in, {KeyCode::UpArrow, KeyCode::W, nw::JoystickButton(0, 11)})) return Move::Up;
  if (AnyDown(in, {KeyCode::DownArrow, KeyCode::S, nw::JoystickButton(0, 12)})) return Move::Down;
  if (AnyDown(in, {KeyCode::LeftArrow, KeyCode::A, nw::JoystickButton(0, 13)})) return Move::Left;
  if (AnyDown(in, {KeyCode::RightArrow, KeyCode::D, nw::JoystickButton(0, 14)})) return Move::Right;
  return fresh ? stick : Move::None;
}

void MenuNavigation::Update() {
  nw::Input* input = nw::Input::Of(engine());
  if (!input) return;
  MenuPanel* panel = FindPanel();
  if (!panel) {
    // Forgetting the page makes the next one shown start from its first choice, even when it is
    // the same page again.
    panel_.reset();
    Restore();
    if (AnyDown(*input, {KeyCode::Escape, nw::JoystickButton(0, 6)})) onIdleBack.Invoke();
    return;
  }
  std::vector<nw::GameObject*> choices = Choices(*panel);
  auto has = [&choices](nw::GameObject* g) { return g && std::find(choices.begin(), choices.end(), g) != choices.end(); };
  // A page new in charge starts on its firstSelected, but only if that widget is usable now;
  // otherwise on the topmost choice.
  if (panel != panel_.get()) {
    panel_ = panel;
    nw::GameObject* first = panel->firstSelected.get();
    selected_ = has(first) ? first : (choices.empty() ? nullptr : choices.front());
  } else if (!has(selected_.get())) {
    selected_ = choices.empty() ? nullptr : choices.front();
  }

  // A key being rebound takes the keys for itself.
  for (auto* key : panel->gameObject().GetComponentsInChildren<KeyBindingButton>())
    if (key->busy()) {
      // The highlight stays, but moves, presses and the back key are skipped, so the Escape that
      // ends a rebinding does not also leave the page.
      Look(choices);
      return;
    }

  const nw::Vec2 mouse = input->mousePosition();
  // Only a mouse that has moved may choose; a pointer resting on a button would otherwise take the
  // selection back from the keys each frame.
  if (mouse != lastMouse_) {
    lastMouse_ = mouse;
    if (auto* ui = nw::UiSystem::Of(engine()))
      if (nw::Component* hit = ui->Raycast(mouse); hit && has(&hit->gameObject())) selected_ = &hit->gameObject();
  }

  const Move move = ReadMove();
  nw::GameObject* current = selected_.get();
  nw::Slider* slider = current ? current->GetComponent<nw::Slider>() : nullptr;
  if (slider && (move == Move::Left || move == Move::Right)) {
    // The step is a share of the range: 0 to 10 at 0.05 gives 0.5. A whole-number slider moves by
    // 1 in the same direction instead, since such a fraction could be rounded away.
    const float step = (slider->maxValue - slider->minValue) * sliderStep * (move == Move::Left ? -1.0f : 1.0f);
    slider->SetValue(slider->value() + (slider->wholeNumbers ? std::copysign(1.0f, step) : step));
  } else if (move != Move::None && !choices.empty()) {
    selected_ = Neighbour(choices, current, move);
  }

  // A page change caused by the press or back key below is picked up by the next update, which
  // looks for the panel again.
  Look(choices);
  if (AnyDown(*input, {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, nw::JoystickButton(0, 0)})) {
    if (nw::GameObject* g = selected_.get())
      if (auto* button = g->GetComponent<nw::Button>()) button->Click();
  } else if (AnyDown(*input, {KeyCode::Escape, nw::JoystickButton(0, 1)})) {
    panel->onBack.Invoke();
  }
}

void MenuNavigation::Look(const std::vector<nw::GameObject*>& choices) {
  for (nw::GameObject* g : choices) {
    // The colours are taken only on the first meeting; reading them again later would record the
    // highlight as the original.
    auto [it, fresh] = originals_.try_emplace(g->instanceId());
    if (fresh) {
      it->second.object = g;
      if (auto* img = g->GetComponent<nw::Image>()) it->second.image = img->color;
      if (nw::Text* label = LabelOf(*g)) it->second.text = label->color;
    }
    const Original& o = it->second;
    const bool chosen = g == selected_.get();
    auto* button = g->GetComponent<nw::Button>();
    const bool pressed = chosen && button && button->pressed();
    if (auto* img = g->GetComponent<nw::Image>()) {
      nw::Color c = o.image;
      // The alpha is raised to at least 0.85 so that a nearly clear picture still shows the
      // accent. Pressing scales the colour alone: a red of 0.78 becomes about 0.43.
      if (chosen) c = nw::Color(nw::Vec3(accent) * (pressed ? 0.55f : 1.0f), std::max(o.image.a, 0.85f));
      img->SetColor(c);
    }
    // A widget without a picture of its own (a slider) shows the choice on its label.
    const nw::Color lit = g->GetComponent<nw::Image>() ? nw::Color(1, 0.96f, 0.92f, 1) : accent;
    if (nw::Text* label = LabelOf(*g)) label->SetColor(chosen ? lit : o.text);
  }
  for (auto it = originals_.begin(); it != originals_.end();) {
    nw::GameObject* g = it->second.object.get();
    if (!g) {
      it = originals_.erase(it);
      continue;
    }
    // A widget that left the choices gets its colours back but keeps its entry, so it is not
    // measured again when its page returns.
    if (std::find(choices.begin(), choices.end(), g) == choices.end()) {
      if (auto* img = g->GetComponent<nw::Image>()) img->SetColor(it->second.image);
      if (nw::Text* label = LabelOf(*g)) label->SetColor(it->second.text);
    }
    ++it;
  }
}

// With no choices, the first loop of Look does nothing and the second treats the remembered
// widgets as left behind.
void MenuNavigation::Restore() { Look({}); }

void MenuNavigation::OnDisable() { Restore(); }
