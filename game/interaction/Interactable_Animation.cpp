/*
 * Shows a use or a refusal by playing clips by name on one clip player, which Awake finds or adds
 * on animationObject, or on its own object when that is unset. Action and Locked both go through
 * PlayOrStop and rely on Awake having registered the clips.
 */
#include "game/interaction/Interactable_Animation.h"

#include "engine/anim/Animation.h"

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Interactable_Animation)

void Interactable_Animation::Describe(nw::TypeBuilder<Interactable_Animation>& t) {
  t.Summary(
      "Named animation clips that show an interactable's use and its refused use (a handle that rattles), played "
      "on a simple clip player.");
  t.Field("_AnimationObject", &Interactable_Animation::animationObject)
      .Field("_AnimationIdle", &Interactable_Animation::animationIdle)
      .Field("_AnimationAction", &Interactable_Animation::animationAction)
      .Field("_AnimationLocked", &Interactable_Animation::animationLocked)
      .Op("Action", &Interactable_Animation::Action)
      .Op("Locked", &Interactable_Animation::Locked);
}

void Interactable_Animation::Awake() {
  nw::GameObject& target = animationObject ? *animationObject : gameObject();
  animation = target.GetComponent<nw::Animation>();
  if (!animation) animation = target.AddComponent<nw::Animation>();
  // Clips are played by name later, so each one that is set is registered under its own name
  // before the idle clip starts.
  for (const auto& clip : {animationIdle, animationAction, animationLocked})
    if (clip) animation->AddClip(clip, clip->name);
  if (animationIdle) animation->Play(animationIdle->name);
}

void Interactable_Animation::PlayOrStop(const std::shared_ptr<const nw::AnimationClip>& clip) {
  if (!animation) return;
  // With no clip set the player is stopped, so a running idle clip ends too.
  if (clip)
    animation->Play(clip->name);
  else
    animation->Stop();
}

void Interactable_Animation::Action() { PlayOrStop(animationAction); }
void Interactable_Animation::Locked() { PlayOrStop(animationLocked); }
