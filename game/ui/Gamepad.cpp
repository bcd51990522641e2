/*
 * Update polls the input each frame into actualbtn_, pressed_ and axis_, and the GamepadConfig
 * routine reads these to move from one prompt to the next. Directions come either from a stick,
 * through ReadUp and ReadLeft, or from buttons, through ButtonStep, and the first answer to "up"
 * settles which. Done then copies the result to Settings and tells the menu. A second routine
 * watches once a second for pads coming and going, independently of the teaching.
 */
#include "game/ui/Gamepad.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"
#include "game/ui/MainMenu.h"

NW_REGISTER_COMPONENT(Gamepad)

void Gamepad::Describe(nw::TypeBuilder<Gamepad>& t) {
  t.Summary(
      "Teaches the game a gamepad before headset play: asks for up, left (and down, right for buttons), the action "
      "and the run button, one after the other.");
  t.Field("xAxis", &Gamepad::xAxis)
      .Field("yAxis", &Gamepad::yAxis)
      .Field("btnUp", &Gamepad::btnUp)
      .Field("btnDown", &Gamepad::btnDown)
      .Field("btnLeft", &Gamepad::btnLeft)
      .Field("btnRight", &Gamepad::btnRight)
      .Field("btnFire", &Gamepad::btnFire)
      .Field("btnJump", &Gamepad::btnJump)
      .Field("actualbtn", &Gamepad::actualbtn_)
      .Field("lastbtn", &Gamepad::lastbtn_)
      .Field("invertYAxis", &Gamepad::invertYAxis)
      .Field("invertXAxis", &Gamepad::invertXAxis)
      .Field("deadZone", &Gamepad::deadZone)
      .Field("pressed", &Gamepad::pressed_)
      .Field("useAxis", &Gamepad::useAxis_)
      .Field("axis", &Gamepad::axis_)
      .Field("img1", &Gamepad::img1)
      .Field("img2", &Gamepad::img2)
      .Field("img3", &Gamepad::img3)
      .Field("img4", &Gamepad::img4)
      .Field("img5", &Gamepad::img5)
      .Field("img6", &Gamepad::img6)
      .Field("connected", &Gamepad::connected_)
      .Field("_init", &Gamepad::init_)
      .Field("step", &Gamepad::step_)
      .Op("StartConfig", &Gamepad::StartConfig)
      .Op("Done", &Gamepad::Done);
}

void Gamepad::Start() {
  StartRoutine(CheckForControllers());
  if (nw::Transform* d = transform().Find("Description")) tex_ = d->gameObject().GetComponent<nw::Text>();
  if (nw::Transform* i = transform().Find("GamepadImage")) actImage_ = i->gameObject().GetComponent<nw::Image>();
  // Set last, because GamepadConfig waits for it before it uses the text and picture found above.
  init_ = true;
}

void Gamepad::Update() {
  const nw::Input* in = nw::Input::Of(engine());
  if (!in) return;
  // The highest code held wins: a pad's own button numbers lie above the "any pad" ones.
  for (int code = 1; code <= static_cast<int>(nw::KeyCode::Last); ++code)
    if (in->GetKey(code)) actualbtn_ = code;
  // actualbtn_ keeps its code after the button is let go, so a new code with pressed_ false means
  // a button that was pressed and released.
  pressed_ = in->GetKey(actualbtn_);
  axis_ = in->GetAxisRaw("Vertical") + in->GetAxisRaw("Horizontal");
}

void Gamepad::StartConfig() {
  // Two teaching routines would compete for the same step and button fields, so a restart ends the
  // old one first.
  StopRoutine(configRoutine_);
  configRoutine_ = StartRoutine(GamepadConfig());
}

void Gamepad::Prompt(const char* text, const nw::SpriteRef& picture) {
  if (nw::Text* t = tex_.get()) t->SetText(text);
  // An unset picture leaves the previous one showing.
  if (nw::Image* i = actImage_.get(); i && picture) i->sprite = picture;
}

bool Gamepad::ButtonStep(int& field) {
  // A button counts when it is released, and only if it differs from the one accepted last. With
  // lastbtn_ 0, holding code 12 returns false; letting it go stores 12 in the field. The same
  // button cannot answer two steps in a row.
  if (actualbtn_ == lastbtn_ || pressed_) return false;
  // Blocks a further answer until Update has read the real state again.
  pressed_ = true;
  field = actualbtn_;
  lastbtn_ = actualbtn_;
  return true;
}

void Gamepad::ReadUp() {
  const nw::Input& in = *nw::Input::Of(engine());
  const float v = in.GetAxisRaw("Vertical"), h = in.GetAxisRaw("Horizontal");
  // Later rows win, as the pad is read; "up" read negative means the axis runs the other way.
  if (v >= deadZone) yAxis = "Vertical", invertYAxis = false;
  // With a dead zone of 0.1, a Vertical reading of -0.8 chooses Vertical, inverted. Readings
  // inside the zone change nothing, so the choice survives the stick's return to the centre.
  if (v <= -deadZone) yAxis = "Vertical", invertYAxis = true;
  if (h >= deadZone) yAxis = "Horizontal", invertYAxis = false;
  if (h <= -deadZone) yAxis = "Horizontal", invertYAxis = true;
}

