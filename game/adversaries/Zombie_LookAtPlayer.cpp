/*
 * Passes the player's crossings of the trigger on to the head, which does the turning itself.
 * Colliders without the Playr tag are ignored.
 */
#include "game/adversaries/Zombie_LookAtPlayer.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/adversaries/ZombieAnimated_Head.h"

NW_REGISTER_COMPONENT(Zombie_LookAtPlayer)

void Zombie_LookAtPlayer::Describe(nw::TypeBuilder<Zombie_LookAtPlayer>& t) {
  t.Summary(
      "The zombie's awareness of a player close by: a trigger volume that sets the head's LookAtPlayer while the "
      "player is inside it.");
}

// Without a head among the children both trigger events do nothing.
void Zombie_LookAtPlayer::Start() { zombieHead_ = GetComponentInChildren<ZombieAnimated_Head>(true); }

void Zombie_LookAtPlayer::OnTriggerEnter(nw::Collider& other) {
  if (zombieHead_ && other.CompareTag("Playr")) zombieHead_->FollowPlayer();
}

void Zombie_LookAtPlayer::OnTriggerExit(nw::Collider& other) {
  if (zombieHead_ && other.CompareTag("Playr")) zombieHead_->StopFollow();
}
