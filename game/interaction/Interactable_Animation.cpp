#include "game/interaction/Interactable_Animation.h"

#include "engine/anim/Animation.h"

NW_REGISTER_COMPONENT(Interactable_Animation)

void Interactable_Animation::Describe(nw::TypeBuilder<Interactable_Animation>& t) {
  t.Field("_AnimationObject", &Interactable_Animation::_AnimationObject)
      .Field("_AnimationIdle", &Interactable_Animation::_AnimationIdle)
      .Field("_AnimationAction", &Interactable_Animation::_AnimationAction)
      .Field("_AnimationLocked", &Interactable_Animation::_AnimationLocked)
      .Op("Action", &Interactable_Animation::Action)
      .Op("Locked", &Interactable_Animation::Locked);
}

void Interactable_Animation::Awake() {
  nw::GameObject& target = _AnimationObject ? *_AnimationObject : gameObject();
  _Animation = target.GetComponent<nw::Animation>();
  if (!_Animation) _Animation = target.AddComponent<nw::Animation>();
  for (const auto& clip : {_AnimationIdle, _AnimationAction, _AnimationLocked})
    if (clip) _Animation->AddClip(clip, clip->name);
  if (_AnimationIdle) _Animation->Play(_AnimationIdle->name);
}

void Interactable_Animation::PlayOrStop(const std::shared_ptr<const nw::AnimationClip>& clip) {
  if (!_Animation) return;
  if (clip)
    _Animation->Play(clip->name);
  else
    _Animation->Stop();
}

void Interactable_Animation::Action() { PlayOrStop(_AnimationAction); }
void Interactable_Animation::Locked() { PlayOrStop(_AnimationLocked); }
