#pragma once
// The game half of a save: when it was written, in which scene and at which stage.
#include <ctime>
#include <string>

#include "engine/persist/SaveRecord.h"

struct SaveTypeGame {
  std::string date;  // "d.M.yyyy"
  std::string time;  // "hh:mm", hours on the 12-hour clock
  std::string scene;
  int stage = 0;

  nw::SaveRecord ToRecord() const;
  static SaveTypeGame FromRecord(const nw::SaveRecord& record);
  // The date and time texts of a save written at local time `t`.
  static std::string DateText(const std::tm& t);
  static std::string TimeText(const std::tm& t);
};
