/*
 * Finds the level's Management once, at Start, by the tag of its object, and forwards each Save to
 * it.
 */
#include "game/flow/SavePoint.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/Management.h"

NW_REGISTER_COMPONENT(SavePoint)

void SavePoint::Describe(nw::TypeBuilder<SavePoint>& t) {
  t.Summary(
      "A save point for prefabs, whose call lists cannot name the level's \"Management\": its Save saves through "
      "the level's Management.");
  t.Op("Save", &SavePoint::Save)
      .Means("saves through the level's Management, as Management.Save does");
}

void SavePoint::Start() {
  nw::GameObject* m = scene().FindWithTag("Management");
  management_ = m ? m->GetComponent<Management>() : nullptr;
  if (!management_) nw::Log::Info("Cant Find Management!");
}

void SavePoint::Save(std::optional<int> slot) {
  // Does nothing when Start found no Management; the log line written there is the only sign of
  // it.
  if (management_) management_->Save(slot);
}
