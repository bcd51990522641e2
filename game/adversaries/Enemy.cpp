// The enemy's setup, senses, way about the level and doors. Its behaviours are in
// EnemyRoutines.cpp.
#include "game/adversaries/Enemy.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/interaction/objDoor.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(Enemy)

namespace {
// The sight ray is cast ten times a second while the enemy waits.
constexpr double kSightInterval = 0.1;
constexpr float kDoorRayHeight = 1.0f;
constexpr float kDoorRayLength = 1.7f;
// Past its door this far (horizontally), the enemy shuts it.
constexpr float kCloseBehind = 2.0f;
// Closer than this to the end of what it can reach, a blocked enemy stands and waits.
constexpr float kStandAtEnd = 1.0f;
}  // namespace

void Enemy::Describe(nw::TypeBuilder<Enemy>& t) {
  t.Summary("A zombie-like enemy (tag \"Enemy\", under \"Objects\").");
  t.Field("followDistance", &Enemy::followDistance)
      .Means("metres within which it sees the player and starts to follow").Range(0, 1000)
      .Field("followAngryDistance", &Enemy::followAngryDistance)
      .Means("metres it keeps following once woken (by sight or a shot)").Range(0, 1000)
      .Field("attackDistance", &Enemy::attackDistance)
      .Means("metres from the player at which it attacks").Range(0, 100)
      .Field("lookSpeed", &Enemy::lookSpeed)
      .Means("how fast it turns toward the player").Range(0, 1000)
      .Field("HP", &Enemy::HP)
      .Means("hits it takes before it dies").Range(0, 1000)
      .Field("hitStrength", &Enemy::hitStrength)
      .Means("health points an attack costs the player").Range(0, 4)
      .Field("waitBetweenAttack", &Enemy::waitBetweenAttack)
      .Means("seconds between two attacks").Range(0, 1000)
      .Field("destroyAfterDeath", &Enemy::destroyAfterDeath)
      .Means("removes its body after it died")
      .Field("idleSnd", &Enemy::idleSnd)
      .Field("walkSnd", &Enemy::walkSnd)
      .Field("attackSnd1", &Enemy::attackSnd1)
      .Field("attackSnd2", &Enemy::attackSnd2)
      .Field("attackSnd3", &Enemy::attackSnd3)
      .Field("damageSnd1", &Enemy::damageSnd1)
      .Field("damageSnd2", &Enemy::damageSnd2)
      .Field("deathSnd", &Enemy::deathSnd)
      .Op("GetHit", &Enemy::GetHit)
      .Means("costs it that many HP (a shot)")
      .Op("AttackPlayer", &Enemy::AttackPlayer)
      .Op("LoadDead", &Enemy::LoadDead);
}

void Enemy::Start() {
  // Partners first: without them there is nothing to set up.
  playerObject_ = scene().FindWithTag("Playr");
  myPlayer_ = playerObject_ ? playerObject_->GetComponent<Player>() : nullptr;
  myAnim_ = GetComponent<nw::Animator>();
  if (!playerObject_ || !myPlayer_ || !myAnim_) {
    nw::Log::Info("Anim, Player or Avatar Failing! Destroy Enemy.");
    scene().Destroy(this);
    return;
  }
  myOrigPos_ = transform().position();
  origFollowDistance_ = followDistance;
  followDistance_ = static_cast<float>(followDistance);
  initAttackDistance_ = attackDistance_ = attackDistance;
  for (nw::AudioSource* s : gameObject().GetComponentsInChildren<nw::AudioSource>(true)) {
    const std::string& n = s->gameObject().name();
    if (n == "FXAudio") audSource_ = s;
    else if (n == "IdleAudio") idleSource_ = s;
    else if (n == "WalkAudio") walkSource_ = s;
  }
  if (walkSource_) walkSource_->SetClip(walkSnd);
  if (idleSource_) idleSource_->SetClip(idleSnd);
  agent_ = GetComponent<nw::NavMeshAgent>();
  if (agent_) {
    agent_->stoppingDistance = attackDistance;
    agent_->autoBraking = false;
  }
  wait_ = true;
  enemyCoroutine_ = StartRoutine(EnemyRoutine());
}

// Its pace is the animation's: what the animation moved it this frame is what the agent walks.
void Enemy::OnAnimatorMove() {
  const double dt = engine().time().deltaTime;
  if (!alive_ || !myAnim_ || !agent_ || dt <= 0) return;
  agent_->SetVelocity(myAnim_->deltaPosition() / static_cast<float>(dt));
}

nw::Vec3 Enemy::playerPosition() const {
  return playerObject_ ? playerObject_->transform().position() : transform().position();
}

const objDoor* Enemy::lastDoor() const { return lastDoor_.get(); }

// ---- Senses ----------------------------------------------------------------------------------

bool Enemy::SightDue() {
  const double now = engine().time().time;
  if (now < nextSight_) return false;
  nextSight_ = now + kSightInterval;
  return true;
}

