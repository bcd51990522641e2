#pragma once
// A small level made to measure for the bootstrap, the stage runner and the player: the
// "Management" object, a player with the hierarchy it expects, the level's "Objects" with the two
// corpses, three respawn points, a floor, and the audio objects the stage runner addresses.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/flow/Management.h"
#include "game/flow/Settings.h"
#include "game/flow/Stages.h"
#include "game/player/Player.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

struct LevelOptions {
  bool withSettings = false;
  std::string settingsFields;  // extra JSON members of the Settings component, e.g. "\"useVR\": true"
  int stage = 1;
  bool loadable = true;
  std::string playerFields;    // extra JSON members of the Player component
  std::string cameraFields;    // extra JSON members of the main camera's Camera component
  std::string cameraChildren;  // JSON objects placed under the main camera
  std::string cameraComponents;  // JSON components added to the main camera, after its Camera
  std::string extraObjects;    // JSON objects added to the level's roots
};

std::string LevelJson(const LevelOptions& o);
// The clips the fixture's audio objects name, as silent clips of the given lengths.
void RegisterLevelClips(TestWorld& world);
// Loads the fixture as the scene `sceneName`; fails the test on a refusal.
void LoadLevel(TestWorld& world, const LevelOptions& o, const std::string& sceneName = "Level_Test");

Player* PlayerOf(TestWorld& world);
Management* ManagementOf(TestWorld& world);
Stages* StagesOf(TestWorld& world);
AudioSource* SourceOf(TestWorld& world, const std::string& objectName);

}  // namespace nw::test
