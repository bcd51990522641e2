#pragma once
// A zombie-like enemy (tag "Enemy", under "Objects"). It waits at its post until it sees the
// player or is alarmed by a noise, then follows him on the navigation mesh, opening the doors in
// its way and shutting them behind it, attacks at close range, staggers when shot and dies after
// enough hits. A provoked enemy that has lost the player idles 15 s, calms down and walks back
// to its post. It walks by the root motion of its "walk" animation, fed to its agent.
//
// The behaviour loop (EnemyRoutine) picks by distance which of the idle, follow and attack
// routines runs; each routine sets `state()` when it starts. The hit routine stops the loop for
// the stagger and starts it again afterwards.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPath.h"
#include "game/interaction/ShotTarget.h"

namespace nw {
class Animator;
class AudioSource;
class NavMeshAgent;
struct AudioClip;
}  // namespace nw
class Player;
class objDoor;

class Enemy : public nw::Component, public ShotTarget {
  NW_COMPONENT(Enemy)
 public:
  using Clip = std::shared_ptr<const nw::AudioClip>;
  enum class State { Waiting = 0, Idle = 1, Following = 2, Attacking = 3, Staggering = 4, Dead = 5 };

  static void Describe(nw::TypeBuilder<Enemy>& t);
  void Start() override;
  void OnAnimatorMove() override;

  // A shot: a stagger, or death once the hit points are gone.
  void GetHit(int strength) override;
  // Wakes a waiting enemy and provokes it (scene call lists).
  void AttackPlayer() override;
  // A noise at `from` (the gun's shot): a waiting enemy that is not staggering wakes, provoked,
  // and turns toward the noise.
  void Alarm(nw::Vec3 from);
  // An enemy already dead in a restored game: straight into the "dead" pose.
  void LoadDead();

  State state() const { return state_; }
  bool isAlive() const { return alive_; }
  bool isWaiting() const { return wait_; }
  bool gotShot() const { return gotShot_; }
  int hp() const { return HP; }
  float currentFollowDistance() const { return followDistance_; }
  float currentAttackDistance() const { return attackDistance_; }
  nw::Vec3 post() const { return myOrigPos_; }
  const objDoor* lastDoor() const;
  // The animation index of the last attack / hit reaction, 0..2.
  int lastAttack() const { return attackRng_; }
  int lastHit() const { return getHitRng_; }

  // Designer fields.
  int followDistance = 9;        // metres; the follow range of a calm enemy
  int followAngryDistance = 30;  // metres; the follow range of a provoked enemy
  float attackDistance = 2;
  float lookSpeed = 6.8f;        // turning rate while facing the player, per second
  int HP = 3;
  int hitStrength = 1;
  float waitBetweenAttack = 2.3f;  // one attack cycle: 0.4 of it before the hit lands
  bool destroyAfterDeath = false;  // the corpse sinks away; otherwise it stays, frozen
  Clip idleSnd, walkSnd;
  Clip attackSnd1, attackSnd2, attackSnd3;
  Clip damageSnd1, damageSnd2;
  Clip deathSnd;

  // Behaviours (routines of this component).
  nw::Routine EnemyRoutine();
  nw::Routine IdleRoutine();
  nw::Routine FollowPlayerRoutine();
  nw::Routine AttackPlayerRoutine();
  nw::Routine LookAtPlayer();
  nw::Routine GetHitRoutine(int strength);
  nw::Routine Death();
  nw::Routine CloseDoor();

  // One step toward `movePos` on the mesh, and a look for a door in the way.
  void Move(nw::Vec3 movePos);
  void CheckDoor();

 private:
  void GoIdle();
  bool SightDue();
  bool SeesPlayer();
  void Provoke();
  void Stop(nw::RoutineHandle& handle);
  void StopBehaviours();
  void CrossFade(const char* state, float normalizedTransition);
  void PlayLoop(const nw::Ref<nw::AudioSource>& source);
  void StopSource(const nw::Ref<nw::AudioSource>& source);
  void PlayFx(const Clip& clip);
  // An index 0..2 other than `last`.
  int OtherIndex(int last);
  void RemoveBody(bool everyCollider);
  void StopHead();
  nw::Vec3 playerPosition() const;

  State state_ = State::Waiting;
  bool wait_ = true;
  bool alive_ = true;
  bool gotShot_ = false;
  bool move_ = true;
  float followDistance_ = 9;
  float attackDistance_ = 2;
  float initAttackDistance_ = 2;
  int origFollowDistance_ = 9;
  nw::Vec3 myOrigPos_{0.0f};
  nw::Vec3 lastPosition_{0.0f};
  bool facesTarget_ = false;  // lastPosition_ holds a place to face
  nw::NavPath lastPath_;
  int attackRng_ = 0;
  int getHitRng_ = 0;
  double nextSight_ = 0;
  nw::Ref<nw::GameObject> playerObject_;
  nw::Ref<Player> myPlayer_;
  nw::Ref<nw::Animator> myAnim_;
  nw::Ref<nw::NavMeshAgent> agent_;
  nw::Ref<nw::AudioSource> audSource_, walkSource_, idleSource_;
  nw::Ref<objDoor> lastDoor_;
  nw::RoutineHandle enemyCoroutine_, idleCoroutine_, followPlayerCoroutine_, attackPlayerCoroutine_;
  nw::RoutineHandle lookAtPlayerCoroutine_, getHitCoroutine_, closeDoorRoutine_;
};
