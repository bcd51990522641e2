#pragma once
// Scene-wide look: fog, ambient light, and the named post-processing records that camera
// post-processing components read every frame (shared across scenes, so the settings object
// can switch effects for whichever camera is drawing).
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace nw {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  float density = 0.01f;
  float start = 0.0f;
  float end = 300.0f;
};

struct AmbientSettings {
  Color color{0.2f, 0.2f, 0.2f, 1.0f};
  float intensity = 1.0f;
  float brightness = 1.0f;  // the player's brightness setting, on top of the scene's light
};

struct PostProcessSettings {
  bool BloomEnabled = false;
  bool BlurEnabled = false;
  bool ChromaticAbberationEnabled = false;
  bool ColorGradingEnabled = false;
  bool ToneMappingEnabled = false;
  bool VignetteEnabled = false;
  float BlurRadius = 0.0f;      // a share of the picture's width
  float VignettePower = 0.7f;   // how dark the corners go, 0..1 (narrowed while an object is watched)
};

struct RenderSettings {
  FogSettings fog;
  AmbientSettings ambient;
  // The record a camera's post-processing reads, created with defaults on first use.
  PostProcessSettings& postProcess(const std::string& name = "Default") { return postProcess_[name]; }
  bool hasPostProcess(const std::string& name) const { return postProcess_.count(name) > 0; }
  // The record if something made it, else null.
  const PostProcessSettings* findPostProcess(const std::string& name) const {
    auto it = postProcess_.find(name);
    return it == postProcess_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, PostProcessSettings> postProcess_;
};

}  // namespace nw
