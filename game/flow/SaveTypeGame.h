#pragma once
// The game half of a save: when it was written, in which scene and at which stage, and how long
// the game had been played by then (saves written before that was kept read as 0).
#include <ctime>
#include <string>

#include "engine/persist/SaveRecord.h"

struct SaveTypeGame {
  std::string date;  // "d.M.yyyy"
  std::string time;  // "hh:mm", hours on the 12-hour clock
  std::string scene;
  int stage = 0;
  float playSeconds = 0;

  nw::SaveRecord ToRecord() const;
  static SaveTypeGame FromRecord(const nw::SaveRecord& record);
  // The date and time texts of a save written at local time `t`.
  static std::string DateText(const std::tm& t);
  static std::string TimeText(const std::tm& t);
  // The play time as the slot shows it: "12 min", "1 h 05 min"; "" for none.
  static std::string PlayTimeText(float seconds);
};
