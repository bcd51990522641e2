#pragma once
// Everything a drawing backend needs each frame, in one place: the enabled cameras, renderers and
// lights of the scene, the UI canvases, full-screen overlays (headset fades), and the global
// state (screen, quality level, shader globals, fog, ambient and post-processing records).
// Components enter the lists when they are enabled and leave when they are disabled, so a backend
// walks only what should be seen.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/HandleList.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderGlobals.h"

namespace nw {

class Engine;
class Camera;
class Renderer;
class Light;
class Canvas;  // engine/ui

// Something painted over the whole view of the camera it sits on (the headset's fade to black).
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  // Colour and opacity to blend over the picture; alpha 0 leaves the view untouched.
  virtual Color overlayColor() const = 0;
};

// Live entries in the order they joined; entries whose owner is gone are skipped.
template <class T>
using RenderList = HandleList<T>;

class RenderWorld : public Subsystem {
 public:
  static RenderWorld* Of(Engine& engine);

  RenderList<Camera>& cameras() { return cameras_; }
  RenderList<Renderer>& renderers() { return renderers_; }
  RenderList<Light>& lights() { return lights_; }
  RenderList<Canvas>& canvases() { return canvases_; }

  void AddOverlay(Camera* camera, const ScreenOverlay* overlay, const Object* owner);
  void RemoveOverlay(const ScreenOverlay* overlay);
  // The overlays on `camera`, owners still alive.
  std::vector<const ScreenOverlay*> OverlaysOf(const Camera* camera) const;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  QualitySettings& quality() { return quality_; }
  ShaderGlobals& shaderGlobals() { return globals_; }
  RenderSettings& settings() { return settings_; }

  // A level change made without "apply expensive changes" lands in the next frame.
  void RenderStep() override { quality_.ApplyPending(); }

 private:
  RenderList<Camera> cameras_;
  RenderList<Renderer> renderers_;
  RenderList<Light> lights_;
  RenderList<Canvas> canvases_;
  struct Overlay {
    Ref<Camera> camera;
    const ScreenOverlay* overlay;
    std::weak_ptr<char> life;
  };
  std::vector<Overlay> overlays_;
  Screen screen_;
  QualitySettings quality_;
  ShaderGlobals globals_;
  RenderSettings settings_;
};

}  // namespace nw
