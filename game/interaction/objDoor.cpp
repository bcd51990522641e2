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

objDoor* objDoor::Of(nw::GameObject* hit) {
  for (nw::GameObject* g = hit; g; g = g->parent())
    if (g->CompareTag("Interactable"))
      if (auto* door = g->GetComponent<objDoor>()) return door;
  return nullptr;
}

void objDoor::Describe(nw::TypeBuilder<objDoor>& t) {
  t.Summary(
      "A hinged door; its object is the hinge, its +X runs along the opening, it swings away from whoever opens "
      "it.");
  t.Field("rotationOrientation", &objDoor::rotationOrientation)
      .Means("the axis the leaf turns about: 0 its local Y (up), 1 its local Z (a model authored with Z up)").Range(0, 1)
      .Field("doorOpenAngle", &objDoor::doorOpenAngle)
      .Means("the first open angle (closed + 90, or - 90 with invertDoorOpen); worked out at start")
      .Field("doorOpenAngle2", &objDoor::doorOpenAngle2)
      .Means("the other open angle (the same one with _OnlyOneWay); worked out at start")
      .Field("doorClosedAngle", &objDoor::doorClosedAngle)
      .Means("the closed angle: the door's own yaw as placed; worked out at start")
      .Field("speed", &objDoor::speed)
      .Means("how fast it swings: the share of the way left covered per second (an exponential ease)").Range(0.01, 1000)
      .Field("doorOpenSound", &objDoor::doorOpenSound)
      .Means("one of the two opening sounds, picked at random")
      .Field("doorOpenSound2", &objDoor::doorOpenSound2)
      .Means("the other opening sound")
      .Field("doorCloseSound", &objDoor::doorCloseSound)
      .Means("one of the two closing sounds, picked at random")
      .Field("doorCloseSound2", &objDoor::doorCloseSound2)
      .Means("the other closing sound")
      .Field("audSource", &objDoor::audSource)
      .Means("the source the sounds play on; the door's own, added when missing")
      .Field("doorOpen", &objDoor::doorOpen)
      .Field("doorOpen2", &objDoor::doorOpen2)
      .Field("doorClosed", &objDoor::doorClosed)
      .Field("doorStatus", &objDoor::doorStatus)
      .Means("0 closed, 1 open to the first side, 2 open to the other; read by the ghost and the enemies").Range(0, 2)
      .Field("moving", &objDoor::moving)
      .Means("true while the leaf swings")
      .Field("_GoPlayer", &objDoor::goPlayer)
      .Means("the player (tag \"Playr\"), found at start")
      .Field("direct", &objDoor::direct)
      .Means("which way the door faces, worked out at start: 1 +Z, 2 -Z, 3 -X, 4 +X").Range(0, 4)
      .Field("invertDoorOpen", &objDoor::invertDoorOpen)
      .Means("swaps the two sides the door opens to")
      .Field("autoClose", &objDoor::autoClose)
      .Means("the last opening closes by itself once the player is _CloseDoorDistance away")
      .Field("_OnlyOneWay", &objDoor::onlyOneWay)
      .Means("opens to the same side whichever side it is opened from")
      .Field("_CloseDoorDistance", &objDoor::closeDoorDistance)
      .Means("metres the player walks away before a walk-in door closes by itself").Range(0, 100)
      .Field("PlayerCollision", &objDoor::PlayerCollision)
      .Means("true while the player stands in the door's trigger volume (it then never closes on them)")
      .Field("_modYDirection", &objDoor::modYDirection)
      .Means("degrees that turn the door's forward before its facing is worked out (models whose front is not +Z)").Range(-360, 360)
      .Field("_EnemyCanOpen", &objDoor::enemyCanOpen)
      .Means("whether the ghost and the enemies may open it")
      .Op("Action", &objDoor::Action)
      .Means("toggles: opens away from the position given, or closes; what a use does")
      .Op("OpenDoorManual", &objDoor::OpenDoorManual)
      .Means("opens to the first side, whoever stands where")
      .Op("Action2", &objDoor::Action2)
      .Means("closes")
      .Op("LockDoor", &objDoor::LockDoor)
      .Means("locks the Interactable on the same object")
      .Op("UnlockDoor", &objDoor::UnlockDoor)
      .Means("unlocks the Interactable on the same object");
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
