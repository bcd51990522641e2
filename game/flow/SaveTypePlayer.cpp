/*
 * Converts the player half of a save to and from a keyed record; both directions must name the
 * same keys.
 */
#include "game/flow/SaveTypePlayer.h"

nw::SaveRecord SaveTypePlayer::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_PlayerPosition", playerPosition);
  r.Set("_BodyRotation", bodyRotation);
  r.Set("_HeadRotation", headRotation);
  r.Set("HP", HP);
  r.Set("Ammunition", Ammunition);
  return r;
}

SaveTypePlayer SaveTypePlayer::FromRecord(const nw::SaveRecord& record) {
  SaveTypePlayer p;
  // These fallbacks repeat the defaults of the struct, so an empty record loads like a newly made
  // SaveTypePlayer.
  p.playerPosition = record.GetVec3("_PlayerPosition", nw::Vec3(0.0f));
  p.bodyRotation = record.GetVec3("_BodyRotation", nw::Vec3(0.0f));
  p.headRotation = record.GetVec3("_HeadRotation", nw::Vec3(0.0f));
  p.HP = record.GetInt("HP", 4);
  p.Ammunition = record.GetInt("Ammunition", 0);
  return p;
}
