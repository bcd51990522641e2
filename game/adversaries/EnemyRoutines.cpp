// The enemy's behaviours. The loop starts a behaviour only when its handle is not running and
// stops the others; a stopped behaviour leaves its handle empty.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/adversaries/Enemy.h"
#include "game/adversaries/ZombieAnimated_Head.h"
#include "game/player/Player.h"

namespace {
// Idle this long, a provoked enemy calms down and walks back to its post.
constexpr double kCalmAfter = 15.0;
// At its post within this much along x and along z.
constexpr float kAtPost = 0.3f;
constexpr double kShoutLength = 1.3;
constexpr float kSinkDepth = 2.0f;
constexpr float kSunk = 0.1f;
const char* const kAttacks[] = {"attack1", "attack2", "attack3"};
const char* const kHits[] = {"hit1", "hit2", "hit3"};
const char* const kDeaths[] = {"death1", "death2", "death3"};
}  // namespace

nw::Routine Enemy::EnemyRoutine() {
  while (alive_) {
    if (wait_) {
      state_ = State::Waiting;
      GoIdle();
      if (SightDue() && SeesPlayer()) {
        wait_ = false;
        nw::Log::Info("Player in Enemy Sight");
      }
    } else {
      const float d = glm::distance(transform().position(), playerPosition());
      if (d > attackDistance_ && d <= followDistance_) {
        Stop(attackPlayerCoroutine_);
        Stop(idleCoroutine_);
        if (!followPlayerCoroutine_) followPlayerCoroutine_ = StartRoutine(FollowPlayerRoutine());
      } else if (d <= attackDistance_) {
        Stop(idleCoroutine_);
        Stop(followPlayerCoroutine_);
        if (!attackPlayerCoroutine_) attackPlayerCoroutine_ = StartRoutine(AttackPlayerRoutine());
      } else {
        GoIdle();
      }
    }
    co_await nw::NextFrame();
  }
  co_await nw::NextFrame();
}

void Enemy::GoIdle() {
  Stop(attackPlayerCoroutine_);
  Stop(followPlayerCoroutine_);
  if (!idleCoroutine_) idleCoroutine_ = StartRoutine(IdleRoutine());
}

nw::Routine Enemy::IdleRoutine() {
  if (!wait_) state_ = State::Idle;
  attackDistance_ = initAttackDistance_;
  StopSource(walkSource_);
  PlayLoop(idleSource_);
  Stop(lookAtPlayerCoroutine_);
  CrossFade("idle", 0.3f);
  co_await nw::Wait(kCalmAfter);
  while (true) {
    if (followDistance_ != static_cast<float>(followAngryDistance)) {
      co_await nw::NextFrame();
      co_await nw::Wait(kCalmAfter);
      continue;
    }
    // Calm again: back to the post.
    followDistance_ = static_cast<float>(origFollowDistance_);
    CrossFade("walk", 0.2f);
    while (true) {
      const nw::Vec3 here = transform().position();
      if (std::abs(here.x - myOrigPos_.x) <= kAtPost && std::abs(here.z - myOrigPos_.z) <= kAtPost) break;
      Move(myOrigPos_);
      co_await nw::NextFrame();
    }
    CrossFade("idle", 0.4f);
    co_await nw::NextFrame();
    co_await nw::Wait(kCalmAfter);
  }
}

nw::Routine Enemy::FollowPlayerRoutine() {
  state_ = State::Following;
  attackDistance_ = initAttackDistance_;
  StopSource(idleSource_);
  PlayLoop(walkSource_);
  Provoke();
  CrossFade("walk", 0.2f);
  while (true) {
    Move(playerPosition());
    co_await nw::NextFrame();
  }
}

