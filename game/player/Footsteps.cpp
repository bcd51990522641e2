/*
 * Adds up the distance the character capsule moves and plays a random clip each time the sum
 * passes the step spacing. Update feeds AdvanceStepCycle, which calls PlayFootStepAudio.
 */
#include "game/player/Footsteps.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"

NW_REGISTER_COMPONENT(Footsteps)

void Footsteps::Describe(nw::TypeBuilder<Footsteps>& t) {
  t.Summary("A footstep sound every 1.4 units walked, from four clips, never the same one twice in a row.");
  t.Field("minVolume", &Footsteps::minVolume)
      .Field("maxVolume", &Footsteps::maxVolume)
      .Field("footStepClip1", &Footsteps::footStepClip1)
      .Field("footStepClip2", &Footsteps::footStepClip2)
      .Field("footStepClip3", &Footsteps::footStepClip3)
      .Field("footStepClip4", &Footsteps::footStepClip4)
      .Field("_Footsteps", &Footsteps::footsteps)
      .Field("stepCycleProgress", &Footsteps::stepCycleProgress)
      .Field("_CC", &Footsteps::cc)
      .Field("distanceBetweenSteps", &Footsteps::distanceBetweenSteps)
      .Field("_LastStepIndex", &Footsteps::lastStepIndex)
      .Op("AdvanceStepCycle", &Footsteps::AdvanceStepCycle)
      .Op("PlayFootStepAudio", &Footsteps::PlayFootStepAudio);
}

void Footsteps::Awake() { cc = GetComponent<nw::CharacterController>(); }

void Footsteps::Update() {
  const nw::CharacterController* capsule = cc.get();
  // A frozen capsule keeps the velocity of its last move; a frozen player takes no steps.
  if (!capsule || !capsule->isActiveAndEnabled()) return;
  // Speed times frame time is the distance covered: 2.8 units a second over 0.02 gives 0.056, so a
  // spacing of 1.4 takes about 25 frames.
  AdvanceStepCycle(glm::length(capsule->velocity()) * static_cast<float>(engine().time().deltaTime));
}

void Footsteps::AdvanceStepCycle(float increment) {
  stepCycleProgress += increment;
  if (stepCycleProgress <= distanceBetweenSteps) return;
  // The overshoot is dropped, not carried over, and one large increment still gives a single step.
  stepCycleProgress = 0;
  PlayFootStepAudio();
}

void Footsteps::PlayFootStepAudio() {
  nw::Random& random = engine().random();
  const float volume = random.Range(minVolume, maxVolume);
  // Draws again until the number differs from the last one. Numbers start at 1, hence the `n - 1`
  // below.
  int n = random.Range(1, 4);
  while (n == lastStepIndex) n = random.Range(1, 4);
  // Stored before the clip is checked, so an empty slot counts as a step taken, only a silent one.
  lastStepIndex = n;
  const std::shared_ptr<const nw::AudioClip> clips[] = {footStepClip1, footStepClip2, footStepClip3,
                                                        footStepClip4};
  if (footsteps && clips[n - 1]) footsteps->PlayOneShot(clips[n - 1], volume);
}
