#pragma once
// Lightning: dark, then a 0.4 s flash whenever the game clock reaches the next flash time (the
// first at `timeBetween` seconds of game time, the clock every lamp of the house shares), and the
// thunder after it.
#include <memory>

#include "game/atmosphere/LightBehavior.h"

namespace nw {
class AudioSource;
struct AudioClip;
}  // namespace nw

class Thunder : public LightBehavior {
  NW_COMPONENT(Thunder)
 public:
  static void Describe(nw::TypeBuilder<Thunder>& t);
  static constexpr double kFlashTime = 0.4;
  void Start() override;

  float timeBetween = 12;
  std::shared_ptr<const nw::AudioClip> sound;

  bool flashing() const { return flashing_; }
  double nextFlash() const { return flashFrom_; }

 protected:
  void Step(double t) override;
  // The light's factor during a flash; `first` at the flash's first frame.
  virtual float FlashBrightness(double t, bool first);
  virtual void FlashEnded();

 private:
  double flashFrom_ = 0;
  bool flashing_ = false;
  nw::Ref<nw::AudioSource> source_;
};
