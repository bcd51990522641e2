/*
 * Boots a level, keeps the story's stage and saves or resumes the game. Awake gathers the player,
 * stages and settings; Start then picks developer mode when there are no settings, or
 * InitializeGame, which sets up the controls and either resumes through Load or begins a stage.
 * Stage changes go through GoToStage, which mirrors the number into the settings and the overlay
 * before the stage's script runs. Save and Load share the slot layout and the settings' startTime,
 * from which the play time is derived.
 */
#include "game/flow/Management.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/persist/SaveStore.h"
#include "engine/window/HudValues.h"
#include "game/flow/LevelPlayer.h"
#include "game/flow/SaveTypeGame.h"
#include "game/flow/SaveTypePlayer.h"
#include "game/flow/Settings.h"
#include "game/flow/Stages.h"

NW_REGISTER_COMPONENT(Management)

namespace {
std::tm LocalTime(int64_t seconds) {
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm local{};
  gmtime_r(&at, &local);  // the engine's clock counts local time
  return local;
}

// Held in a function so that it exists on first use, whatever the order of static initialisation.
std::function<std::tm()>& Clock() {
  static std::function<std::tm()> clock;
  return clock;
}

std::string SlotKey(int slot, const char* record) {
  // Slot 2 with "Player" gives "Savegame_2/Player", the same folder and record names that Save
  // hands to SaveTogether.
  return "Savegame_" + std::to_string(slot) + "/" + record;
}
}  // namespace

// Replaces the time source for save dates; an empty function brings back the engine's clock.
void Management::SetClock(std::function<std::tm()> clock) {
  Clock() = std::move(clock);
}

void Management::Describe(nw::TypeBuilder<Management>& t) {
  t.Summary(
      "The level's bootstrap and its stage counter, on the object named and tagged \"Management\" (with Stages); "
      "every level needs one.");
  t.Order(-100)
      .Field("Stage", &Management::Stage)
      .Means("the story's stage counter that triggers and locks compare with; -1 until the level starts its first stage").Range(-1, 105)
      .Field("loadableStage", &Management::loadableStage)
      .Means("a save now can be resumed (set by the stage scripts)")
      .Field("_DevMode", &Management::devMode)
      .Means("developer mode: the level was started without the menu's settings object; nothing is saved")
      .Op("GoToStage", &Management::GoToStage)
      .Means("moves the story to that stage and runs its script, if it has one (\"Go To Stage\" in the log)")
      .Range(0, 105)
      .Op("GoToNextStage", &Management::GoToNextStage)
      .Means("moves the story to the next stage")
      .Op("Save", &Management::Save)
      .Means("saves the game in the current slot (\"Saved!\"); in developer mode it does nothing")
      .Op("InitializeGame", &Management::InitializeGame)
      .Means("sets up controls and resumes or starts the level (the level's start calls it)");
}

void Management::Awake() {
  nw::Engine& e = engine();
  // A time scale left over from before, such as a pause, would otherwise carry into this level.
  e.SetTimeScale(1);
  goPlayer = scene().FindWithTag("Playr");
  player = goPlayer ? goPlayer->GetComponent<LevelPlayer>() : nullptr;
  objects = scene().FindWithTag("Objects");
  stages = GetComponent<Stages>();
  if (nw::GameObject* s = scene().FindWithTag("Settings")) settings = s->GetComponent<Settings>();
  // The game's own data (scenes, sounds, pictures), labelled so a log reader knows what it is.
  nw::Log::Info("Content : " + e.config().contentDir);
}

void Management::Start() {
  // No settings object means the level was not started through the menu or a launch mode, so Save
  // and Load refuse from here on.
  if (!settings) {
    nw::Log::Info("DevMode");
    devMode = true;
    if (player) player->InitControlsDeveloper();
    if (stages) stages->NextStage(Stage);
    return;
  }
  InitializeGame();
  devMode = false;
}

void Management::InitializeGame() {
  Settings* s = settings.get();
  if (!s) return;
  LevelPlayer* p = player.get();
  if (!s->useVR) {
    s->StopXR();
    if (s->useKeyboard && p)
      p->InitControlsDeveloper();
    else if (!s->useController && p)
      p->InitControlsTouchscreen();
  } else {
    s->StartXR();
    if (p) {
      // The order decides when several flags are set: the gamepad wins over touch, and plain gaze
      // is what remains.
      if (s->useController)
        p->InitControlsVRGamepad();
      else if (s->useVRTouch)
        p->InitControlsVRTouch();
      else
        p->InitControlsVR();
    }
  }
  // A level whose Stage is 0 or below gets its controls but starts no stage and resumes nothing.
  if (Stage <= 0) return;
  if (s->loadNextStage && loadableStage) {
    // The request is used up whether or not loading works, so a later call does not resume again.
    const bool resumed = Load();
    s->loadNextStage = false;
    if (resumed) return;
    // Nothing usable in the slot: a new game from the level's first stage.
    s->actStage = 0;
    GoToStage(Stage);
    return;
  }
  // Settings that arrive with actStage 20 make this level begin at 21; with 0 the level keeps its
  // own Stage.
  if (s->actStage > 0 && loadableStage) Stage = s->actStage + 1;
  GoToStage(Stage);
}

