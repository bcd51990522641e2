#include "game/interaction/objDoor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(objDoor)

namespace {
// Normalised linear blend of two rotations along the shorter way round.
nw::Quat Nlerp(const nw::Quat& a, nw::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  t = nw::math::Clamp01(t);
  return glm::normalize(a * (1 - t) + b * t);
}
// Degrees between two rotations, precise down to the arrival tolerance (an arc cosine of the
// quaternions' dot product cannot tell 0.03 degrees from none in single precision).
float AngleDegrees(const nw::Quat& a, const nw::Quat& b) {
  const nw::Quat d = glm::inverse(a) * b;
  return 2.0f * std::atan2(glm::length(nw::Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * nw::math::kRad2Deg;
}
constexpr float kArrivedDegrees = 0.03f;
// Half the player's width and a little air, for the leaf's sweep.
constexpr float kPlayerClearance = 0.4f;
// Direction of a horizontal vector as a yaw in degrees (0 along +Z, 90 along +X).
float Yaw(nw::Vec3 v) { return std::atan2(v.x, v.z) * nw::math::kRad2Deg; }
}  // namespace

void objDoor::Describe(nw::TypeBuilder<objDoor>& t) {
  t.Summary("A hinged door; its object is the hinge, its +X runs along the opening, it swings away from whoever opens it.");
  t.Field("rotationOrientation", &objDoor::rotationOrientation)
      .Field("doorOpenAngle", &objDoor::doorOpenAngle)
      .Field("doorOpenAngle2", &objDoor::doorOpenAngle2)
      .Field("doorClosedAngle", &objDoor::doorClosedAngle)
      .Field("speed", &objDoor::speed)
      .Field("doorOpenSound", &objDoor::doorOpenSound)
      .Field("doorOpenSound2", &objDoor::doorOpenSound2)
      .Field("doorCloseSound", &objDoor::doorCloseSound)
      .Field("doorCloseSound2", &objDoor::doorCloseSound2)
      .Field("audSource", &objDoor::audSource)
      .Field("doorOpen", &objDoor::doorOpen)
      .Field("doorOpen2", &objDoor::doorOpen2)
      .Field("doorClosed", &objDoor::doorClosed)
      .Field("doorStatus", &objDoor::doorStatus)
      .Field("moving", &objDoor::moving)
      .Field("_GoPlayer", &objDoor::goPlayer)
      .Field("direct", &objDoor::direct)
      .Field("invertDoorOpen", &objDoor::invertDoorOpen)
      .Field("autoClose", &objDoor::autoClose)
      .Field("_OnlyOneWay", &objDoor::onlyOneWay)
      .Field("_CloseDoorDistance", &objDoor::closeDoorDistance)
      .Field("PlayerCollision", &objDoor::PlayerCollision)
      .Field("_modYDirection", &objDoor::modYDirection)
      .Field("_EnemyCanOpen", &objDoor::enemyCanOpen)
      .Op("Action", &objDoor::Action)
      .Op("OpenDoorManual", &objDoor::OpenDoorManual)
      .Op("Action2", &objDoor::Action2)
      .Op("LockDoor", &objDoor::LockDoor)
      .Op("UnlockDoor", &objDoor::UnlockDoor);
}

void objDoor::Awake() {
  // Which way the door faces decides, per opening, which side is "in front".
  const nw::Vec3 f = nw::math::AngleAxis(modYDirection, nw::math::kUp) * transform().forward();
  if (std::fabs(f.x) > std::fabs(f.z)) direct = f.x < 0 ? Facing::MinusX : Facing::PlusX;
  else direct = f.z > 0 ? Facing::PlusZ : Facing::MinusZ;

  // Models authored with Z up turn about their own Z; the base angle must come from that same
  // angle, or the "closed" pose would not be the authored one.
  const nw::Vec3 e = transform().localEulerAngles();
  const float authored = rotationOrientation == RotOrient::ZAxisUp ? e.z : e.y;
  const float b = nw::math::RoundHalfEven(authored);
  doorOpenAngle = invertDoorOpen ? b - 90 : b + 90;
  const float other = invertDoorOpen ? b + 90 : b - 90;
  doorOpenAngle2 = onlyOneWay ? doorOpenAngle : other;
  doorClosedAngle = b;

  if (!audSource) audSource = GetComponent<nw::AudioSource>();
  if (!audSource) audSource = gameObject().AddComponent<nw::AudioSource>();
  if (audSource) audSource->SetPlayOnAwake(false);
  Player();

  auto pose = [&](float a) {
    return rotationOrientation == RotOrient::ZAxisUp ? nw::math::Euler(e.x, e.y, a)
                                                     : nw::math::Euler(e.x, a, e.z);
  };
  doorOpen = pose(doorOpenAngle);
  doorOpen2 = pose(doorOpenAngle2);
  doorClosed = pose(doorClosedAngle);
}

bool objDoor::PlayerInTheWay(const nw::Quat& target) {
  if (!PlayerCollision) return false;
  nw::GameObject* player = Player();
  nw::Transform& hinge = transform();
  // The leaf is the door's first child; its centre lies halfway along it. Without one (or for a
  // model turning about its own Z) anyone in the volume is in the way.
  if (!player || hinge.childCount() == 0 || rotationOrientation != RotOrient::YAxisUp) return true;
  nw::Vec3 leaf = hinge.GetChild(0)->localPosition() * hinge.lossyScale();
  leaf.y = 0;
  const float reach = 2.0f * glm::length(leaf) + kPlayerClearance;
  nw::Vec3 p = player->transform().position() - hinge.position();
  p.y = 0;
  const float distance = glm::length(p);
  if (distance > reach) return false;
  if (distance < kPlayerClearance) return true;
  // The leaf sweeps from where it stands to `target`: the player blocks it only ahead of the
  // leaf inside that sector, widened at its far end by the player's width. Someone beside the
  // door on the other side, behind the hinge or following the leaf never stalls it.
  const nw::Quat parent = hinge.parent() ? hinge.parent()->rotation() : nw::Quat(1, 0, 0, 0);
  const float from = Yaw(hinge.rotation() * leaf);
  const float sweep = nw::math::DeltaAngle(from, Yaw(parent * target * leaf));
  const float at = nw::math::DeltaAngle(from, Yaw(p));
  const float margin = std::asin(std::min(1.0f, kPlayerClearance / distance)) * nw::math::kRad2Deg;
  return sweep >= 0 ? at >= 0 && at <= sweep + margin : at <= 0 && at >= sweep - margin;
}

nw::GameObject* objDoor::Player() {
  if (!goPlayer) goPlayer = scene().FindWithTag("Playr");
  return goPlayer.get();
}

void objDoor::StopRoutines() {
  StopRoutine(moveRoutine);
  StopRoutine(closeDoorAutoRoutine);
}

void objDoor::Action(nw::Vec3 fromPosition, bool closeAutomatically, bool invert) {
  const nw::Vec3 d = fromPosition - transform().position();
  autoClose = closeAutomatically;
  const nw::Quat& primary = invert ? doorOpen2 : doorOpen;
  const nw::Quat& secondary = invert ? doorOpen : doorOpen2;

  if (doorStatus != DoorStatus::Closed) {
    // A walk-in opening never closes a door, and a door never closes on the player.
    if (closeAutomatically || PlayerCollision) return;
    StopRoutines();
    PlayCloseAudio();
    doorStatus = DoorStatus::Closed;
    moveRoutine = StartRoutine(moveDoor(doorClosed, speed, false));
    return;
  }

  StopRoutines();
  PlayOpenAudio();
  bool front = false;
  switch (direct) {
    case Facing::PlusZ: front = d.z > 0; break;
    case Facing::MinusZ: front = d.z < 0; break;
    case Facing::MinusX: front = d.x < 0; break;
    case Facing::PlusX: front = d.x > 0; break;
    case Facing::Unknown: break;
  }
  doorStatus = front ? DoorStatus::OpenPrimary : DoorStatus::OpenSecondary;
  moveRoutine = StartRoutine(moveDoor(front ? primary : secondary, speed, closeAutomatically));
}

void objDoor::OpenDoorManual() {
  StopRoutines();
  doorStatus = DoorStatus::OpenPrimary;
  moveRoutine = StartRoutine(moveDoor(doorOpen, speed, false));
  PlayOpenAudio();
}

void objDoor::Action2() {
  StopRoutines();
  doorStatus = DoorStatus::Closed;
  moveRoutine = StartRoutine(moveDoor(doorClosed, speed, autoClose));
  PlayCloseAudio();
}

nw::Routine objDoor::moveDoor(nw::Quat target, float newSpeed, bool closeAuto) {
  nw::Animation* handle = GetComponentInChildren<nw::Animation>();
  if (handle && handle->clip() && !moving) {
    handle->Play();
    co_await nw::Wait(0.4);
  }
  moving = true;
  const bool toOpen = target == doorOpen || target == doorOpen2;
  if (closeAuto && toOpen) closeDoorAutoRoutine = StartRoutine(closeDoorAuto());

  nw::Transform& hinge = transform();
  while (AngleDegrees(hinge.localRotation(), target) > kArrivedDegrees) {
    // The leaf swings up to the player in its way and waits there until the player steps aside.
    const float t = static_cast<float>(engine().time().deltaTime) * newSpeed;
    const nw::Quat next = Nlerp(hinge.localRotation(), target, t);
    if (!PlayerInTheWay(next)) hinge.SetLocalRotation(next);
    co_await nw::NextFrame();
  }
  hinge.SetLocalRotation(target);
  moving = false;
  co_await nw::NextFrame();
}

nw::Routine objDoor::closeDoorAuto() {
  for (;;) {
    bool closeDoor = false;
    co_await nw::Wait(0.1);
    if (nw::GameObject* player = Player()) {
      // Height does not count: a player on the stairs below is still "at the door".
      nw::Vec3 p = player->transform().position();
      const nw::Vec3 here = transform().position();
      p.y = here.y;
      if (glm::distance(here, p) > closeDoorDistance) closeDoor = true;
    }
    co_await nw::NextFrame();
    if (closeDoor) {
      Action2();
      co_await nw::NextFrame();
      co_return;
    }
  }
}

void objDoor::OnTriggerEnter(nw::Collider& other) {
  if (!other.gameObject().CompareTag("Playr")) return;
  nw::Log::Info("PlayerEnter");
  PlayerCollision = true;
}

void objDoor::OnTriggerExit(nw::Collider& other) {
  if (!other.gameObject().CompareTag("Playr")) return;
  nw::Log::Info("PlayerExit");
  PlayerCollision = false;
}

void objDoor::PlayOpenAudio() {
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorOpenSound : doorOpenSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDoor::PlayCloseAudio() {
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorCloseSound : doorCloseSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDoor::SetInteractableLocked(bool locked) {
  if (auto* lock = GetComponent<Interactable>()) lock->SetLocked(locked);
}

void objDoor::LockDoor() { SetInteractableLocked(true); }
void objDoor::UnlockDoor() { SetInteractableLocked(false); }
