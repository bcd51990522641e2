#include "game/player/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/PostProcessing.h"

NW_REGISTER_COMPONENT(MainCamera)

void MainCamera::Describe(nw::TypeBuilder<MainCamera>& t) {
  t.Field("_cam", &MainCamera::_cam)
      .Field("_camFlags", &MainCamera::_camFlags)
      .Field("_camCulMask", &MainCamera::_camCulMask)
      .Field("_FX", &MainCamera::_FX)
      .Field("_PP", &MainCamera::_PP)
      .Field("_FXValue", &MainCamera::_FXValue)
      .Field("_FadeInTime", &MainCamera::_FadeInTime)
      .Field("_FadeOutTime", &MainCamera::_FadeOutTime)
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
  _cam = GetComponent<nw::Camera>();
  if (_cam) {
    _camFlags = _cam->clearFlags;
    _camCulMask = _cam->cullingMask;
  }
  _FX = GetComponent<nw::FilmGrain>();
  if (_FX) _FX->SetEnabled(false);
  _PP = GetComponent<nw::PostProcessing>();
}

void MainCamera::FadeIn() { FadeToAlpha(_FXValue, _FadeInTime); }

void MainCamera::FadeOut() { FadeToAlpha(0, _FadeOutTime); }

void MainCamera::FadeToAlpha(int _targetValue, float aTime) {
  StopRoutine(_FadeRoutine);
  _FadeRoutine = StartRoutine(NoiseFade(_targetValue, aTime));
}

nw::Routine MainCamera::NoiseFade(int target, float aTime) {
  if (!_FX) co_return;
  _FX->SetEnabled(true);
  const float start = static_cast<float>(_FX->strength);
  double t = 0;
  while (t < 1) {
    _FX->SetStrength(nw::math::RoundToInt(nw::math::Lerp(start, static_cast<float>(target), static_cast<float>(t))));
    co_await nw::NextFrame();
    if (!_FX) co_return;
    t += aTime > 0 ? engine().time().deltaTime / aTime : 1.0;
  }
  _FX->SetStrength(target);
  if (target == 0) _FX->SetEnabled(false);
  co_await nw::NextFrame();
}

void MainCamera::EnablePostProcessing() {
  if (_PP) _PP->SetEnabled(true);
}

void MainCamera::DisablePostProcessing() {
  if (_PP) _PP->SetEnabled(false);
}

void MainCamera::FreezeCameraRendering() {
  StopRoutine(freeze_);
  freeze_ = StartRoutine(Freeze());
}

nw::Routine MainCamera::Freeze() {
  if (!_cam) co_return;
  _cam->clearFlags = nw::ClearFlags::Nothing;
  co_await nw::NextFrame();
  // Drawing nothing over an uncleared screen leaves the last picture standing.
  if (_cam) _cam->cullingMask = 0;
  co_await nw::NextFrame();
}

void MainCamera::EnableCameraRendering() {
  StopRoutine(freeze_);
  if (!_cam) return;
  _cam->clearFlags = _camFlags;
  _cam->cullingMask = _camCulMask;
}
