#pragma once
// Plays one clip once on the action's own audio source (added when there is none).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/events/EventAction.h"

namespace nw {
class AudioSource;
}

class Event_Audio : public UsableEventAction {
  NW_COMPONENT(Event_Audio)
 public:
  static void Describe(nw::TypeBuilder<Event_Audio>& t);
  void Awake() override;
  EventKind kind() const override { return EventKind::Audio; }
  void Action() override;

  float volume = 1;
  std::shared_ptr<const nw::AudioClip> audioClip;

 private:
  nw::Ref<nw::AudioSource> audioSource_;
};
