#pragma once
// The world-side half of every interaction: one on each object the player can focus and use. It
// carries the caption, the lock (an item the player must carry, a moment of the story, or both),
// the feedback for a refused and a successful use, the floating icon, and runs the behaviours
// standing on the same object in one fixed order (see InteractionBehaviour.h).
#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "game/interaction/InteractionBehaviour.h"
#include "game/interaction/ItemHolder.h"
#include "game/player/ActionIcon.h"

namespace nw {
class AudioSource;
class Collider;
class Renderer;
}  // namespace nw
class InteractionIcon;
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
  void GenerateIcon(bool startup);
  void DestroyIcon();
  void Destroy();
  nw::Vec3 GetCenter();
  void GetCollider();
  void GetRenderers();
  void FadeToAlpha(float aValue, float aTime);

  // The required item is carried (in the inventory or the hand), without presenting or using it.
  bool ItemCarried() const;
  bool StageReached() const;

  // Set in the scene.
  ActionIcon iconNumber = ActionIcon::Hand;
  nw::Vec3 iconPosition{0.0f};
  bool interactOnCollision = false;
  std::string caption;  // the scene object's name when empty
  std::string itemName;
  bool useUpItem = false;
  int stageNumber = 0;
  bool permanentUnlock = true;
  bool destroyAfter = false;
  nw::Ref<nw::GameObject> iconPrefab;
  nw::Ref<nw::Collider> collider;  // own, else the first child's, when not set
  nw::CallList actionEvent;

  // Locked by the scene, by a required item or stage, or by a door or an event.
  bool locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  bool dependsOnItem() const { return dependOnItem_; }
  bool dependsOnStage() const { return dependOnStage_; }
  bool used() const { return used_; }
  const std::string& unlockText() const { return unlockText_; }
  InteractionIcon* icon() const { return icon_.get(); }
  // Where the lock looks for its item: the player's inventory and hand, found at start (a test
  // may hand in holders of its own).
  void SetItemHolders(ItemHolder* inventory, ItemHolder* hand) {
    inventory_ = inventory;
    hand_ = hand;
  }

 private:
  // Tells the inspector why a use came to nothing (UseReports).
  void ReportRefusal(bool itemOk, bool stageOk);
  std::string unlockText_;
  bool locked_ = false;
  bool dependOnItem_ = false;
  bool dependOnStage_ = false;
  bool used_ = false;
  nw::Ref<nw::GameObject> intIcons_;
  nw::Ref<nw::AudioSource> audioSource_;
  nw::Ref<Management> management_;
  std::vector<nw::Ref<nw::Renderer>> renderers_;
  bool isFading_ = false;
  nw::Ref<ItemHolder> inventory_, hand_;
  bool avCollision_ = false;
  nw::Ref<InteractionIcon> icon_;
  std::vector<nw::Ref<Interactable_Audio>> interactableAudio_;
  std::vector<nw::Ref<Interactable_Animation>> interactableAnimation_;
  std::vector<nw::Ref<Interactable_UnlockRemove>> interactableUnlockRemove_;
  nw::Ref<nw::GameObject> player_;
  float handItemIconY_ = 0.3f;

  void RefusedUse();
  // Every behaviour on the object, kind by kind in the use order.
  void RunBehaviours(void (*hook)(InteractionBehaviour&, const UseContext&), const UseContext& use);
  void Unlock();
  nw::Routine RemoveRoutine();
  nw::Routine FadeRoutine(float aValue, float aTime);
  nw::Ref<nw::GameObject> iconObject_;
};