void Gamepad::ReadLeft() {
  const nw::Input& in = *nw::Input::Of(engine());
  // Only the axis that is not forward; "left" read positive means the axis runs the other way.
  const char* other = yAxis == "Horizontal" ? "Vertical" : "Horizontal";
  // If up was found on Horizontal, left is looked for on Vertical. A reading of 0.7 there sets the
  // axis as inverted, -0.7 as not inverted.
  const float r = in.GetAxisRaw(other);
  if (r >= deadZone) xAxis = other, invertXAxis = true;
  if (r <= -deadZone) xAxis = other, invertXAxis = false;
}

nw::Routine Gamepad::GamepadConfig() {
  // StartConfig may be called before Start has run, when there is no text or picture to prompt
  // with yet.
  auto started = nw::Until([this] { return init_; });
  co_await started;
  Prompt("press up", img1);
  step_ = GamepadStep::Up;
  // With both codes at 0, ButtonStep refuses until some button has been seen.
  actualbtn_ = lastbtn_ = 0;
  pressed_ = true;
  // An empty name means that no axis has answered yet, so names from an earlier run must go or the
  // step would pass by itself.
  xAxis.clear();
  yAxis.clear();
  auto centred = [this] { return axis_ >= -deadZone && axis_ <= deadZone; };
  while (step_ != GamepadStep::Done) {
    switch (step_) {
      case GamepadStep::Up:
        ReadUp();
        // The step waits until the stick is back at rest, so the push for "up" is over before
        // "left" is asked.
        if (!yAxis.empty() && centred()) {
          pressed_ = useAxis_ = true;
          // Takes any button code seen during the stick push as already used, so it cannot answer
          // the later action prompt.
          lastbtn_ = actualbtn_;
          step_ = GamepadStep::Left;
          Prompt("press left", img2);
        } else if (ButtonStep(btnUp)) {
          // A button answered: the directions are buttons, whatever the stick did meanwhile.
          useAxis_ = false;
          yAxis.clear();
          invertYAxis = false;
          step_ = GamepadStep::Left;
          Prompt("press left", img2);
        }
        break;
      case GamepadStep::Left:
        // One push tells an axis and its sign, which covers the opposite direction too, so a stick
        // goes from left straight to the action button. Only buttons need the down and right
        // steps.
        if (useAxis_) {
          ReadLeft();
          if (!xAxis.empty() && centred()) {
            pressed_ = true;
            lastbtn_ = actualbtn_;
            step_ = GamepadStep::Action;
            Prompt("press action button", img5);
          }
        } else if (ButtonStep(btnLeft)) {
          step_ = GamepadStep::Down;
          Prompt("press down", img3);
        }
        break;
      case GamepadStep::Down:
        if (ButtonStep(btnDown)) step_ = GamepadStep::Right, Prompt("press right", img4);
        break;
      case GamepadStep::Right:
        if (ButtonStep(btnRight)) step_ = GamepadStep::Action, Prompt("press action button", img5);
        break;
      case GamepadStep::Action:
        if (ButtonStep(btnFire)) step_ = GamepadStep::Run, Prompt("press run button", img6);
        break;
      case GamepadStep::Run:
        if (ButtonStep(btnJump)) {
          step_ = GamepadStep::Done;
          if (nw::Text* t = tex_.get()) t->SetText("");
          Done();
          co_return;
        }
        break;
      default: break;
    }
    // Each step is checked once a frame, which lets Update refresh the button and axis state
    // between checks.
    co_await nw::NextFrame();
  }
}

void Gamepad::Done() {
  // Without a Settings object the mapping is not stored, but the menu is still told below.
  if (nw::GameObject* go = scene().Find("Settings"))
    if (auto* s = go->GetComponent<Settings>()) {
      s->xAxis = xAxis;
      s->yAxis = yAxis;
      s->xAxisInv = invertXAxis;
      s->yAxisInv = invertYAxis;
      s->btnFire1 = btnFire;
      // The run button is kept here as btnJump and becomes the second fire button in the settings.
      s->btnFire2 = btnJump;
      s->btnUp = btnUp;
      s->btnLeft = btnLeft;
      s->btnDown = btnDown;
      s->btnRight = btnRight;
    }
  if (auto* menu = GetComponentInParent<MainMenu>(true)) menu->GamepadMenu_Done();
}

nw::Routine Gamepad::CheckForControllers() {
  while (true) {
    const auto* in = nw::Input::Of(engine());
    const bool any = in && !in->GetJoystickNames().empty();
    // connected_ holds the last known state, so a line is logged only on a change. Without an
    // input object, no pad counts as present.
    if (!connected_ && any) {
      connected_ = true;
      nw::Log::Info("Connected");
    } else if (connected_ && !any) {
      connected_ = false;
      nw::Log::Info("Disconnected");
    }
    co_await nw::Wait(1);
  }
}
