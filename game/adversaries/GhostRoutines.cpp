// The ghost's behaviours. Each sets `routineState` in its first step, which runs at once when it
// is started, so the per-frame dispatch starts each behaviour once per change. They exclude one
// another by stopping each other's handles.
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/adversaries/Ghost.h"
#include "game/player/Player.h"

namespace {
const char* const kRoars[] = {"roar1", "roar2", "roar3"};
const char* const kAttacks[] = {"attack1", "attack2", "attack3"};
}  // namespace

// Walk: a search where the player was last seen (or a noise was heard), then the patrol.
nw::Routine Ghost::Routine1() {
  const State previous = routineState;
  routineState = State::Walking;
  StopBehaviour(CoRoutine2);
  StopBehaviour(CoRoutine3);
  StopLoop(runSrc);

  if (previous == State::Chasing) {
    Move(lastChasePosition);
    while (agent && agent->pathPending() && !agent->isStopped()) co_await nw::NextFrame();
    // An unreachable search target stopped her in Move: the search ends where she stands.
    bool onTheWay = true;
    while (onTheWay) {
      CheckDoor();
      if (!agent || agent->remainingDistance() <= ChaseStoppingDistance || !agent->hasPath() ||
          agent->isStopped())
        onTheWay = false;
      co_await nw::NextFrame();
    }
    StopLoop(runSrc);
    StopLoop(walkSrc);
    StopLoop(noiseSrc);
    CrossFade(kRoars[engine().random().Index(3)], 0.4f);
    SetAnimSpeed(origSpeed);
    if (glm::distance(transform().position(), lastChasePosition) > 1e-4f)
      transform().LookAt(lastChasePosition);
    co_await nw::Wait(5.0);

    // About half of the searches end in a grumble.
    switch (engine().random().Range(1, 6)) {
      case 1: PlayVoice(annoyedSnd1); break;
      case 2: PlayVoice(annoyedSnd2); break;
      case 3: PlayVoice(annoyedSnd3); break;
      default: break;
    }
    StopBehaviour(ResetRoutine);
    ResetRoutine = StartRoutine(Reset());
    co_await nw::Wait(0.5);
    co_await nw::Wait(1.0);
  } else {
    co_await nw::Wait(1.0);
  }

  // The patrol: Routine5 watches the leg, this loop hands her the target whenever it changes.
  if (agent) agent->ResetPath();
  StopBehaviour(CoRoutine5);
  CoRoutine5 = StartRoutine(Routine5());
  nw::Log::Info("Vesper:Walk");
  SetAnimSpeed(walkSpeed);
  StopLoop(runSrc);
  if (walkSrc) walkSrc->Play();
  // The first target always goes out: the ground right above the world origin is a place too.
  std::optional<nw::Vec3> last;
  while (true) {
    CheckDoor();
    if (followPos != last) {
      last = followPos;
      Move(followPos);
    }
    co_await nw::NextFrame();
  }
}

// One patrol leg and the pause at its end, beside the patrol loop of Routine1.
nw::Routine Ghost::Routine5() {
  bool onTheWay = true;
  nw::Log::Info("Routine5");
  // A stopped agent without a path could not reach its target: choose another one.
  while (agent && !agent->hasPath()) {
    if (agent->isStopped()) ResetFollowPosition();
    co_await nw::NextFrame();
  }
  while (onTheWay) {
    if (!agent || agent->remainingDistance() <= agent->stoppingDistance || !agent->hasPath() ||
        agent->isStopped())
      onTheWay = false;
    co_await nw::NextFrame();
  }

  nw::Log::Info("Vesper:ReachedPosition");
  R5Wait = true;
  StopBehaviour(CoRoutine1);
  ResetFollowPosition();
  StopLoop(walkSrc);
  StopLoop(runSrc);
  if (agent) agent->SetStopped(true);
  CrossFade("_idle", 0.35f);
  SetAnimSpeed(origSpeed);
  co_await nw::Wait(engine().random().Range(1, 4));

  if (routineState == State::Walking) routineState = State::Free;
  R5Wait = false;
  co_await nw::NextFrame();
}

// Chase: after a breath, run after the ground under the player.
nw::Routine Ghost::Routine2() {
  routineState = State::Chasing;
  nw::Log::Info("Vesper:Chase");
  StopBehaviour(CoRoutine1);
  StopBehaviour(CoRoutine3);
  StopBehaviour(CoRoutine5);
  co_await nw::Wait(0.2);

  StopLoop(walkSrc);
  PlayLoop(runSrc);
  PlayLoop(noiseSrc);
  // The sighting sound and the camera's tension come once an episode, until a Reset.
  if (!newChase) {
    newChase = true;
    PlayVoice(Pick({&ViewSnd1, &ViewSnd2, &ViewSnd3}));
    if (player) player->StartCamFX();
  }
  SetAnimSpeed(runSpeed);
  // The first target always goes out: the player may stand right above the world origin, as he
  // does where he wakes in the first house.
  std::optional<nw::Vec3> last;
  while (true) {
    CheckDoor();
    const nw::Vec3 target = GetGroundPosition(playrPosition);
    if (target != last) {
      last = target;
      Move(target);
    }
    co_await nw::NextFrame();
  }
}

// Attack: the catch, a laugh, and free again 5.1 s later.
nw::Routine Ghost::Routine3() {
  const State previous = routineState;
  routineState = State::Attacking;
  if (previous == State::Attacking) {
    co_await nw::NextFrame();
    co_return;
  }
  nw::Log::Info("Vesper:Attack");
  StopBehaviour(CoRoutine1);
  StopBehaviour(CoRoutine2);
  StopBehaviour(CoRoutine5);
  StopBehaviour(ResetRoutine);
  if (agent) agent->ResetPath();
  StandAtCatchDistance();
  TurnTowards(playrPosition);
  if (player) player->GetHitVesper(transform().position());
  StopLoop(walkSrc);
  StopLoop(runSrc);
  PlayVoice(attackSnd);
  SetAnimSpeed(origSpeed);
  CrossFade(kAttacks[engine().random().Index(3)], 0.15f);
  co_await nw::Wait(2.1);
  PlayVoice(Pick({&attackLaugh1, &attackLaugh2, &attackLaugh3, &attackLaugh4}));
  co_await nw::Wait(3.0);
  ResetRoutine = StartRoutine(Reset());
  co_await nw::NextFrame();
}

nw::Routine Ghost::Reset() {
  if (!R5Wait) ResetFollowPosition();
  newChase = false;
  StopBehaviour(StopFXRoutine);
  StopFXRoutine = StartRoutine(StopFX());
  if (routineState == State::Attacking) routineState = State::Free;
  co_await nw::NextFrame();
}

nw::Routine Ghost::StopFX() {
  if (player) player->StopCamFX();
  StopLoop(noiseSrc);
  co_await nw::NextFrame();
}

void Ghost::End() {
  if (end) return;
  alive = false;
  end = true;
  PlayVoice(EndSnd);
}

void Ghost::Stop() {
  StopAllRoutines();
  // Their closing routines are gone with the rest: unlisted, the doors can be opened again.
  doorsWaitingForCloseList.clear();
}
