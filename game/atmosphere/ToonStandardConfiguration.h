#pragma once
// The toon lighting's settings, a configuration asset rather than a scene object: diffuse wrap,
// energy conservation, the specular dabs and the light ramp baked from a colour gradient. It
// pushes them into the shaders' global keywords and values, and only one is in use at a time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace nw {
class Engine;
class ShaderGlobals;
}  // namespace nw

// Colour keys over 0..1, read between keys by straight blends (ends hold their key's colour).
struct ColorGradient {
  struct Key {
    float time;
    nw::Color color;
  };
  std::vector<Key> keys{{0.0f, nw::Color(0, 0, 0, 1)}, {1.0f, nw::Color(1, 1, 1, 1)}};
  nw::Color Evaluate(float t) const;
};

class ToonStandardConfiguration {
 public:
  // The configuration assets the game was built with, first the one to use.
  static std::vector<std::shared_ptr<ToonStandardConfiguration>>& assets();

  // The configuration in use: the first asset, or a default made (and marked) when there is none.
  static ToonStandardConfiguration* Instance();
  // Once at start: says so when the build has no configuration of its own.
  static void RuntimeLoad();
  // Becoming enabled or disabled as an asset does: the first real one replaces a default; a
  // second real one is refused (one warning) and removed from the assets.
  void OnEnable(nw::ShaderGlobals& globals);
  void OnDisable();

  void RefreshShaderDefines(nw::ShaderGlobals& globals);
  void ApplyToonGradient(int samples, nw::ShaderGlobals& globals);

  bool DiffuseWrapEnabled = true;
  float DiffuseWrapAmount = 1;
  bool EnergyConservationEnabled = false;
  nw::TextureRef SpecularDabs;
  float DabsRotation = 30;  // degrees
  float DabsScale = 1;
  ColorGradient ToonGradientTestbed;
  nw::TextureRef ToonGradientRasterized;
  nw::Color RampIntegral{0.0f};
  bool isDefaultInstance = false;

  static bool isStaticLoading;

 private:
  static std::shared_ptr<ToonStandardConfiguration> instance;
  void PublishRamp(nw::ShaderGlobals& globals) const;
};
