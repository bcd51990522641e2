#pragma once
// The level's bootstrap and its stage counter. When a level starts it turns the control mode
// chosen in the menu into the player's control set-up, starts or stops the headset runtime, and
// then starts the level's first stage, continues after the stage reached before, or resumes the
// current save slot. During play every stage change goes through it, and it writes and reads the
// two records of a save game.
#include <ctime>
#include <functional>
#include <optional>

#include "engine/core/Component.h"

class LevelPlayer;
class Settings;
class Stages;

class Management : public nw::Component {
  NW_COMPONENT(Management)
 public:
  static void Describe(nw::TypeBuilder<Management>& t);
  static constexpr int kSaveSlots = 3;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void GoToStage(int nextStage);
  void GoToNextStage();
  // Writes the two records of `slot` (1..3), or of the settings' current slot when none is
  // given. A level that does not save, or one in developer mode, says so in one line instead.
  void Save(std::optional<int> slot = std::nullopt);
  // Resumes the current slot. False when there was nothing usable to resume.
  bool Load();
  void InitializeGame();

  // The local time saves are stamped with; tests fix it, null puts the real clock back.
  static void SetClock(std::function<std::tm()> clock);

  nw::Ref<nw::GameObject> goPlayer;
  nw::Ref<LevelPlayer> player;
  int Stage = -1;
  nw::Ref<Settings> settings;
  nw::Ref<Stages> stages;
  nw::Ref<nw::GameObject> objects;
  bool loadableStage = false;
  bool devMode = false;
};
