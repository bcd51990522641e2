/*
 * Blends the listener's volume in a straight line from its starting value: from 1 to off, half the
 * duration gives 0.5.
 */
#include "game/ui/ListenerFade.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

// time is read again after every wait, so it must outlive the routine.
nw::Routine ListenerFade(const nw::Time* time, bool enable, float duration) {
  const float from = nw::AudioListener::volume();
  const float target = enable ? 1.0f : 0.0f;
  for (float t = 0; t < 1;) {
    nw::AudioListener::SetVolume(from + (target - from) * t);
    co_await nw::NextFrame();
    t += static_cast<float>(time->deltaTime) / duration;
  }
}
