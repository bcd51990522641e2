#pragma once
// The five graphics levels the settings menu offers, lowest first. Each level says how much the
// drawing backend may spend, and each level up adds something a player sees: the flashlight's
// shadows, more lamps lit per pixel, soft shadow edges, the room lamps' own shadows,
// anti-aliasing, film grain, vignette and the story moments' blur.
#include <array>
#include <string>

#include "engine/render/RenderSettings.h"

namespace nw {

struct QualityLevel {
  const char* name;
  float resolutionScale;  // of the screen resolution the scene is drawn at
  int msaaSamples;        // 0 = off
  float shadowDistance;   // metres; 0 = no shadows
  int pixelLightCount;    // the rest of the lights reaching an object are lit per vertex
  int shadowMapSize;      // texels across the shadow atlas; 0 = no shadows
  int roomLightShadows;   // point lights (the strongest near the player) that cast shadows too
  float shadowSoftness;   // reach of the four-tap soft shadow edge in texels; 0: one filtered tap (a texel soft)
  bool postEffects;       // film grain, vignette and the story moments' blur
  float beamScatter;      // how much of the flashlight its beam scatters per metre of dusty air; 0 = none
  bool smoothNormalMaps;  // normal maps filtered between texels; below ultra each texel is read as it is
  // The effects a camera shows when no settings object writes its record (a level played on its
  // own): the same switches the game's graphics profiles give this level.
  PostProcessSettings effects;
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 5;
  static const std::array<QualityLevel, kLevelCount>& levels();
  static std::array<std::string, kLevelCount> names();

  int level() const { return level_; }
  // Out-of-range values are clamped to the nearest level. Expensive changes (anti-aliasing,
  // shadow maps) happen at once with `applyExpensiveChanges`, otherwise at the next frame.
  void SetLevel(int level, bool applyExpensiveChanges = true);
  // The level asked for on the command line: it holds for the whole run, whatever level the
  // game's saved settings would set (they are left as saved).
  void HoldLevel(int level);
  bool levelHeld() const { return held_; }
  const QualityLevel& current() const { return levels()[static_cast<size_t>(level_)]; }
  const char* name() const { return current().name; }

  // The shadow distance follows the level until a script sets it.
  float shadowDistance() const { return shadowDistance_; }
  void SetShadowDistance(float metres) { shadowDistance_ = metres; }
  int msaaSamples() const { return current().msaaSamples; }
  // True between a cheap level change and the frame that applies it.
  bool changePending() const { return pending_; }
  void ApplyPending() { pending_ = false; }

 private:
  int level_ = 3;
  float shadowDistance_ = levels()[3].shadowDistance;
  bool pending_ = false;
  bool held_ = false;
};

}  // namespace nw
