#pragma once
// A scripted event: fires when the player walks into its volume (EventerCollision), looks at its
// marked target (EventerRaycast), or both at once, optionally only during one stage of the
// story, optionally moving the story on; then runs every event action on its object once and
// either re-arms or switches itself off once its sound and its teleport are over.
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Reflection.h"

namespace nw {
class AudioSource;
}
class EventAction;
class Management;

class Eventer : public nw::Component {
  NW_COMPONENT(Eventer)
 public:
  static void Describe(nw::TypeBuilder<Eventer>& t);
  void Start() override;

  // Fires when every condition it uses is met, it is armed and the stage fits.
  void Action();
  // Told by the volume and the look target below it.
  void UseCollision() { useCollision_ = true; }
  void UseRaycast() { useRaycast_ = true; }
  void SetCollision(bool inside) { collision_ = inside; }
  void SetRaycast(bool lookedAt) { raycast_ = lookedAt; }

  bool activated() const { return activated_; }
  bool usesCollision() const { return useCollision_; }
  bool usesRaycast() const { return useRaycast_; }

  bool repeat = false;
  int atStage = 0;
  bool goToNextStage = false;
  nw::CallList action;

 private:
  void Fire();
  nw::Routine SwitchOff();
  bool TeleportRunning() const;

  nw::Ref<Management> management_;
  bool activated_ = false;
  bool useRaycast_ = false, raycast_ = false;
  bool useCollision_ = false, collision_ = false;
  std::vector<nw::Ref<EventAction>> actions_;
};
