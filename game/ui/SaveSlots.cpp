/*
 * Maps slots to keys in the save store and decides which scene a game starts in. The "SaveGame"
 * record alone marks a slot as occupied. Both target functions also write the hand-over values
 * into the settings, so calling them is more than a query.
 */
#include "game/ui/SaveSlots.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/SaveStore.h"
#include "game/flow/Settings.h"

namespace save_slots {

// Slot 2 and "Doors" give "Savegame_2/Doors".
std::string Key(int slot, const char* record) { return "Savegame_" + std::to_string(slot) + "/" + record; }

bool Occupied(nw::Engine& engine, int slot) {
  auto* store = nw::SaveStore::Of(engine);
  return store && store->Exists(Key(slot, "SaveGame"));
}

std::optional<SaveTypeGame> Read(nw::Engine& engine, int slot) {
  auto* store = nw::SaveStore::Of(engine);
  if (!store || !store->Exists(Key(slot, "SaveGame"))) return std::nullopt;
  nw::SaveRecord record;
  if (!store->Load(Key(slot, "SaveGame"), record)) {
    nw::Log::Warning("Savegame " + std::to_string(slot) + " cannot be read; the slot counts as empty");
    return std::nullopt;
  }
  return SaveTypeGame::FromRecord(record);
}

void Delete(nw::Engine& engine, int slot) {
  auto* store = nw::SaveStore::Of(engine);
  if (!store) return;
  // "SaveGame" goes last, so a deletion that stops halfway leaves the slot showing as occupied and
  // it can be deleted again.
  for (const char* record : {"Doors", "Enables", "Events", "Movings", "Enemies", "Player", "SaveGame"})
    if (store->Exists(Key(slot, record))) store->Delete(Key(slot, record));
}

std::string NewGameTarget(Settings& settings) {
  settings.loadNextStage = false;
  settings.actStage = 0;
  return "Level_1";
}

std::string ResumeTarget(nw::Engine& engine, Settings& settings) {
  const std::optional<SaveTypeGame> game = Read(engine, settings.savegameSlot);
  if (!game || game->scene.empty()) return NewGameTarget(settings);
  // Set only once a usable scene is known; the fallback above clears it instead.
  settings.loadNextStage = true;
  return game->scene;
}

}  // namespace save_slots
