#pragma once
// The three save slots as the menus see them: whether a slot holds a game, its record, deleting
// it, and where a resume of the chosen slot goes.
#include <optional>
#include <string>

#include "game/flow/SaveTypeGame.h"

namespace nw {
class Engine;
}
class Settings;

namespace save_slots {

inline constexpr int kSlots = 3;
std::string Key(int slot, const char* record);
bool Occupied(nw::Engine& engine, int slot);
// The game record of the slot; none when the slot is empty or its file cannot be read (said in
// one log line), so the menus treat it as empty rather than fail.
std::optional<SaveTypeGame> Read(nw::Engine& engine, int slot);
// Removes every record of the slot; records that do not exist are skipped.
void Delete(nw::Engine& engine, int slot);
// The scene that resumes the chosen slot, setting the hand-over values: the saved scene with a
// pending resume, or, when the slot holds nothing usable, "Level_1" as a new game from stage 0.
std::string ResumeTarget(nw::Engine& engine, Settings& settings);
// A new game: "Level_1" from stage 0, nothing to resume.
std::string NewGameTarget(Settings& settings);

}  // namespace save_slots
