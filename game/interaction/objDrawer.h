#pragma once
// A drawer: the object's first child is the moving part, slid out along the cabinet's front and
// back in with an ease. It stops where it is when it bumps into the player. Items dropped onto
// the moving part ride along with it (see objItemHands).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class AudioSource;
struct AudioClip;
}  // namespace nw

class objDrawer : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objDrawer)
 public:
  static void Describe(nw::TypeBuilder<objDrawer>& t);

  BehaviourKind behaviourKind() const override { return BehaviourKind::Drawer; }
  void OnUse(const UseContext&) override { Action(); }

  void Awake() override;
  void OnCollisionEnter(const nw::Collision& collision) override;
  void OnTriggerEnter(nw::Collider& other) override;

  void Action();
  void LockDrawer();
  void UnlockDrawer();

  bool state = false;
  float openDistance = 0.6f;
  float speed = 7;
  std::shared_ptr<const nw::AudioClip> doorOpenSound, doorOpenSound2;
  std::shared_ptr<const nw::AudioClip> doorCloseSound, doorCloseSound2;
  nw::Ref<nw::AudioSource> audSource;
  bool moving = false;
  nw::RoutineHandle moveRoutine;
  nw::Vec3 openPosition{0.0f};
  nw::Vec3 closedPosition{0.0f};
  nw::Ref<nw::GameObject> drawerModel;

 private:
  nw::Routine MoveDrawer(nw::Vec3 nextPosition);
  void BumpedInto(const nw::GameObject& other);
  void PlayOpenAudio();
  void PlayCloseAudio();
  void SetInteractableLocked(bool locked);
};
