#pragma once
// The ghost that hunts the house. Hidden and inert until the stage runner starts the hunt with
// InitGhost; from then on she patrols the markers tagged "GhostPositions" on the player's floor,
// chases the player on sight, catches him when close, walks to every noise reported to her, and
// opens the doors in her way and shuts them behind her. She moves by the root motion of her
// animation, fed to her navigation agent, so her pace is the animation's.
//
// Every frame two rays from her eyes look for the player; what they see picks the behaviour:
// Routine1 walks (a search where the player was last seen, then the patrol), Routine2 chases,
// Routine3 attacks, Routine5 runs one patrol leg and the pause at its end. Reset and StopFX
// return her to a free state after an attack or a search.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/flow/LevelGhost.h"

namespace nw {
class Animator;
class AudioSource;
class CapsuleCollider;
class NavMeshAgent;
class Renderer;
struct AudioClip;
}  // namespace nw
class Player;
class objDoor;

class Ghost : public nw::Component, public LevelGhost {
  NW_COMPONENT(Ghost)
 public:
  using Clip = std::shared_ptr<const nw::AudioClip>;
  // What `routineState` holds.
  enum class State { Free = 0, Walking = 1, Chasing = 2, Attacking = 3 };

  static void Describe(nw::TypeBuilder<Ghost>& t);
  void Awake() override;
  void Update() override;
  void OnAnimatorMove() override;

  // The hunt.
  void InitGhost(Difficulty mode) override;
  void UpdateMode(Difficulty mode);
  void SetFollowPosition(nw::Vec3 newFollowPos);
  bool DestinationReachable(nw::Vec3 nextPosition);
  void ResetPosition() override;
  nw::Vec3 GetResetPosition();
  void ResetFollowPosition();
  void CalcUsePositions();
  void GetFollowPositions();
  void End() override;
  void Stop();
  bool IsGhostAlive() const { return alive; }
  // Game time of her next look for the player (she looks at a fixed rate, not every frame).
  double nextLookTime() const { return nextLook_; }

  // The difficulties, 0 "GHOST" to 4 "HORROR".
  void GhostMode();
  void EasyMode();
  void NormalMode();
  void HardMode();
  void TerrorMode();

  // Behaviours (routines of this component).
  nw::Routine Routine1();
  nw::Routine Routine2();
  nw::Routine Routine3();
  nw::Routine Routine5();
  nw::Routine Reset();
  nw::Routine StopFX();

  // Path finding and doors, for the routines.
  nw::Vec3 CalcDestination(nw::Vec3 calcPosition);
  bool Move(nw::Vec3 nextPosition);
  nw::Vec3 GetGroundPosition(nw::Vec3 position);
  void CheckDoor();
  nw::Routine CloseDoor(nw::Ref<objDoor> closeDoorObj);

  bool testMode = false;
  nw::Ref<nw::GameObject> playr;
  std::vector<nw::Ref<nw::Renderer>> ren;
  nw::Ref<Player> player;
  nw::Ref<nw::AudioSource> myAudSrc;
  Clip ViewSnd1, ViewSnd2, ViewSnd3;
  Clip EndSnd;
  Clip attackSnd;
  Clip attackLaugh1, attackLaugh2, attackLaugh3, attackLaugh4;
  Clip annoyedSnd1, annoyedSnd2, annoyedSnd3;
  Clip hearPlayer1, hearPlayer2, hearPlayer3;
  nw::Ref<nw::AudioSource> walkSrc, runSrc, noiseSrc;
  bool end = false;
  nw::RaycastHit hit1, hit2;
  float rayDistance = 10;
  float useRayDistance = 0;
  float origSpeed = 1;
  bool rayvesper = false;
  nw::Ref<nw::NavMeshAgent> agent;
  nw::Ref<nw::Animator> myAnim;
  bool alive = false;
  nw::Vec3 followPos{0.0f};
  float attackDistance = 1;
  State routineState = State::Free;
  nw::RoutineHandle CoRoutine1, CoRoutine2, CoRoutine3, CoRoutine5;
  nw::RoutineHandle ResetRoutine, StopFXRoutine;
  std::vector<nw::Vec3> srcFollowPositions;
  std::vector<nw::Vec3> useFollowPositions;
  uint32_t layerMask = 0;
  nw::Vec3 lastSpawnPosition{0.0f};
  float walkSpeed = 1;
  float runSpeed = 1;
  nw::Vec3 playrPosition{0.0f};
  nw::Vec3 lastChasePosition{0.0f};
  bool R5Wait = false;
  std::vector<nw::Ref<objDoor>> doorsWaitingForCloseList;
  float height = 0;
  bool newChase = false;
  float origWalkPitch = 1, origRunPitch = 1;
  nw::Ref<nw::CapsuleCollider> col;
  float ChaseStoppingDistance = 1.5f;

 private:
  // Applies difficulty `mode`; false (and nothing changes) outside 0..4.
  bool ApplyMode(Difficulty mode);
  void SetPace(bool bodyOn, float range, float speedChange);
  bool SeesPlayer(nw::Vec3 eye1, nw::Vec3 eye2, nw::Vec3 toPlayer1, nw::Vec3 toPlayer2);
  void StartWalk();
  void StopBehaviour(nw::RoutineHandle& handle);
  void Warp(nw::Vec3 p);
  void ShowFigure(bool visible);
  void CrossFade(const char* state, float normalizedTransition);
  void SetAnimSpeed(float speed);
  void PlayLoop(const nw::Ref<nw::AudioSource>& source);
  void StopLoop(const nw::Ref<nw::AudioSource>& source);
  void PlayVoice(const Clip& clip);
  // One of the clips, each with the same chance.
  const Clip& Pick(std::initializer_list<const Clip*> clips);
  // Steps her back to arm's length from the player if the chase brought her closer.
  void StandAtCatchDistance();
  void TurnTowards(nw::Vec3 target);
  bool DoorListed(const objDoor* door) const;
  void Unlist(const objDoor* door);

  bool pathLost_ = false;  // "Cant Calculate Path" is said once when she loses her way, not every frame
  static constexpr double kLooksPerSecond = 20;
  double nextLook_ = 0;  // game time of her next look for the player
};
