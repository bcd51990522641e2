/*
 * The position is worked out afresh each frame from a running clock and the origin saved in Start,
 * so rounding in single steps does not pile up in it.
 */
#include "game/player/PlatformMover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(PlatformMover)

void PlatformMover::Describe(nw::TypeBuilder<PlatformMover>& t) {
  t.Summary(
      "Moves a platform back and forth along `travel` from where it stands, `period` seconds each way, resting "
      "`pause` seconds at either end.");
  t.Field("travel", &PlatformMover::travel).Field("period", &PlatformMover::period).Field("pause", &PlatformMover::pause);
}

void PlatformMover::Start() { origin_ = transform().position(); }

void PlatformMover::Update() {
  if (period <= 0) return;
  clock_ += engine().time().deltaTime;
  const double leg = period + pause;
  // With period 4 and pause 1 a leg is 5 seconds and the cycle 10: at clock 12 the phase is 2 and
  // k is 0.5 going out, and at phase 7 it is 1 - 2/4 = 0.5 coming back.
  const double phase = std::fmod(clock_, 2 * leg);
  // Out, rest, back, rest.
  double k = phase < leg ? std::min(phase / period, 1.0) : 1.0 - std::min((phase - leg) / period, 1.0);
  transform().SetPosition(origin_ + travel * static_cast<float>(k));
}