nw::Routine Enemy::AttackPlayerRoutine() {
  state_ = State::Attacking;
  // A player backing off a little stays under attack.
  attackDistance_ = initAttackDistance_ + 1;
  StopSource(idleSource_);
  StopSource(walkSource_);
  if (!lookAtPlayerCoroutine_) lookAtPlayerCoroutine_ = StartRoutine(LookAtPlayer());
  const Clip* sounds[] = {&attackSnd1, &attackSnd2, &attackSnd3};
  while (true) {
    attackRng_ = OtherIndex(attackRng_);
    CrossFade(kAttacks[attackRng_], 0.2f);
    PlayFx(*sounds[attackRng_]);
    co_await nw::Wait(waitBetweenAttack * 0.4);
    // The hit lands wherever the player now is: one who got away has ended this already.
    if (myPlayer_) myPlayer_->GetHit(hitStrength);
    co_await nw::Wait(waitBetweenAttack * 0.6);
    if (engine().random().Index(4) == 0) {
      CrossFade("shout", 0.1f);
      PlayFx(attackSnd1);
      co_await nw::Wait(kShoutLength);
    }
    co_await nw::NextFrame();
  }
}

// It faces where it last followed the player, or the player himself when it has not followed.
nw::Routine Enemy::LookAtPlayer() {
  while (true) {
    const nw::Vec3 here = transform().position();
    nw::Vec3 target = facesTarget_ ? lastPosition_ : playerPosition();
    target.y = here.y;
    const nw::Vec3 to = target - here;
    if (glm::length(to) > 1e-4f) {
      const float t = std::min(1.0f, static_cast<float>(engine().time().deltaTime) * lookSpeed);
      transform().SetRotation(nw::math::Slerp(transform().rotation(), nw::math::LookRotation(to), t));
    }
    co_await nw::NextFrame();
  }
}

void Enemy::GetHit(int strength) {
  gotShot_ = true;
  Stop(getHitCoroutine_);
  getHitCoroutine_ = StartRoutine(GetHitRoutine(strength));
}

nw::Routine Enemy::GetHitRoutine(int strength) {
  if (!alive_) {
    gotShot_ = false;
    co_await nw::NextFrame();
    co_return;
  }
  HP -= strength;
  Stop(enemyCoroutine_);
  wait_ = false;
  StopBehaviours();
  Provoke();
  if (HP <= 0) {
    StartRoutine(Death());
  } else {
    state_ = State::Staggering;
    getHitRng_ = OtherIndex(getHitRng_);
    CrossFade(kHits[getHitRng_], 0.2f);
    StopSource(audSource_);
    StopSource(walkSource_);
    PlayFx(getHitRng_ == 2 ? damageSnd2 : damageSnd1);
  }
  co_await nw::Wait(engine().random().Range(0.4f, 0.9f));
  gotShot_ = false;
  enemyCoroutine_ = StartRoutine(EnemyRoutine());
  co_await nw::NextFrame();
}

nw::Routine Enemy::Death() {
  alive_ = false;
  state_ = State::Dead;
  Stop(enemyCoroutine_);
  Stop(lookAtPlayerCoroutine_);
  StopBehaviours();
  StopSource(walkSource_);
  StopSource(idleSource_);
  StopHead();
  PlayFx(deathSnd);
  CrossFade(kDeaths[engine().random().Index(3)], 0.1f);
  RemoveBody(true);
  co_await nw::Wait(2.0);
  if (destroyAfterDeath) {
    co_await nw::Wait(1.0);
    const nw::Vec3 start = transform().position();
    const nw::Vec3 target(start.x, start.y - kSinkDepth, start.z);
    // A physics step's share of the way that is left for every physics step of time: the
    // sinking slows as it goes, alike at any frame rate.
    const double step = engine().time().fixedDeltaTime;
    while (target.y + kSunk < transform().position().y) {
      const double share = 1.0 - std::pow(1.0 - step, engine().time().deltaTime / step);
      transform().SetPosition(glm::mix(transform().position(), target, static_cast<float>(share)));
      co_await nw::NextFrame();
    }
    gameObject().SetActive(false);
  } else if (myAnim_) {
    scene().Destroy(myAnim_.get());  // the pose freezes where it is
    myAnim_.reset();
  }
}

void Enemy::LoadDead() {
  alive_ = false;
  state_ = State::Dead;
  StopAllRoutines();
  StopHead();
  StopSource(walkSource_);
  StopSource(idleSource_);
  RemoveBody(false);
  if (myAnim_) myAnim_->Play("dead");
}

// A corpse's head stays where it fell.
void Enemy::StopHead() {
  if (auto* head = gameObject().GetComponentInChildren<ZombieAnimated_Head>(true)) head->SetEnabled(false);
}
