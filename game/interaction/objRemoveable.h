#pragma once
// An object that falls away when used (a board nailed across a doorway): it drops through
// everything and is gone 1.5 s later.
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class Collider;
class Rigidbody;
}  // namespace nw

class objRemoveable : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objRemoveable)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Removeable; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objRemoveable>& t);
  void Start() override;
  void Action();

 private:
  nw::Routine Fall();
  nw::Ref<nw::Collider> myCol_;
  nw::Ref<nw::Rigidbody> myRB_;
};
