#pragma once
// The sounds of an interactable: its use, its lock opening and a refused use. A new sound cuts
// the one before.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace nw {
class AudioSource;
}

class Interactable_Audio : public nw::Component {
  NW_COMPONENT(Interactable_Audio)
 public:
  static void Describe(nw::TypeBuilder<Interactable_Audio>& t);
  void Start() override;

  void Action() { PlayOnce(actionClip); }
  void Unlocked() { PlayOnce(unlockClip); }
  void Locked() { PlayOnce(lockedClip); }

  float volume = 1;
  std::shared_ptr<const nw::AudioClip> actionClip, unlockClip, lockedClip;
  nw::Ref<nw::AudioSource> audioSource;

 private:
  void PlayOnce(const std::shared_ptr<const nw::AudioClip>& clip);
};
