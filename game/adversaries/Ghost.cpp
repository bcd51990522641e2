// The ghost's senses, her difficulty, her markers and her way about the house. The behaviours
// are in GhostRoutines.cpp, the doors in GhostDoors.cpp.
#include "game/adversaries/Ghost.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(Ghost)

namespace {
constexpr nw::Vec3 kNoDestination{0.0f};
// A player behind or beside her is noticed only this close (first ray's hit distance).
constexpr float kSenseBehind = 2.0f;
// How far her feet stand from the player's during a catch: her reach, never so near that his view
// ends up inside her.
constexpr float kCatchDistance = 1.0f;
// Markers within this height of the player's feet are on the player's floor.
constexpr float kFloorBand = 2.1f;

nw::AudioSource* SourceOfChild(nw::GameObject& g, const char* name) {
  nw::Transform* t = g.transform().Find(name);
  return t ? t->gameObject().GetComponent<nw::AudioSource>() : nullptr;
}
}  // namespace

void Ghost::Describe(nw::TypeBuilder<Ghost>& t) {
  t.Summary("The ghost that hunts the house.");
  t.Field("_TestMode", &Ghost::testMode)
      .Means("keeps her from hunting: for tests of the level")
      .Field("ViewSnd1", &Ghost::ViewSnd1)
      .Field("ViewSnd2", &Ghost::ViewSnd2)
      .Field("ViewSnd3", &Ghost::ViewSnd3)
      .Field("EndSnd", &Ghost::EndSnd)
      .Field("attackSnd", &Ghost::attackSnd)
      .Field("attackLaugh1", &Ghost::attackLaugh1)
      .Field("attackLaugh2", &Ghost::attackLaugh2)
      .Field("attackLaugh3", &Ghost::attackLaugh3)
      .Field("attackLaugh4", &Ghost::attackLaugh4)
      .Field("annoyedSnd1", &Ghost::annoyedSnd1)
      .Field("annoyedSnd2", &Ghost::annoyedSnd2)
      .Field("annoyedSnd3", &Ghost::annoyedSnd3)
      .Field("hearPlayer1", &Ghost::hearPlayer1)
      .Field("hearPlayer2", &Ghost::hearPlayer2)
      .Field("hearPlayer3", &Ghost::hearPlayer3)
      .Field("end", &Ghost::end)
      .Field("rayDistance", &Ghost::rayDistance)
      .Means("metres she sees at the difficulty chosen (set from the difficulty at start)").Range(0, 1000)
      .Field("useRayDistance", &Ghost::useRayDistance)
      .Field("origSpeed", &Ghost::origSpeed)
      .Field("rayvesper", &Ghost::rayvesper)
      .Field("alive", &Ghost::alive)
      .Field("followPos", &Ghost::followPos)
      .Field("attackDistance", &Ghost::attackDistance)
      .Means("metres from the player at which she attacks").Range(0, 100)
      .Field("routineState", &Ghost::routineState)
      .Means("0 free, 1 walking, 2 chasing, 3 attacking").Range(0, 3)
      .Field("_SrcFollowPositions", &Ghost::srcFollowPositions)
      .Field("_UseFollowPositions", &Ghost::useFollowPositions)
      .Field("_lastSpawnPosition", &Ghost::lastSpawnPosition)
      .Field("_walkSpeed", &Ghost::walkSpeed)
      .Field("_runSpeed", &Ghost::runSpeed)
      .Field("_playrPosition", &Ghost::playrPosition)
      .Field("_lastChasePosition", &Ghost::lastChasePosition)
      .Field("R5Wait", &Ghost::R5Wait)
      .Field("_height", &Ghost::height)
      .Field("_NewChase", &Ghost::newChase)
      .Field("ChaseStoppingDistance", &Ghost::ChaseStoppingDistance)
      .Means("metres short of the player at which her chase stops").Range(0, 100)
      .Op("InitGhost", &Ghost::InitGhost)
      .Op("UpdateMode", &Ghost::UpdateMode)
      .Op("DestinationReachable", &Ghost::DestinationReachable)
      .Op("ResetPosition", &Ghost::ResetPosition)
      .Op("GetResetPosition", &Ghost::GetResetPosition)
      .Op("ResetFollowPosition", &Ghost::ResetFollowPosition)
      .Op("CalcUsePositions", &Ghost::CalcUsePositions)
      .Op("GetFollowPositions", &Ghost::GetFollowPositions)
      .Op("End", &Ghost::End)
      .Op("Stop", &Ghost::Stop)
      .Op("IsGhostAlive", &Ghost::IsGhostAlive)
      .Op("GhostMode", &Ghost::GhostMode)
      .Op("EasyMode", &Ghost::EasyMode)
      .Op("NormalMode", &Ghost::NormalMode)
      .Op("HardMode", &Ghost::HardMode)
      .Op("TerrorMode", &Ghost::TerrorMode);
}

