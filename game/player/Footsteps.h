#pragma once
// A footstep sound every 1.4 units walked, from four clips, never the same one twice in a row.
#include <memory>

#include "engine/core/Component.h"

namespace nw {
class AudioSource;
class CharacterController;
struct AudioClip;
}  // namespace nw

class Footsteps : public nw::Component {
  NW_COMPONENT(Footsteps)
 public:
  static void Describe(nw::TypeBuilder<Footsteps>& t);

  void Awake() override;
  void Update() override;

  void AdvanceStepCycle(float increment);
  void PlayFootStepAudio();

  float minVolume = 0.5f;
  float maxVolume = 1;
  std::shared_ptr<const nw::AudioClip> footStepClip1, footStepClip2, footStepClip3, footStepClip4;
  nw::Ref<nw::AudioSource> footsteps;
  float stepCycleProgress = 0;
  nw::Ref<nw::CharacterController> cc;
  float distanceBetweenSteps = 1.4f;
  int lastStepIndex = 0;
};
