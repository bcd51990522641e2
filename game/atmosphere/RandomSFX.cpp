/*
 * Plays occasional sounds from one endless routine: Play() pauses, asks Choose() for a clip, plays
 * it and waits for the source to fall silent before the next pause. Without an audio source
 * Start() never launches it.
 */
#include "game/atmosphere/RandomSFX.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(RandomSFX)

void RandomSFX::Describe(nw::TypeBuilder<RandomSFX>& t) {
  t.Summary(
      "Now and then one of up to six sounds of the house (a creak, the wind, a knock) on its object's source, "
      "after a pause of `minSec` to `maxSec` whole seconds.");
  t.Field("_SFX1", &RandomSFX::sfx1)
      .Field("_SFX2", &RandomSFX::sfx2)
      .Field("_SFX3", &RandomSFX::sfx3)
      .Field("_SFX4", &RandomSFX::sfx4)
      .Field("_SFX5", &RandomSFX::sfx5)
      .Field("_SFX6", &RandomSFX::sfx6)
      .Field("_audSrc", &RandomSFX::audSrc_).Field("minSec", &RandomSFX::minSec).Field("maxSec", &RandomSFX::maxSec);
}

void RandomSFX::Start() {
  audSrc_ = GetComponent<nw::AudioSource>();
  if (!audSrc_) {
    nw::Log::Info("Audio Source missing from RandomSFX");
    return;
  }
  StartRoutine(Play());
}

std::shared_ptr<const nw::AudioClip> RandomSFX::Choose() {
  std::vector<std::shared_ptr<const nw::AudioClip>> candidates;
  for (const auto* clip : {&sfx1, &sfx2, &sfx3, &sfx4, &sfx5, &sfx6}) {
    // With three clips set and the second played last, only the first and third are candidates.
    if (*clip && *clip != last_) candidates.push_back(*clip);
  }
  // Also reached when no clip is set; last_ is then null unless something has played before.
  if (candidates.empty()) return last_;  // a single clip repeats
  return candidates[static_cast<size_t>(engine().random().Index(static_cast<int>(candidates.size())))];
}

nw::Routine RandomSFX::Play() {
  for (;;) {
    co_await nw::Wait(engine().random().Range(minSec, maxSec));
    if (!audSrc_) co_return;
    last_ = Choose();
    // Going back to the pause keeps the routine alive, so a clip set later is still picked up.
    if (!last_) continue;
    audSrc_->PlayOneShot(last_);
    // The source is tested first because it can be destroyed during the wait; the routine then
    // ends after the next pause.
    auto played = nw::Until([this] { return !audSrc_ || !audSrc_->isPlaying(); });
    co_await played;
  }
}
