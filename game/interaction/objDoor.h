#pragma once
// A hinged door. The object's own transform is the hinge; it swings away from whoever opens it
// with an exponential ease, stops against a player standing in its trigger volume in the leaf's
// way (and never stalls for someone beside it or following it), and can close itself once the
// player has walked away. Its Interactable (same object) decides whether
// it may be used at all; the ghost, the enemies and door events call it directly.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class AudioSource;
struct AudioClip;
}  // namespace nw

class objDoor : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objDoor)
 public:
  // Scene files and dumps keep the numbers.
  enum class RotOrient { YAxisUp = 0, ZAxisUp = 1 };  // the axis the model turns about
  enum class DoorStatus { Closed = 0, OpenPrimary = 1, OpenSecondary = 2 };
  // The way the door faces, worked out at start (0 before).
  enum class Facing { Unknown = 0, PlusZ = 1, MinusZ = 2, MinusX = 3, PlusX = 4 };

  static void Describe(nw::TypeBuilder<objDoor>& t);
  // The door a ray hit belongs to: the nearest object at or above `hit` tagged "Interactable"
  // that carries a door. Null for anything else.
  static objDoor* Of(nw::GameObject* hit);

  BehaviourKind behaviourKind() const override { return BehaviourKind::Door; }
  // Swings away from the player; a walk-in door closes by itself.
  void OnUse(const UseContext& use) override { Action(use.playerPosition, use.interactOnCollision, false); }

  void Awake() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  // Toggles: opens a closed door away from `fromPosition`, closes an open one.
  void Action(nw::Vec3 fromPosition, bool closeAutomatically, bool invert);
  void OpenDoorManual();
  void Action2();
  void LockDoor();
  void UnlockDoor();

  RotOrient rotationOrientation = RotOrient::YAxisUp;
  float doorOpenAngle = 0;
  float doorOpenAngle2 = 0;
  float doorClosedAngle = 0;
  float speed = 7;
  std::shared_ptr<const nw::AudioClip> doorOpenSound, doorOpenSound2;
  std::shared_ptr<const nw::AudioClip> doorCloseSound, doorCloseSound2;
  nw::Ref<nw::AudioSource> audSource;
  nw::Quat doorOpen{1, 0, 0, 0};
  nw::Quat doorOpen2{1, 0, 0, 0};
  nw::Quat doorClosed{1, 0, 0, 0};
  DoorStatus doorStatus = DoorStatus::Closed;
  bool moving = false;
  nw::Ref<nw::GameObject> goPlayer;
  nw::RoutineHandle moveRoutine;
  nw::RoutineHandle closeDoorAutoRoutine;
  Facing direct = Facing::Unknown;
  bool invertDoorOpen = false;
  bool autoClose = false;
  bool onlyOneWay = false;
  float closeDoorDistance = 1.7f;
  bool PlayerCollision = false;
  float modYDirection = 0;
  bool enemyCanOpen = true;

 private:
  nw::Routine moveDoor(nw::Quat target, float newSpeed, bool closeAuto);
  nw::Routine closeDoorAuto();
  void StopRoutines();
  void PlayOpenAudio();
  void PlayCloseAudio();
  void SetInteractableLocked(bool locked);
  nw::GameObject* Player();
  // Whether the player stands where the leaf would sweep on its way from its pose to `target`.
  bool PlayerInTheWay(const nw::Quat& target);
};
