#pragma once
// The settings record kept under the key "Settings": what survives between runs of the game.
#include <optional>

#include "engine/persist/SaveRecord.h"

struct SaveTypeSettings {
  int _Difficulty = 2;
  int _Graphics = 1;
  int _World = 1;

  nw::SaveRecord ToRecord() const;
  // Values outside 0..4 fall back to their defaults, each with one log line: a damaged or
  // edited file must not feed the quality level or the ghost an impossible number.
  static SaveTypeSettings FromRecord(const nw::SaveRecord& record);
};
