/*
 * Awake caches the camera's clear flags and culling mask along with the grain and post-processing
 * components on the same object, and the other methods skip whatever was not found. Grain fades
 * all go through FadeToAlpha, which keeps a single routine running at a time. Freezing is a
 * routine too, and EnableCameraRendering stops it and puts back the cached camera state, so Awake
 * has to run before either.
 */
#include "game/player/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/PostProcessing.h"

NW_REGISTER_COMPONENT(MainCamera)

void MainCamera::Describe(nw::TypeBuilder<MainCamera>& t) {
  t.Summary(
      "The main camera's effects: the film-grain noise that fades in while the ghost is near, the post-processing "
      "switch, and freezing the last picture on screen.");
  t.Field("_cam", &MainCamera::cam)
      .Field("_camFlags", &MainCamera::camFlags)
      .Field("_camCulMask", &MainCamera::camCulMask)
      .Field("_FX", &MainCamera::fx)
      .Field("_PP", &MainCamera::pp)
      .Field("_FXValue", &MainCamera::fxValue)
      .Field("_FadeInTime", &MainCamera::fadeInTime)
      .Field("_FadeOutTime", &MainCamera::fadeOutTime)
      .Op("StartCamFX", &MainCamera::StartCamFX)
      .Op("StopCamFX", &MainCamera::StopCamFX)
      .Op("FadeIn", &MainCamera::FadeIn)
      .Op("FadeOut", &MainCamera::FadeOut)
      .Op("FadeToAlpha", &MainCamera::FadeToAlpha)
      .Op("EnablePostProcessing", &MainCamera::EnablePostProcessing)
      .Op("DisablePostProcessing", &MainCamera::DisablePostProcessing)
      .Op("FreezeCameraRendering", &MainCamera::FreezeCameraRendering)
      .Op("EnableCameraRendering", &MainCamera::EnableCameraRendering);
}

void MainCamera::Awake() {
  cam = GetComponent<nw::Camera>();
  if (cam) {
    camFlags = cam->clearFlags;
    camCulMask = cam->cullingMask;
  }
  fx = GetComponent<nw::FilmGrain>();
  if (fx) fx->SetEnabled(false);
  pp = GetComponent<nw::PostProcessing>();
}

void MainCamera::FadeIn() { FadeToAlpha(fxValue, fadeInTime); }

void MainCamera::FadeOut() { FadeToAlpha(0, fadeOutTime); }

void MainCamera::FadeToAlpha(int targetValue, float aTime) {
  // The new fade starts from the strength reached so far, so turning from in to out halfway does
  // not jump.
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(NoiseFade(targetValue, aTime));
}

nw::Routine MainCamera::NoiseFade(int target, float aTime) {
  if (!fx) co_return;
  fx->SetEnabled(true);
  const float start = static_cast<float>(fx->strength);
  double t = 0;
  while (t < 1) {
    // Strength is a whole number, so the fade moves in steps: from 0 to 14 in 0.2 seconds, it
    // stands at 7 after 0.1.
    fx->SetStrength(nw::math::RoundToInt(nw::math::Lerp(start, static_cast<float>(target), static_cast<float>(t))));
    co_await nw::NextFrame();
    if (!fx) co_return;
    // A time of zero or less takes t straight to 1, which avoids the division and ends the fade
    // after one frame.
    t += aTime > 0 ? engine().time().deltaTime / aTime : 1.0;
  }
  // The loop ends without applying t = 1, so the exact target is set here.
  fx->SetStrength(target);
  if (target == 0) fx->SetEnabled(false);
  co_await nw::NextFrame();
}

void MainCamera::EnablePostProcessing() {
  if (pp) pp->SetEnabled(true);
}

void MainCamera::DisablePostProcessing() {
  if (pp) pp->SetEnabled(false);
}

void MainCamera::FreezeCameraRendering() {
  StopRoutine(freeze_);
  freeze_ = StartRoutine(Freeze());
}

nw::Routine MainCamera::Freeze() {
  if (!cam) co_return;
  // Clearing stops a frame before drawing does, so a complete picture is there to be left
  // standing.
  cam->clearFlags = nw::ClearFlags::Nothing;
  co_await nw::NextFrame();
  // Drawing nothing over an uncleared screen leaves the last picture standing.
  if (cam) cam->cullingMask = 0;
  co_await nw::NextFrame();
}

void MainCamera::EnableCameraRendering() {
  // A freeze still between its two steps would otherwise empty the culling mask after it has been
  // restored.
  StopRoutine(freeze_);
  if (!cam) return;
  cam->clearFlags = camFlags;
  cam->cullingMask = camCulMask;
}
