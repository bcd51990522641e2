#pragma once
// The player half of a save. Only the health is read back; the placement is kept for the record.
#include "engine/core/Math.h"
#include "engine/persist/SaveRecord.h"

struct SaveTypePlayer {
  nw::Vec3 playerPosition{0.0f};
  nw::Vec3 bodyRotation{0.0f};
  nw::Vec3 headRotation{0.0f};
  int HP = 4;
  int Ammunition = 0;

  nw::SaveRecord ToRecord() const;
  static SaveTypePlayer FromRecord(const nw::SaveRecord& record);
};
