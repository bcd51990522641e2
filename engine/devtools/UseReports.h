#pragma once
// What the player's uses run into, for the inspector: the game's interaction code says which
// object the view rests on each frame and why the last use came to nothing; the inspector shows
// it. Plain data with no window behind it, so headless runs and tests fill it the same way.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace nw {

class Engine;
class GameObject;

enum class UseRefusal {
  NothingInFocus,  // the use found nothing in front of the player
  OutOfReach,      // an interactable in view, farther than the player reaches
  Locked,          // locked by the scene, a door or an event, with nothing the player can do
  NeedsItem,       // the lock wants an item the player does not carry
  WrongStage,      // the lock opens at another moment of the story
  AlreadyUsed,     // a one-time use, spent
};

struct RefusedUse {
  UseRefusal reason = UseRefusal::NothingInFocus;
  std::string object;  // path of the object used; empty when there was none
  std::string item;    // NeedsItem: the item's name
  int stage = 0;       // WrongStage: the stage the lock opens at
  int currentStage = 0;
  float distance = 0;  // OutOfReach: how far the object is, and how far the player reaches
  float reach = 0;
  double time = 0;     // game time of the use
};

// One line for the panel: "Objects/Door_3: needs item Key_Bedroom".
std::string Describe(const RefusedUse& use);

class UseReports : public Subsystem {
 public:
  static UseReports* Of(Engine& engine);

  void Refused(RefusedUse use) { lastRefusal_ = std::move(use); }
  const std::optional<RefusedUse>& lastRefusal() const { return lastRefusal_; }
  // Where the view ray ends this frame (null when on nothing) and at what distance.
  void SetLookedAt(GameObject* target, float distance);
  GameObject* lookedAt() const { return lookedAt_.get(); }
  float lookedAtDistance() const { return lookedAtDistance_; }

  void OnSceneLoaded(const std::string&) override;

 private:
  std::optional<RefusedUse> lastRefusal_;
  Ref<GameObject> lookedAt_;
  float lookedAtDistance_ = 0;
};

}  // namespace nw
