/*
 * Moves a darkness level toward a target of 0 or 1 each frame; the two fade calls only set the
 * target and the open flag. While enabled, the component is registered as an overlay on its
 * camera.
 */
#include "engine/xr/ScreenFade.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace nw {

NW_REGISTER_COMPONENT(ScreenFade)

void ScreenFade::Describe(TypeBuilder<ScreenFade>& t) {
  t.Summary(
      "Darkens the whole view of the camera it sits on: the eyes closing and opening, and the fade into a loading "
      "scene.");
  t.Field("fadeTime", &ScreenFade::fadeTime)
      .Field("fadeColor", &ScreenFade::fadeColor)
      .Field("startClosed", &ScreenFade::startClosed)
      .Op("SetFadeTime", &ScreenFade::SetFadeTime)
      .Op("FadeToBlack", &ScreenFade::FadeToBlack)
      .Op("FadeFromBlack", &ScreenFade::FadeFromBlack);
}

// Clearing the open flag here is what lets Start's fade from black go ahead.
void ScreenFade::Awake() {
  if (!startClosed) return;
  level_ = target_ = 1;
  open_ = false;
}

void ScreenFade::Start() {
  if (startClosed && !open_) FadeFromBlack();
}

void ScreenFade::FadeToBlack() {
  if (!open_) return;
  open_ = false;
  target_ = 1;
  // With no fade time the level jumps at once, without waiting for Update.
  if (fadeTime <= 0) level_ = 1;
}

void ScreenFade::FadeFromBlack() {
  if (open_) return;
  open_ = true;
  target_ = 0;
  if (fadeTime <= 0) level_ = 0;
}

void ScreenFade::Update() {
  if (level_ == target_) return;
  // With a fade time of 2, a 0.02 second frame moves the level by 0.01.
  const float step = fadeTime > 0 ? static_cast<float>(engine().time().unscaledDeltaTime) / fadeTime : 1.0f;
  level_ = math::MoveTowards(level_, target_, step);
}

void ScreenFade::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->AddOverlay(GetComponent<Camera>(), this, this);
}

void ScreenFade::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->RemoveOverlay(this);
}

}  // namespace nw
