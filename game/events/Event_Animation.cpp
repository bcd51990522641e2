/*
 * Prepares a clip player once in Awake and plays the clip on it at each Action. With no object, or
 * no clip, Action does nothing.
 */
#include "game/events/Event_Animation.h"

#include "engine/anim/Animation.h"

NW_REGISTER_COMPONENT(Event_Animation)

void Event_Animation::Describe(nw::TypeBuilder<Event_Animation>& t) {
  t.Summary("Plays one clip on an object's simple clip player (a picture swinging, a chair rocking).");
  t.Field("_AnimationObject", &Event_Animation::animationObject)
      .Field("_AnimationClip", &Event_Animation::animationClip)
      .Field("_Animation", &Event_Animation::animation_)
      .Op("Action", &Event_Animation::Action);
}

void Event_Animation::Awake() {
  // Without an object to animate there is nothing to prepare (and nothing to play later).
  if (!animationObject) return;
  animation_ = animationObject->GetComponent<nw::Animation>();
  // An object without a player gets one, and the clip is added before Action asks for it by name.
  if (!animation_) animation_ = animationObject->AddComponent<nw::Animation>();
  if (animationClip) animation_->AddClip(animationClip);
}

void Event_Animation::Action() {
  if (animation_ && animationClip) animation_->Play(animationClip->name);
}
