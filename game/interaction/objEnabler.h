#pragma once
// An object that is used up and switches another on (a fuse that, taken from the floor, brings
// the light back; a note that reveals the next one). The object to switch on is named in the
// scene and may wait switched off anywhere in the level.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

namespace nw {
class AudioSource;
class Collider;
class Renderer;
}  // namespace nw

class objEnabler : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objEnabler)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Enabler; }
  void OnUse(const UseContext&) override { Action(); }
  static void Describe(nw::TypeBuilder<objEnabler>& t);
  void Start() override;
  void Action();

  std::shared_ptr<const nw::AudioClip> pickupSound;
  std::string gameobjectName;

 private:
  nw::Routine RemoveWhenQuiet();
  nw::Ref<nw::AudioSource> audSource_;
  nw::Ref<nw::GameObject> goToEnable_;
  nw::Ref<nw::Renderer> myRen_;
  nw::Ref<nw::Collider> myCol_;
};
