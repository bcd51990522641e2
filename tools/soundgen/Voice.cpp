/*
 * Synthesises a voice by sending a pulse-and-breath source through three parallel band-pass
 * formants. Pitch, vowel blend and loudness are read from the shape as functions of time. One
 * phase drives the glottal pulses, and each wrap starts a new period with its own pitch jitter.
 * Growl acts on the pulses, the breath and finally the whole buffer.
 */
#include "tools/soundgen/Voice.h"

#include <cmath>

namespace nightwake::soundgen {

namespace {
// Rosenberg-style glottal flow over one period: opens smoothly, snaps shut, stays closed. Its
// slope is the excitation, which carries the strong closure "buzz" of a real voice.
double GlottalFlow(double phase) {
  // Both are fractions of a period, leaving it closed from 0.6 on. The flow is 1 where the two
  // curves meet.
  constexpr double kOpen = 0.45;
  constexpr double kClose = 0.15;
  if (phase < kOpen) return 0.5 * (1.0 - std::cos(std::numbers::pi * phase / kOpen));
  if (phase < kOpen + kClose) return std::cos(0.5 * std::numbers::pi * (phase - kOpen) / kClose);
  return 0.0;
}
}  // namespace

Samples RenderVoice(const VoiceShape& shape, int rate, double seconds, Random& rng) {
  Samples out = Silence(rate, seconds);
  Biquad formants[3];
  const double gains[3] = {1.0, 0.7, 0.35};
  PinkNoise breathNoise;
  OnePoleHighPass breathTilt;
  breathTilt.SetCutoff(400.0, rate);
  double phase = 0.0;
  double previousFlow = 0.0;
  double periodWobble = 0.0;
  int periodIndex = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Retuning every 32 frames saves trigonometry, and frame 0 is included, so the filters are set
    // before first use.
    if (i % 32 == 0) {
      const double blend = shape.vowelBlend(t);
      const double centres[3] = {shape.from.f1 + (shape.to.f1 - shape.from.f1) * blend,
                                 shape.from.f2 + (shape.to.f2 - shape.from.f2) * blend,
                                 shape.from.f3 + (shape.to.f3 - shape.from.f3) * blend};
      for (int k = 0; k < 3; ++k) {
        const double hz = centres[k] * shape.throat;
        const double bandwidth = (60.0 + 0.06 * hz) * shape.formantWidth;
        // At 500 Hz and width 1 the bandwidth is 90 Hz, so q is about 5.6.
        formants[k].Set(Biquad::Kind::BandPass, hz, hz / bandwidth, rate);
      }
    }
    const double hz = shape.pitchHz(t) * (1.0 + periodWobble);
    phase += hz / rate;
    if (phase >= 1.0) {
      phase -= 1.0;
      ++periodIndex;
      // Redrawn once per period, so the pitch wobbles between cycles, not within one.
      periodWobble = shape.jitter * rng.Bipolar();
    }
    const double flow = GlottalFlow(phase);
    // The flow's step per frame shrinks as periods get longer; multiplying by rate / hz cancels
    // that, so pitch does not change the level. The pitch must stay above zero.
    double excitation = (flow - previousFlow) * rate / (hz * 4.0);
    previousFlow = flow;
    // Weakening every second pulse makes the pattern repeat at half the pitch, heard as roughness.
    if (shape.growl > 0.0 && periodIndex % 2 == 1) excitation *= 1.0 - 0.7 * shape.growl;
    const double noise = breathTilt.Process(breathNoise.Next(rng)) * 3.0;
    const double source = excitation * (1.0 - shape.breath) +
                          noise * shape.breath * (1.0 + shape.growl * std::abs(excitation));
    double voiced = 0.0;
    for (int k = 0; k < 3; ++k) voiced += gains[k] * formants[k].Process(static_cast<float>(source));
    out[i] = static_cast<float>(voiced * shape.loudness(t));
  }
  // Runs after loudness is applied, so loud passages distort more than quiet ones.
  if (shape.growl > 0.0) Saturate(out, 1.0 + 3.0 * shape.growl);
  return out;
}

}  // namespace nightwake::soundgen
