#pragma once
// The player's hand rig (under the shoulder): holds at most one loose object in its child
// "Slot", decides whether the held object may be let go, presents it at the lock it fits and
// plays the hand's own animation states.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/ItemHolder.h"
#include "game/player/ActionIcon.h"

namespace nw {
class Animator;
}
class objItemHands;

class Hand : public nw::Component, public ItemHolder {
  NW_COMPONENT(Hand)
 public:
  static void Describe(nw::TypeBuilder<Hand>& t);

  void Start() override;
  void FixedUpdate() override;

  void NewItem(objItemHands* item);
  bool DropItem(bool sfx);
  bool CheckForItem();
  bool CheckForItemName(std::string itemname) override;
  void GrabItem(std::string name) override;
  void ExitGrabItem() override;
  void UseItem(std::string name, bool useUp) override;
  bool CheckForGun();
  bool Shoot(nw::Ref<nw::GameObject> enemy);
  void AimEnemy();
  ActionIcon GetItemIconNumber();
  void Hide();
  void Show();

  void Animation_Hold();
  void Animation_Push();
  void Animation_Grab();
  void Animation_Look();
  void Animation_Show();
  void Animation_Press();
  void Animation_Idle();
  void Animation_Reload();
  void Animation_Shoot();

  objItemHands* held() const;

  nw::Ref<nw::Animator> animator;
  nw::Vec3 originalPosition{0.0f};
  nw::Vec3 hiddenPosition{0.0f};
  nw::Vec3 targetPosition{0.0f};
  float speed = 9;
  nw::Ref<nw::GameObject> handSlot;
  nw::Ref<objItemHands> itemInHand;
  uint32_t layers = 0;

 private:
  void CrossFade(const char* state, float normalized);
};