// Set up at creation rather than at start: the stage runner may start the hunt from its own
// start, before this component's.
void Ghost::Awake() {
  if (testMode) attackDistance = 0;
  playr = scene().FindWithTag("Playr");
  player = playr ? playr->GetComponent<Player>() : nullptr;
  ren.clear();
  for (nw::Renderer* r : gameObject().GetComponentsInChildren<nw::Renderer>(true)) ren.emplace_back(r);
  myAudSrc = GetComponent<nw::AudioSource>();
  myAnim = GetComponent<nw::Animator>();
  agent = GetComponent<nw::NavMeshAgent>();
  col = gameObject().GetComponentInChildren<nw::CapsuleCollider>(true);
  height = agent ? agent->height * transform().localScale().y : 0.0f;
  origSpeed = myAnim ? myAnim->speed() : 1.0f;
  walkSrc = SourceOfChild(gameObject(), "Walk");
  runSrc = SourceOfChild(gameObject(), "Run");
  noiseSrc = SourceOfChild(gameObject(), "Noise");
  if (walkSrc) origWalkPitch = walkSrc->pitch();
  if (runSrc) origRunPitch = runSrc->pitch();
  layerMask = nw::layers::GetMask({"Default", "Player", "NoBake"});
  srcFollowPositions.clear();
  ShowFigure(false);
}

// ---- Sight and dispatch --------------------------------------------------------------------

void Ghost::Update() {
  // She looks for the player kLooksPerSecond times a second of game time, whatever the frame
  // rate, so that a glimpse of him round a corner is as likely at 30 fps as at 144; a chase
  // runs to where she saw him last. Between looks she keeps at what she is doing.
  const double now = engine().time().time;
  const bool looks = now >= nextLook_;
  float distance = 0;
  if (looks) {
    nextLook_ = (std::floor(now * kLooksPerSecond + 1e-6) + 1) / kLooksPerSecond - 1e-9;
    if (player) playrPosition = player->transform().position();
    const nw::Vec3 p = playrPosition;
    const nw::Vec3 g = transform().position();
    const nw::Vec3 eye1(g.x, g.y + height * 0.5f + 0.2f, g.z);
    const nw::Vec3 eye2(g.x, g.y + height * 0.5f + 0.4f, g.z);
    const nw::Vec3 toPlayer1 = p - eye1;
    const nw::Vec3 toPlayer2 = p - eye2;
    distance = glm::length(toPlayer1);
    rayvesper = SeesPlayer(eye1, eye2, toPlayer1, toPlayer2);
  }

  if (!alive || routineState == State::Attacking) return;
  if (rayvesper) {
    if (!looks) return;
    if (distance > attackDistance) {
      if (routineState != State::Chasing) CoRoutine2 = StartRoutine(Routine2());
    } else {
      CoRoutine3 = StartRoutine(Routine3());
    }
    return;
  }
  if (routineState != State::Walking) StartWalk();
}

bool Ghost::SeesPlayer(nw::Vec3 eye1, nw::Vec3 eye2, nw::Vec3 toPlayer1, nw::Vec3 toPlayer2) {
  hit1 = {};
  hit2 = {};
  auto* physics = nw::PhysicsWorld::Of(engine());
  // Blind in the GHOST difficulty; a player standing in her eyes has no direction to look in.
  if (!physics || useRayDistance <= 0 || glm::length(toPlayer1) <= 0 || glm::length(toPlayer2) <= 0)
    return false;
  if (!physics->Raycast(eye1, glm::normalize(toPlayer1), hit1, useRayDistance, layerMask)) return false;
  if (!physics->Raycast(eye2, glm::normalize(toPlayer2), hit2, useRayDistance, layerMask)) return false;
  if (!hit1.gameObject->CompareTag("Playr") || !hit2.gameObject->CompareTag("Playr")) return false;
  const bool inFront = glm::dot(toPlayer1, transform().forward()) > 0;
  return inFront || hit1.distance <= kSenseBehind;
}

void Ghost::StartWalk() { CoRoutine1 = StartRoutine(Routine1()); }

// Her pace comes from the animation: what it moved her this frame is what the agent walks.
void Ghost::OnAnimatorMove() {
  const double dt = engine().time().deltaTime;
  if (!alive || !agent || !myAnim || dt <= 0) return;
  // The catch is played where she stands: its lunge must not carry her into the player.
  const bool catching = routineState == State::Attacking;
  agent->SetVelocity(catching ? nw::Vec3(0.0f) : myAnim->deltaPosition() / static_cast<float>(dt));
}

// ---- Difficulty ----------------------------------------------------------------------------

