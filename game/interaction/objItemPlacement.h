#pragma once
// A spot where an item is laid down for good (a fuse into its box, a photograph on its hook):
// using the spot with the item it asks for (its Interactable's itemName) takes that item out of
// the inventory and glides it to its place on the spot, where it stays as scenery. The lock must
// not spend the item (no `useUpItem`, and an item of any number of uses), or nothing is left to lay.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class Renderer;
}
class Interactable;
class Inventory;

class objItemPlacement : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objItemPlacement)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::ItemPlacement; }
  void OnUse(const UseContext&) override { Action(); }

  static void Describe(nw::TypeBuilder<objItemPlacement>& t);
  void Start() override;
  void FixedUpdate() override;
  void Action();
  bool lerping() const { return isLerping_; }
  nw::GameObject* item() const { return item_.get(); }

  nw::Vec3 placePosition{0.0f};
  nw::Vec3 placeRotation{0.0f};  // Euler degrees
  float lerpSpeed = 1.7f;        // metres a second

 private:
  void Place(float f);
  nw::Ref<Interactable> interact_;
  nw::Ref<Inventory> inventory_;
  nw::Ref<nw::GameObject> item_;
  bool isLerping_ = false;
  double timeStartedLerping_ = 0;
  double timeTakenDuringLerp_ = 1;
  nw::Vec3 startPosition_{0.0f}, startRotation_{0.0f};
};
