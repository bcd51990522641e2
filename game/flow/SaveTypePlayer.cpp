#include "game/flow/SaveTypePlayer.h"

nw::SaveRecord SaveTypePlayer::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_PlayerPosition", _PlayerPosition);
  r.Set("_BodyRotation", _BodyRotation);
  r.Set("_HeadRotation", _HeadRotation);
  r.Set("HP", HP);
  r.Set("Ammunition", Ammunition);
  return r;
}

SaveTypePlayer SaveTypePlayer::FromRecord(const nw::SaveRecord& record) {
  SaveTypePlayer p;
  p._PlayerPosition = record.GetVec3("_PlayerPosition", nw::Vec3(0.0f));
  p._BodyRotation = record.GetVec3("_BodyRotation", nw::Vec3(0.0f));
  p._HeadRotation = record.GetVec3("_HeadRotation", nw::Vec3(0.0f));
  p.HP = record.GetInt("HP", 4);
  p.Ammunition = record.GetInt("Ammunition", 0);
  return p;
}
