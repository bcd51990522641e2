#pragma once
// Small scenes for the atmosphere tests: a lamp carrying one behaviour, clips of known length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "tests/support/TestWorld.h"

namespace nw {

// Warm light of a known colour; every factor shows on all four channels.
inline constexpr Color kLampColor{1.0f, 0.8f, 0.5f, 1.0f};

struct LampWorld {
  TestWorld w;
  GameObject* lamp = nullptr;
  Light* light = nullptr;

  // `behaviour` is one component entry, e.g. R"({ "component": "Candle" })"; `extra` adds
  // objects beside the lamp.
  explicit LampWorld(const std::string& behaviour, const std::string& extra = "",
                     uint64_t seed = 1)
      : w(seed) {
    std::string error;
    const std::string json = R"({ "objects": [
      { "name": "Lamp", "position": [1, 2, 3], "components": [
          { "component": "Light", "color": [1, 0.8, 0.5, 1] }, )" +
                             behaviour + R"( ] } )" + extra + R"( ] })";
    EXPECT_TRUE(w.LoadScene(json, &error)) << error;
    lamp = w.Find("Lamp");
    light = lamp ? lamp->GetComponent<Light>() : nullptr;
  }
  // The light's brightness factor, read off its red channel.
  float factor() const { return light->color.r / kLampColor.r; }
  // Steps until game time reaches `t` (a multiple of the step).
  void StepTo(double t, double dt = TestWorld::kDt) {
    while (w.engine().time().time + dt / 2 < t) w.Step(1, dt);
  }
};

inline std::shared_ptr<const AudioClip> Clip(TestWorld& w, const std::string& name, double length) {
  return w.engine().Get<AudioSystem>()->RegisterClip(name, length);
}

}  // namespace nw
