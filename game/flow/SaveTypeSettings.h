#pragma once
// The settings record kept under the key "Settings": what survives between runs of the game.
#include <optional>

#include "engine/persist/SaveRecord.h"

struct SaveTypeSettings {
  int difficulty = 2;
  int graphics = 1;
  int world = 1;
  // Added after the first records were written: a record without them loads these defaults.
  float mouseSensitivity = 1;
  bool invertMouseY = false;
  bool showTouchControls = false;  // on a desktop, the touch widgets show without a touch

  // The range a sensitivity may take; anything else (a damaged file) falls back to the default.
  static constexpr float kMinMouseSensitivity = 0.05f;
  static constexpr float kMaxMouseSensitivity = 10.0f;

  nw::SaveRecord ToRecord() const;
  // Values outside 0..4 fall back to their defaults, each with one log line: a damaged or
  // edited file must not feed the quality level or the ghost an impossible number.
  static SaveTypeSettings FromRecord(const nw::SaveRecord& record);
};
