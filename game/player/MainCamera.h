#pragma once
// The main camera's effects: the film-grain noise that fades in while the ghost is near, the
// post-processing switch, and freezing the last picture on screen.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace nw {
class FilmGrain;
class PostProcessing;
}  // namespace nw

class MainCamera : public nw::Component {
  NW_COMPONENT(MainCamera)
 public:
  static void Describe(nw::TypeBuilder<MainCamera>& t);

  void Awake() override;

  void StartCamFX() { FadeIn(); }
  void StopCamFX() { FadeOut(); }
  void FadeIn();
  void FadeOut();
  void FadeToAlpha(int targetValue, float aTime);
  void EnablePostProcessing();
  void DisablePostProcessing();
  void FreezeCameraRendering();
  void EnableCameraRendering();

  nw::Ref<nw::Camera> cam;
  nw::ClearFlags camFlags = nw::ClearFlags::Skybox;
  int camCulMask = -1;
  nw::Ref<nw::FilmGrain> fx;
  nw::Ref<nw::PostProcessing> pp;
  nw::RoutineHandle fadeRoutine;
  int fxValue = 14;
  float fadeInTime = 0.2f;
  float fadeOutTime = 2;

 private:
  nw::Routine NoiseFade(int target, float aTime);
  nw::Routine Freeze();
  nw::RoutineHandle freeze_;
};
