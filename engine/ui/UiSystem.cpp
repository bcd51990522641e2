/*
 * Turns the state of the devices into calls on widgets. BeginFrame feeds touches and the mouse
 * through PointerDown, PointerMove and PointerUp, then SendHeld reports to the widgets being held.
 * held_ ties a pointer id to the widget that took its press, and that widget keeps the pointer
 * even when it slides elsewhere. Raycast picks the target of a press and tells at the release
 * whether the pointer is still over it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace nw {

UiSystem* UiSystem::Of(Engine& engine) { return engine.Get<UiSystem>(); }

namespace {

// Pre-order, so later entries are drawn over earlier ones.
void CollectTargets(GameObject& g, std::vector<Component*>& out) {
  // Either condition rules out everything below as well, so the whole branch is skipped.
  if (!g.activeInHierarchy() || !GroupBlocksRaycasts(g)) return;
  for (const auto& c : g.components())
    if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) out.push_back(c.get());
  for (Transform* child : g.transform().children()) CollectTargets(child->gameObject(), out);
}

}  // namespace

Component* UiSystem::Raycast(Vec2 position) const {
  RenderWorld* world = RenderWorld::Of(engine_);
  if (!world) return nullptr;
  std::vector<Canvas*> canvases = world->canvases().items();
  // Canvases nested in another canvas are walked with it.
  std::erase_if(canvases, [](Canvas* c) {
    return c->renderMode != RenderMode::ScreenSpaceOverlay || !c->isActiveAndEnabled() ||
           (c->gameObject().parent() && CanvasOf(*c->gameObject().parent()));
  });
  // Highest order first, since the first hit wins; canvases of equal order keep their order in the
  // list.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    std::vector<Component*> targets;
    CollectTargets(canvas->gameObject(), targets);
    // Walked backwards, because the targets drawn last come last.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
      if (RectOf((*it)->gameObject()).Contains(position)) return *it;
  }
  return nullptr;
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
  // A repeated press with the same id first releases the old widget, which would otherwise be
  // overwritten in held_ and miss its release.
  if (held_.count(pointerId)) PointerUp(pointerId, position);
  Component* target = Raycast(position);
  if (!target) return;
  auto* handler = dynamic_cast<PointerHandler*>(target);
  PointerEvent e{pointerId, position, position, Vec2(0.0f)};
  // After a refusal nothing is stored, so the later moves and the release of this pointer are
  // ignored.
  if (!handler->OnPointerDown(e)) return;
  held_[pointerId] = Held{Ref<Component>(target), handler, e};
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  // Several moves can arrive before one SendHeld, so they add up: 3 and then 4 pixels are reported
  // as 7.
  it->second.event.delta += position - it->second.event.position;
  it->second.event.position = position;
}

void UiSystem::PointerUp(int pointerId, Vec2 position) {
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  // Copied and erased before the handler runs, so pointer events pushed from inside it no longer
  // find this press.
  Held h = it->second;
  held_.erase(it);
  Component* widget = h.widget.get();
  if (!widget) return;
  h.event.delta = position - h.event.position;
  h.event.position = position;
  const bool over = widget->isActiveAndEnabled() && Raycast(position) == widget;
  h.handler->OnPointerUp(h.event, over);
}

void UiSystem::SendHeld() {
  std::vector<int> gone;
  for (auto& [id, h] : held_) {
    Component* widget = h.widget.get();
    if (!widget || !widget->isActiveAndEnabled()) {
      // A widget hidden under a finger lets go of it, so it is not left pressed.
      gone.push_back(id);
      continue;
    }
    h.handler->OnPointerHeld(h.event);
    // Cleared once delivered, so a pointer that then rests reports no movement.
    h.event.delta = Vec2(0.0f);
  }
  // Done after the loop above, since erasing there would break its iteration.
  for (int id : gone) {
    Held h = held_[id];
    held_.erase(id);
    if (h.widget.get()) h.handler->OnPointerUp(h.event, false);
  }
}

void UiSystem::BeginFrame() {
  if (Input* input = Input::Of(engine_)) {
    for (const Touch& t : input->touches()) {
      switch (t.phase) {
        case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: PointerUp(t.fingerId, t.position); break;
      }
    }
    if (mouseIsPointer) {
      const bool down = input->GetMouseButton(0);
      const Vec2 pos = input->mousePosition();
      if (down && !mouseDown_) PointerDown(-1, pos);
      else if (down) PointerMove(-1, pos);
      else if (mouseDown_) PointerUp(-1, pos);
      mouseDown_ = down;
    }
  }
  // Comes last so that a press made in this frame gets its first hold at once.
  SendHeld();
}

}  // namespace nw
