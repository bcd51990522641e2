#pragma once
// The sounds of an interactable: its use, its lock opening and a refused use. A new sound cuts
// the one before.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace nw {
class AudioSource;
}

class Interactable_Audio : public nw::Component {
  NW_COMPONENT(Interactable_Audio)
 public:
  static void Describe(nw::TypeBuilder<Interactable_Audio>& t);
  void Start() override;

  void Action() { PlayOnce(_ActionClip); }
  void Unlocked() { PlayOnce(_UnlockClip); }
  void Locked() { PlayOnce(_LockedClip); }

  float _Volume = 1;
  std::shared_ptr<const nw::AudioClip> _ActionClip, _UnlockClip, _LockedClip;
  nw::Ref<nw::AudioSource> _AudioSource;

 private:
  void PlayOnce(const std::shared_ptr<const nw::AudioClip>& clip);
};
