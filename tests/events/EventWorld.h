#pragma once
// A small level for the story's triggers and actions: the level fixture (Management, the player
// with its camera) plus the objects a test adds, and a test action that records when it runs.
#include <string>
#include <vector>

#include "game/events/EventAction.h"
#include "game/events/Eventer.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {

// An action of a chosen kind that writes its label into a shared record when it runs.
class RecordingAction : public EventAction {
  NW_COMPONENT(RecordingAction)
 public:
  static void Describe(TypeBuilder<RecordingAction>& t);
  EventKind kind() const override { return static_cast<EventKind>(kindNumber); }
  void Action() override;
  int kindNumber = 0;
  std::string label;
  static std::vector<std::string>& record();
};

// A trigger object `name` at `position` with the given Eventer members and further components;
// `volume` adds a 2 m walk-in volume on the object itself, `lookTarget` a marked child box.
std::string TriggerJson(const std::string& name, Vec3 position, const std::string& eventerFields,
                        bool volume, bool lookTarget, const std::string& components = "");

struct EventWorld {
  TestWorld w;
  explicit EventWorld(int stage = 1, const std::string& objects = "", const std::string& cameraComponents = "",
                      const std::string& cameraChildren = "");
  Eventer* EventerOf(const std::string& path) { return w.Find(path)->GetComponent<Eventer>(); }
  // Puts the player (the capsule's centre) at `p` and lets physics see it.
  void PlacePlayer(Vec3 p);
  // Turns the camera to look along yaw and pitch (degrees), and runs a frame.
  void Look(float pitch, float yaw);
  void LookAt(Vec3 point);
};

}  // namespace nw::test
