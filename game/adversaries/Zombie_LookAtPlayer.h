#pragma once
// The zombie's awareness of a player close by: a trigger volume that sets the head's LookAtPlayer
// while the player is inside it.
#include "engine/core/Component.h"

class ZombieAnimated_Head;

class Zombie_LookAtPlayer : public nw::Component {
  NW_COMPONENT(Zombie_LookAtPlayer)
 public:
  static void Describe(nw::TypeBuilder<Zombie_LookAtPlayer>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

 private:
  nw::Ref<ZombieAnimated_Head> zombieHead_;
};