bool Enemy::SeesPlayer() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  const nw::Vec3 from = transform().position();
  const nw::Vec3 to = playerPosition() - from;
  if (!physics || glm::length(to) <= 1e-4f) return false;
  nw::RaycastHit hit;
  static const uint32_t mask = nw::layers::GetMask({"Player", "Default"});
  return physics->Raycast(from, glm::normalize(to), hit, followDistance_, mask) &&
         hit.gameObject->CompareTag("Playr");
}

void Enemy::Provoke() {
  if (followDistance_ < static_cast<float>(followAngryDistance))
    followDistance_ = static_cast<float>(followAngryDistance);
}

void Enemy::AttackPlayer() {
  if (gotShot_ || !wait_ || !alive_) return;
  wait_ = false;
  Provoke();
  Stop(enemyCoroutine_);
  enemyCoroutine_ = StartRoutine(EnemyRoutine());
}

void Enemy::Alarm(nw::Vec3 from) {
  if (gotShot_ || !wait_ || !alive_) return;
  lastPosition_ = from;
  facesTarget_ = true;
  AttackPlayer();
}

// ---- Finding the way -------------------------------------------------------------------------

void Enemy::Move(nw::Vec3 movePos) {
  if (!agent_) return;
  const nw::NavPath path = agent_->CalculatePath(movePos);
  if (path.status == nw::NavPathStatus::Complete) {
    lastPath_ = path;
    lastPosition_ = movePos;
    facesTarget_ = true;
    if (!move_) {
      move_ = true;
      agent_->SetStopped(false);
      CrossFade("walk", 0.2f);
    }
  } else if (move_ && glm::distance(transform().position(), lastPosition_) <= kStandAtEnd) {
    // The end of what it can reach: it stands there until the player is reachable again.
    move_ = false;
    agent_->SetStopped(true);
    CrossFade("idle", 0.2f);
  }
  // The last complete path leads on from wherever the enemy now is: its end was reachable.
  if (!lastPath_.empty()) agent_->SetDestination(lastPath_.corners.back());
  CheckDoor();
}

// Only a closed door it may open, while it keeps no other door to shut: it opens that one and
// shuts it again once past.
void Enemy::CheckDoor() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!physics || lastDoor_) return;
  nw::RaycastHit hit;
  const nw::Vec3 from = transform().position() + nw::Vec3(0, kDoorRayHeight, 0);
  if (!physics->Raycast(from, transform().forward(), hit, kDoorRayLength, nw::layers::kDefaultRaycastLayers))
    return;
  objDoor* door = objDoor::Of(hit.gameObject);
  if (!door || !door->enemyCanOpen || door->doorStatus != objDoor::DoorStatus::Closed) return;
  lastDoor_ = door;
  door->OpenDoorManual();
  Stop(closeDoorRoutine_);
  closeDoorRoutine_ = StartRoutine(CloseDoor());
}

nw::Routine Enemy::CloseDoor() {
  while (true) {
    if (!lastDoor_) co_return;  // gone with its level part
    nw::Vec3 at = lastDoor_->transform().position();
    const nw::Vec3 here = transform().position();
    at.y = here.y;
    if (glm::distance(here, at) > kCloseBehind) {
      lastDoor_->Action2();
      lastDoor_.reset();
      nw::Log::Info("CloseDoor");
      co_await nw::NextFrame();
      co_return;
    }
    co_await nw::NextFrame();
  }
}

// ---- Small helpers ---------------------------------------------------------------------------

void Enemy::Stop(nw::RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
  handle.reset();
}

void Enemy::StopBehaviours() {
  Stop(attackPlayerCoroutine_);
  Stop(followPlayerCoroutine_);
  Stop(idleCoroutine_);
}

// Every change of animation draws a new playback speed, so that enemies never walk in step.
void Enemy::CrossFade(const char* state, float normalizedTransition) {
  if (!myAnim_) return;
  myAnim_->CrossFade(state, normalizedTransition);
  myAnim_->SetSpeed(engine().random().Range(0.8f, 1.2f));
}

void Enemy::PlayLoop(const nw::Ref<nw::AudioSource>& source) {
  if (source && !source->isPlaying()) source->Play();
}

void Enemy::StopSource(const nw::Ref<nw::AudioSource>& source) {
  if (source && source->isPlaying()) source->Stop();
}

void Enemy::PlayFx(const Clip& clip) {
  if (audSource_ && clip) audSource_->PlayOneShot(clip);
}

int Enemy::OtherIndex(int last) {
  int i = engine().random().Index(2);
  if (i >= last) ++i;  // each of the other two with the same chance
  return i;
}

// The corpse can no longer be focused, shot or bumped into.
void Enemy::RemoveBody(bool everyCollider) {
  if (agent_) {
    agent_->SetStopped(true);
    scene().Destroy(agent_.get());
    agent_.reset();
  }
  const auto colliders = everyCollider ? gameObject().GetComponentsInChildren<nw::Collider>(true)
                                       : gameObject().GetComponents<nw::Collider>();
  for (nw::Collider* c : colliders) {
    c->SetEnabled(false);
    scene().Destroy(c);
  }
}