void Ghost::SetPace(bool bodyOn, float range, float speedChange) {
  if (col) col->SetEnabled(bodyOn);
  useRayDistance = range;
  walkSpeed = runSpeed = origSpeed + speedChange;
  if (walkSrc) walkSrc->SetPitch(origWalkPitch + speedChange);
  if (runSrc) runSrc->SetPitch(origRunPitch + speedChange);
}

void Ghost::GhostMode() { SetPace(false, 0, -0.2f); }
void Ghost::EasyMode() { SetPace(true, rayDistance * 0.5f, -0.2f); }
void Ghost::NormalMode() { SetPace(true, rayDistance, 0); }
void Ghost::HardMode() { SetPace(true, rayDistance + 1.5f, 0.2f); }
void Ghost::TerrorMode() { SetPace(true, rayDistance + 3, 0.5f); }

bool Ghost::ApplyMode(Difficulty mode) {
  switch (mode) {
    case Difficulty::Ghost: GhostMode(); return true;
    case Difficulty::Easy: EasyMode(); return true;
    case Difficulty::Medium: NormalMode(); return true;
    case Difficulty::Hard: HardMode(); return true;
    case Difficulty::Horror: TerrorMode(); return true;
  }
  return false;  // a number from a file that names no difficulty
}

void Ghost::UpdateMode(Difficulty mode) { ApplyMode(mode); }

// ---- The hunt begins -----------------------------------------------------------------------

void Ghost::InitGhost(Difficulty mode) {
  nw::Log::Info("Init Ghost");
  alive = true;
  ApplyMode(mode);
  CalcUsePositions();
  const int n = static_cast<int>(useFollowPositions.size());
  if (n >= 2) {
    auto& random = engine().random();
    const int target = random.Index(n);
    // Any other position, each with the same chance: the spawn point is never the first target.
    int spawn = random.Index(n - 1);
    if (spawn >= target) ++spawn;
    followPos = useFollowPositions[target];
    Warp(useFollowPositions[spawn]);
  } else {
    // Too few markers to keep spawn point and target apart: she appears where she stands and
    // heads for the one marker there is, if any.
    followPos = n == 1 ? useFollowPositions[0] : transform().position();
  }
  ShowFigure(true);
}

void Ghost::ShowFigure(bool visible) {
  for (auto& r : ren)
    if (r) r->SetEnabled(visible);
}

void Ghost::Warp(nw::Vec3 p) {
  if (!agent || !agent->Warp(p)) transform().SetPosition(p);
}

// ---- Markers and the player's floor --------------------------------------------------------

void Ghost::GetFollowPositions() {
  srcFollowPositions.clear();
  for (nw::GameObject* marker : scene().FindGameObjectsWithTag("GhostPositions"))
    srcFollowPositions.push_back(marker->transform().position());
}

void Ghost::CalcUsePositions() {
  GetFollowPositions();
  // The player's floor as it is now, not as she last saw him.
  const float h = (player ? player->transform().position() : playrPosition).y - 0.8f;
  std::vector<nw::Vec3> candidates = srcFollowPositions;
  std::vector<nw::Vec3> onFloor;
  for (size_t round = 0; round < srcFollowPositions.size() && !candidates.empty(); ++round) {
    size_t nearest = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
      if (std::fabs(candidates[i].y - h) < std::fabs(candidates[nearest].y - h)) nearest = i;
    if (std::fabs(candidates[nearest].y - h) >= kFloorBand) break;  // the rest are farther still
    onFloor.push_back(candidates[nearest]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(nearest));
  }
  if (onFloor.size() <= 1) {
    nw::Log::Info("Cant Calculate FollowPositions / Choose Alternatives");
    for (const nw::Vec3& c : candidates)
      if (DestinationReachable(c)) onFloor.push_back(c);
  }
  useFollowPositions = std::move(onFloor);
}

void Ghost::ResetFollowPosition() {
  const nw::Vec3 current = followPos;
  std::vector<nw::Vec3> others;
  for (const nw::Vec3& p : useFollowPositions)
    if (p != current) others.push_back(p);
  if (others.size() < 2) {
    others.push_back(current);
    CalcUsePositions();
    followPos = others.front();
    return;
  }
  followPos = others[static_cast<size_t>(engine().random().Index(static_cast<int>(others.size())))];
}

nw::Vec3 Ghost::GetResetPosition() {
  const nw::Vec3 playerAt = player ? player->transform().position() : playrPosition;
  nw::Vec3 r = transform().position();
  for (const nw::Vec3& p : useFollowPositions) {
    if (p == lastSpawnPosition) continue;
    if (glm::distance(p, playerAt) > glm::distance(r, playerAt)) r = p;
  }
  return r;
}

void Ghost::ResetPosition() {
  const nw::Vec3 r = GetResetPosition();
  Warp(r);
  lastSpawnPosition = r;
}

