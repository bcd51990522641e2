#pragma once
// The game half of a save: when it was written, in which scene and at which stage.
#include <ctime>
#include <string>

#include "engine/persist/SaveRecord.h"

struct SaveTypeGame {
  std::string _Date;  // "d.M.yyyy"
  std::string _Time;  // "hh:mm", hours on the 12-hour clock
  std::string _Scene;
  int _Stage = 0;

  nw::SaveRecord ToRecord() const;
  static SaveTypeGame FromRecord(const nw::SaveRecord& record);
  // The date and time texts of a save written at local time `t`.
  static std::string DateText(const std::tm& t);
  static std::string TimeText(const std::tm& t);
};
