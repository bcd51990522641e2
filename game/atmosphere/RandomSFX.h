#pragma once
// Now and then one of up to six sounds of the house (a creak, the wind, a knock) on the source of
// its object: a pause of `minSec` to `maxSec` whole seconds, a clip, and the next pause once it
// has sounded. Never the same clip twice in a row while another is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace nw {
class AudioSource;
struct AudioClip;
}  // namespace nw

class RandomSFX : public nw::Component {
  NW_COMPONENT(RandomSFX)
 public:
  static void Describe(nw::TypeBuilder<RandomSFX>& t);
  void Start() override;

  // The candidates; unset ones are skipped.
  std::shared_ptr<const nw::AudioClip> sfx1, sfx2, sfx3, sfx4, sfx5, sfx6;
  int minSec = 20;
  int maxSec = 60;

  const nw::AudioClip* lastClip() const { return last_.get(); }

 private:
  nw::Routine Play();
  std::shared_ptr<const nw::AudioClip> Choose();
  nw::Ref<nw::AudioSource> audSrc_;
  std::shared_ptr<const nw::AudioClip> last_;
};
