#pragma once
// The world-side half of every interaction: one on each object the player can focus and use. It
// carries the caption, the lock (an item the player must carry, a moment of the story, or both),
// the feedback for a refused and a successful use, the floating icon, and runs the behaviours
// standing on the same object in one fixed order (see InteractionBehaviour.h).
#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"
#include "game/player/ActionIcon.h"

namespace nw {
class AudioSource;
class Collider;
class Renderer;
}  // namespace nw
class InteractionIcon;
class ItemHolder;
class Interactable_Animation;
class Interactable_Audio;
class Interactable_UnlockRemove;
class Management;

class Interactable : public nw::Component {
  NW_COMPONENT(Interactable)
 public:
  static void Describe(nw::TypeBuilder<Interactable>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;
  void OnDisable() override;
  void OnDestroy() override;

  void Action();
  void Interact();
  // Whether a behaviour of the kind stands on the object (a watchable object is not focused by
  // gaze and shows no icon then).
  static bool HasBehaviour(const nw::GameObject& object, BehaviourKind kind);
  void ReticleFocus();
  void ReticleDeFocus();
  void GenerateIcon(bool _startup);
  void DestroyIcon();
  void Destroy();
  nw::Vec3 GetCenter();
  void GetCollider();
  void GetRenderers();
  void FadeToAlpha(float aValue, float aTime);

  // The required item is carried (in the inventory or the hand), without presenting or using it.
  bool ItemCarried() const;
  bool StageReached() const;

  ActionIcon iconNumber = ActionIcon::Hand;
  nw::Vec3 iconPosition{0.0f};
  bool interactOnCollision = false;
  std::string caption;
  std::string unlockText;
  bool locked = false;
  bool dependOnItem = false;
  std::string itemName;
  bool useUpItem = false;
  bool dependOnStage = false;
  int stageNumber = 0;
  bool permanentUnlock = true;
  bool _used = false;
  bool destroyAfter = false;
  nw::Ref<nw::GameObject> iconPrefab;
  nw::Ref<nw::GameObject> intIcons;
  nw::Ref<nw::AudioSource> _audioSource;
  nw::Ref<Management> _management;
  std::vector<nw::Ref<nw::Renderer>> _renderers;
  bool _isFading = false;
  nw::Ref<ItemHolder> _inventory, _hand;
  nw::Ref<nw::Collider> collider;
  bool avCollision = false;
  nw::CallList actionEvent;
  nw::Ref<InteractionIcon> icon;
  std::vector<nw::Ref<Interactable_Audio>> interactableAudio;
  std::vector<nw::Ref<Interactable_Animation>> interactableAnimation;
  std::vector<nw::Ref<Interactable_UnlockRemove>> interactableUnlockRemove;
  nw::Ref<nw::GameObject> player;
  float handItemIconY = 0.3f;

 private:
  void RefusedUse();
  // Every behaviour on the object, kind by kind in the use order.
  void RunBehaviours(void (*hook)(InteractionBehaviour&, const UseContext&), const UseContext& use);
  void Unlock();
  nw::Routine RemoveRoutine();
  nw::Routine FadeRoutine(float aValue, float aTime);
  nw::Ref<nw::GameObject> iconObject_;
};
