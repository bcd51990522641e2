#pragma once
// The level's director: runs the start-up sequence, starts the routine of each stage number it is
// handed, and owns the sequences that end or rewind a life (death, the respawn after the ghost's
// catch) and the hop to another scene. It also fades named audio sources and the listener for the
// stage routines.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/flow/Difficulty.h"

namespace nw {
class AudioSource;
}
class InLevelMenu;
class Management;
class LevelPlayer;
class ScreenEffects;
class Settings;

class Stages : public nw::Component {
  NW_COMPONENT(Stages)
 public:
  using StageRoutine = nw::Routine (Stages::*)();
  // Stage number -> its routine. Numbers without one only move the stage counter.
  static const std::map<int, StageRoutine>& StageTable();
  // The stages of the game are numbered 1 to 105 (101 to 105 are the hops between levels); a
  // save holding another number (999, -1) is not a save any level can resume.
  static constexpr int kLastStage = 105;
  static bool KnownStage(int stage) { return stage >= 1 && stage <= kLastStage; }

  static void Describe(nw::TypeBuilder<Stages>& t);
  void Awake() override;
  void Start() override;

  void NextStage(int stage);
  void Startup();
  nw::Routine StartupRoutine();
  nw::Routine StartAudio(std::string name, float time);
  nw::Routine StopAudio(std::string name, float time);
  nw::Routine FadeAudio(nw::Ref<nw::AudioSource> volSource, float myValue, float myTime);
  nw::Routine FadeAudioListener(bool enable, float myTime);
  nw::Routine SetPosition(nw::Vec3 newPosition);
  nw::Routine Death();
  void InitGhost();
  nw::Routine Respawn();
  nw::Routine LoadLevel(std::string sceneName);
  // The stage routines of the table.
  nw::Routine Stage1();
  nw::Routine Stage2();
  nw::Routine Stage3();
  nw::Routine Stage101();
  nw::Routine Stage102();
  nw::Routine Stage103();
  nw::Routine Stage104();

  // Bound forms for scene call lists.
  void StartDeath() { StartRoutine(Death()); }
  void StartRespawn() { StartRoutine(Respawn()); }
  void StartLoadLevel(std::string name) { StartRoutine(LoadLevel(std::move(name))); }

  nw::Ref<Management> management;
  nw::Ref<nw::GameObject> goPlayer;
  nw::Ref<LevelPlayer> player;
  Difficulty difficulty = Difficulty::Ghost;
  nw::Ref<Settings> settings;
  bool vrMode = false;
  nw::Ref<InLevelMenu> touchMenu;
  int attempt = 1;
  std::vector<nw::Ref<nw::GameObject>> ghostPositionsArea2;
  nw::Ref<ScreenEffects> pp;
  nw::Ref<nw::GameObject> introMap;

 private:
  nw::Routine DeathEnding();
  void Blur(bool on);
};
