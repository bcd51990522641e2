#pragma once
// Named animation clips that show an interactable's use and its refused use (a handle that
// rattles), played on a simple clip player.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace nw {
class Animation;
}

class Interactable_Animation : public nw::Component {
  NW_COMPONENT(Interactable_Animation)
 public:
  static void Describe(nw::TypeBuilder<Interactable_Animation>& t);
  void Awake() override;

  void Action();
  void Locked();

  nw::Ref<nw::GameObject> animationObject;
  std::shared_ptr<const nw::AnimationClip> animationIdle, animationAction, animationLocked;
  nw::Ref<nw::Animation> animation;

 private:
  void PlayOrStop(const std::shared_ptr<const nw::AnimationClip>& clip);
};
