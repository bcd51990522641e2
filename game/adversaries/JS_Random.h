#pragma once
// A hidden scare figure: when the player comes near, with its chance it appears playing one of
// its clips with a sound, hurts the player and takes the controls for 2 s, and makes a noise
// for the ghost (through a TriggerGhost on the same object).
#include <memory>

#include "engine/core/Component.h"

namespace nw {
class Animation;
class AudioSource;
class Renderer;
struct AudioClip;
}  // namespace nw
class Player;
class TriggerGhost;

class JS_Random : public nw::Component {
  NW_COMPONENT(JS_Random)
 public:
  static constexpr double kHitDelay = 0.15;
  static constexpr double kFrozen = 2.0;

  static void Describe(nw::TypeBuilder<JS_Random>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  void Scare();
  bool inRange() const { return inRange_; }

  float possibility = 0.2f;
  nw::Ref<nw::Renderer> figure;  // hidden until the scare
  // A figure of many parts: every renderer below this object is hidden until the scare too.
  nw::Ref<nw::GameObject> figureBody;
  nw::Ref<nw::Animation> anim;   // the figure's scare clips
  std::shared_ptr<const nw::AudioClip> audioClip;
  float volume = 0.5f;

 private:
  nw::Routine Damage();
  void ShowFigure(bool shown);

  bool inRange_ = false;
  nw::Ref<Player> player_;
  nw::Ref<TriggerGhost> triggerGhost_;
  nw::Ref<nw::AudioSource> audioSource_;
};