// ---- Finding the way -----------------------------------------------------------------------

nw::Vec3 Ghost::GetGroundPosition(nw::Vec3 position) {
  nw::RaycastHit hit;
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (physics && physics->Raycast(position, {0, -1, 0}, hit, 1.0f, nw::layers::kDefaultRaycastLayers))
    return hit.point;
  return position;
}

nw::Vec3 Ghost::CalcDestination(nw::Vec3 position) {
  auto* nav = nw::NavigationSystem::Of(engine());
  const std::optional<nw::Vec3> onMesh = nav ? nav->SamplePosition(position, 1.0f) : std::nullopt;
  if (!onMesh) {
    if (!pathLost_) nw::Log::Info("Cant Calculate Path");
    pathLost_ = true;
    return kNoDestination;
  }
  pathLost_ = false;
  const nw::NavPath path =
      agent ? agent->CalculatePath(*onMesh) : nav->CalculatePath(transform().position(), *onMesh);
  return path.status == nw::NavPathStatus::Complete ? *onMesh : kNoDestination;
}

bool Ghost::DestinationReachable(nw::Vec3 position) { return CalcDestination(position) != kNoDestination; }

bool Ghost::Move(nw::Vec3 position) {
  const nw::Vec3 d = CalcDestination(position);
  if (d != kNoDestination) {
    lastChasePosition = d;
    if (agent) {
      agent->SetDestination(d);
      agent->SetStopped(false);
    }
    CrossFade("run_forward", 0.08f);
    return true;
  }
  if (agent) {
    agent->SetDestination(GetGroundPosition(transform().position()));
    agent->SetStopped(true);
  }
  return false;
}

// ---- Hearing -------------------------------------------------------------------------------

void Ghost::SetFollowPosition(nw::Vec3 noise) {
  if (!alive) return;
  CalcUsePositions();
  const nw::Vec3 d = CalcDestination(GetGroundPosition(noise));
  if (d != kNoDestination) {
    StopBehaviour(CoRoutine1);
    StopBehaviour(CoRoutine2);
    StopBehaviour(CoRoutine3);
    StopBehaviour(CoRoutine5);
    StopBehaviour(ResetRoutine);
    R5Wait = false;
    lastChasePosition = d;
    // Reads as a lost chase, so the walk searches the place of the noise first.
    routineState = State::Chasing;
    StartWalk();
  }
  PlayVoice(Pick({&hearPlayer1, &hearPlayer2, &hearPlayer3}));
}

// ---- Small helpers -------------------------------------------------------------------------

void Ghost::StopBehaviour(nw::RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
}

void Ghost::CrossFade(const char* state, float normalizedTransition) {
  if (!myAnim) return;
  // Asked back into the state she is fading out of (a noise as she halts): the animator ignores a
  // request for its current state, so the fade is called off instead, or she would stand idle
  // with no root motion to carry her.
  if (myAnim->isInTransition() && myAnim->IsName(state)) {
    myAnim->Play(state);
    return;
  }
  myAnim->CrossFade(state, normalizedTransition);
}

void Ghost::SetAnimSpeed(float speed) {
  if (myAnim) myAnim->SetSpeed(speed);
}

// The loops keep running when asked again, so a chase regained does not restart its steps.
void Ghost::PlayLoop(const nw::Ref<nw::AudioSource>& source) {
  if (source && !source->isPlaying()) source->Play();
}

void Ghost::StopLoop(const nw::Ref<nw::AudioSource>& source) {
  if (source) source->Stop();
}

void Ghost::PlayVoice(const Clip& clip) {
  if (myAudSrc && clip) myAudSrc->PlayOneShot(clip);
}

const Ghost::Clip& Ghost::Pick(std::initializer_list<const Clip*> clips) {
  const int i = engine().random().Index(static_cast<int>(clips.size()));
  return **(clips.begin() + i);
}

void Ghost::StandAtCatchDistance() {
  nw::Vec3 away = transform().position() - playrPosition;
  away.y = 0;
  const float distance = glm::length(away);
  if (distance >= kCatchDistance) return;
  if (distance < 1e-4f) {
    away = player ? -player->transform().forward() : nw::math::kForward;
    away.y = 0;
  }
  const nw::Vec3 spot = transform().position() + glm::normalize(away) * (kCatchDistance - distance);
  // Where the floor ends (a wall behind her) she stays where she is.
  if (agent && agent->isActiveAndEnabled()) agent->Warp(spot);
}

void Ghost::TurnTowards(nw::Vec3 target) {
  nw::Vec3 flat = target - transform().position();
  flat.y = 0;
  if (glm::length(flat) > 1e-4f) transform().SetRotation(nw::math::LookRotation(flat));
}