// The number is stored everywhere before the script runs. The script therefore sees the new stage,
// and if it moves the story on itself, that later stage is not overwritten on return. The number
// is not range-checked here.
void Management::GoToStage(int nextStage) {
  Stage = nextStage;
  if (settings) settings->actStage = Stage;
  // The overlay's values are plain data with no window behind them, so headless runs set it too.
  nw::hud::SetValue("Stage", std::to_string(Stage));
  if (stages) stages->NextStage(Stage);
}

void Management::GoToNextStage() { GoToStage(Stage + 1); }

void Management::Save(std::optional<int> slot) {
  if (devMode || !settings) {
    nw::Log::Info("Save skipped: developer mode keeps no saves (start the level with --mode to save)");
    return;
  }
  if (!loadableStage) {
    nw::Log::Info("Save skipped: this level does not save (Management.loadableStage is false)");
    return;
  }
  auto* store = nw::SaveStore::Of(engine());
  if (!store) return;
  // A slot passed in applies to this save alone; the current slot in the settings stays as it is.
  const int n = slot.value_or(settings->savegameSlot);
  // Checked before any record is built, so a wrong number never becomes a new folder.
  if (n < 1 || n > kSaveSlots) {
    nw::Log::Warning("Save failed: there is no save slot " + std::to_string(n) + " (slots are 1 to " +
                     std::to_string(kSaveSlots) + ")");
    return;
  }

  SaveTypePlayer saved;
  // Parts that are not found keep the record's defaults, and the save still goes ahead.
  if (nw::GameObject* go = goPlayer.get()) {
    saved.playerPosition = go->transform().position();
    if (nw::Transform* body = go->transform().Find("Body")) {
      saved.bodyRotation = body->eulerAngles();
      if (nw::Transform* head = body->Find("Head")) saved.headRotation = head->eulerAngles();
    }
  }
  if (player) saved.HP = player->health();

  SaveTypeGame game;
  game.scene = engine().scenes().activeSceneName();
  game.stage = Stage;
  // A clock given through SetClock takes precedence over the engine's.
  const std::tm now = Clock() ? Clock()() : LocalTime(engine().wallClock());
  game.date = SaveTypeGame::DateText(now);
  game.time = SaveTypeGame::TimeText(now);
  // startTime marks where play began on the engine's clock: at 500 s with startTime 200 the save
  // holds 300 s. Loading that at 50 s sets startTime to -250, so a save at 60 s holds 310.
  if (settings) game.playSeconds = static_cast<float>(engine().time().time) - settings->startTime;

  // Both records or neither: a slot never holds the new health with the old stage.
  if (!store->SaveTogether("Savegame_" + std::to_string(n),
                           {{"Player", saved.ToRecord()}, {"SaveGame", game.ToRecord()}})) {
    nw::Log::Error("Save failed: slot " + std::to_string(n) + " could not be written");
    return;
  }
  nw::Log::Info("Saved!");
}

// False tells InitializeGame to start a new game; true tells it to start nothing more, which
// covers a finished load and a save that belongs to another scene.
bool Management::Load() {
  if (!loadableStage || devMode || !settings) return false;
  auto* store = nw::SaveStore::Of(engine());
  if (!store) return false;
  const int n = settings->savegameSlot;
  nw::SaveRecord gameRecord;
  if (!store->Exists(SlotKey(n, "SaveGame")) || !store->Load(SlotKey(n, "SaveGame"), gameRecord)) {
    nw::Log::Warning("Cant load Savegame, slot " + std::to_string(n) + " holds no readable save");
    return false;
  }
  const SaveTypeGame game = SaveTypeGame::FromRecord(gameRecord);
  // A stage number unknown to Stages is refused before it can reach GoToStage.
  if (!Stages::KnownStage(game.stage)) {
    nw::Log::Warning("Cant load Savegame, slot " + std::to_string(n) + " holds stage " + std::to_string(game.stage) +
                     ", which no level has");
    return false;
  }
  if (game.scene != engine().scenes().activeSceneName()) {
    nw::Log::Info("Cant load Savegame, wrong scene. Savegame is Scene:" + game.scene);
    return true;  // a save of another scene is a save: it is not replaced by a new game
  }
  // Read before anything in the level changes, so a missing or damaged player record leaves the
  // level ready for a new game.
  nw::SaveRecord playerRecord;
  if (!store->Exists(SlotKey(n, "Player")) || !store->Load(SlotKey(n, "Player"), playerRecord)) {
    nw::Log::Warning("Cant load Savegame, slot " + std::to_string(n) + " holds no readable player");
    return false;
  }
  // Health goes in before GoToStage, so the stage's script already runs with the restored value.
  if (player) player->RestoreHealth(SaveTypePlayer::FromRecord(playerRecord).HP);
  GoToStage(game.stage);
  // The clock goes on from the save, so the end of the game shows the whole time played.
  if (settings) settings->startTime = static_cast<float>(engine().time().time) - game.playSeconds;
  nw::Log::Info("Loaded!");
  return true;
}

// A pause is only logged, and only in levels that can be saved; nothing is written to the slot.
void Management::OnApplicationPause(bool paused) {
  if (paused && loadableStage) nw::Log::Info("Paused");
}
