/*
 * Fixes a goal once at start, then each physics step turns toward it, moves one stride and tests
 * for arrival, which destroys the walker.
 */
#include "game/adversaries/EnemyWalker.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

NW_REGISTER_COMPONENT(EnemyWalker)

namespace {
constexpr float kArrived = 0.05f;
}

void EnemyWalker::Describe(nw::TypeBuilder<EnemyWalker>& t) {
  t.Summary("A scripted passer-by: walks its figure straight to `targetTrans`, level, and removes it there.");
  t.Field("targetTrans", &EnemyWalker::targetTrans).Field("walkSpeed", &EnemyWalker::walkSpeed);
}

void EnemyWalker::Start() {
  myAnim_ = GetComponent<nw::Animator>();
  // Read once, so a target that moves later is not followed; with no target the walker is already
  // at its goal and goes on the first physics step.
  fixedTargetPos_ = targetTrans ? targetTrans->transform().position() : transform().position();
  fixedTargetPos_.y = transform().position().y;
}

void EnemyWalker::FixedUpdate() {
  const nw::Vec3 here = transform().position();
  const nw::Vec3 to = fixedTargetPos_ - here;
  const float left = glm::length(to);
  if (left > kArrived) {
    transform().SetRotation(nw::math::LookRotation(to));
    if (myAnim_ && !myAnim_->IsName("walk")) myAnim_->Play("walk");
    // Never past the target, however fast: it arrives instead of swinging about it.
    const float stride = std::min(left, walkSpeed * static_cast<float>(engine().time().fixedDeltaTime));
    // `left` exceeds kArrived here, so the division is never by zero.
    transform().SetPosition(here + to / left * stride);
  }
  // Measured again after the stride: 0.08 m left minus a 0.04 m stride arrives in this same step.
  if (glm::distance(transform().position(), fixedTargetPos_) <= kArrived) {
    nw::GameObject* parent = gameObject().parent();
    scene().Destroy(parent ? parent : &gameObject());
  }
}
