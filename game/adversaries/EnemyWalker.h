#pragma once
// A scripted passer-by: walks its figure straight to `targetTrans`, level, and removes it there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nw {
class Animator;
class GameObject;
}  // namespace nw

class EnemyWalker : public nw::Component {
  NW_COMPONENT(EnemyWalker)
 public:
  static void Describe(nw::TypeBuilder<EnemyWalker>& t);
  void Start() override;
  void FixedUpdate() override;

  nw::Ref<nw::GameObject> targetTrans;  // where to walk
  float walkSpeed = 2;  // metres a second

  nw::Vec3 fixedTargetPos() const { return fixedTargetPos_; }

 private:
  nw::Vec3 fixedTargetPos_{0.0f};
  nw::Ref<nw::Animator> myAnim_;
};
