#pragma once
// Everything a drawing backend needs each frame, in one place: the enabled cameras, renderers and
// lights of the scene, the UI canvases, full-screen overlays (headset fades), and the global
// state (screen, quality level, shader globals, fog, ambient and post-processing records).
// Components enter the lists when they are enabled and leave when they are disabled, so a backend
// walks only what should be seen.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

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
class RenderList {
 public:
  // Adding and removing take constant time, so a scene of ten thousand renderers tears down in
  // linear time; the list keeps the order things were added in.
  void Add(T* item) {
    if (auto it = index_.find(item); it != index_.end()) {
      if (items_[it->second].get() == item) return;
      // Something gone without being removed left its address behind; a new item has it now.
      items_[it->second].reset();
      index_.erase(it);
      ++holes_;
    }
    index_.emplace(item, items_.size());
    items_.emplace_back(item);
  }
  void Remove(const T* item) {
    auto it = index_.find(item);
    if (it == index_.end()) return;
    items_[it->second].reset();
    index_.erase(it);
    if (++holes_ > 32 && holes_ > items_.size() / 2) Compact();
  }
  std::vector<T*> items() const {
    std::vector<T*> out;
    out.reserve(index_.size());
    for (const auto& r : items_)
      if (T* p = r.get()) out.push_back(p);
    return out;
  }
  size_t size() const { return items().size(); }

 private:
  void Compact() {
    std::vector<Ref<T>> kept;
    kept.reserve(index_.size());
    index_.clear();
    for (auto& r : items_) {
      if (T* p = r.get()) {
        index_.emplace(p, kept.size());
        kept.push_back(std::move(r));
      }
    }
    items_ = std::move(kept);
    holes_ = 0;
  }

  std::vector<Ref<T>> items_;  // empty handles where items were removed
  std::unordered_map<const T*, size_t> index_;
  size_t holes_ = 0;
};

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
