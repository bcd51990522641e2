/*
 * Synthesises the sounds of the player's body. The heartbeat places thumps and noise bursts on a
 * timeline and wraps them into a loop; the other recipes describe a voice by curves over time, let
 * RenderVoice turn that into samples and, for the one-shots, add a little room. Loops render
 * c.renderSeconds, one-shots c.seconds.
 */
#include <cmath>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Voice.h"

namespace nightwake::soundgen {

namespace {
// Smooth 0..1..0 bump over [start, start + length], for breaths.
double Swell(double t, double start, double length) {
  if (t <= start || t >= start + length) return 0.0;
  // Squaring the half sine gives it zero slope at both ends, so a breath starts and stops without
  // a click. With a length of 1.4 it reaches 0.5 at 0.35 s and 1 at 0.7 s.
  const double s = std::sin(std::numbers::pi * (t - start) / length);
  return s * s;
}
}  // namespace

Channels Heartbeat(ClipContext& c, double beatsPerMinute) {
  const double period = 60.0 / beatsPerMinute;
  // At 128 beats a minute a beat lasts 0.469 s. A "dub" 0.28 s in would then sit closer to the
  // next "lub" than to its own, and the pair would be heard the wrong way round.
  const double dubDelay = beatsPerMinute > 100 ? 0.19 : 0.28;
  Samples events = Silence(c.rate, c.seconds + 1.0);
  // The small margin keeps rounding in the repeated addition from placing one more beat at the
  // loop's end, which is the same moment as the beat at zero.
  for (double t = 0.0; t < c.seconds - 1e-6; t += period) {
    AddThump(events, c.rate, t, 70, 42, 0.06, 1.0);        // "lub": the valves closing
    AddNoiseBurst(events, c.rate, c.rng, t, 0.004, 0.03, 70, 1.0, 0.6);
    AddThump(events, c.rate, t + dubDelay, 85, 52, 0.045, 0.7);  // "dub"
  }
  Samples out = WrapLoop(events, c.rate, c.seconds, c.renderSeconds);
  Filter(out, Biquad::Kind::LowPass, 220, 0.7, c.rate);
  return Mono(out);
}

Channels Breathing(ClipContext& c, bool panicked) {
  // Calm, air goes in from 0 to 1.4 s and out from 1.6 to 3.6 s, then rests until 4.0. Panicked,
  // the gaps shrink to 0.05 s.
  const double cycle = panicked ? 0.9 : 4.0;
  const double inhale = panicked ? 0.35 : 1.4;
  const double exhaleStart = panicked ? 0.4 : 1.6;
  const double exhale = panicked ? 0.45 : 2.0;
  VoiceShape shape;
  shape.pitchHz = [](double) { return 210.0; };
  // The callbacks refer to locals of this function, so the shape must be rendered before it
  // returns.
  shape.loudness = [&](double t) {
    const double within = std::fmod(t, cycle);
    return 0.6 * Swell(within, 0.0, inhale) + Swell(within, exhaleStart, exhale);
  };
  // Inhaling narrows the mouth (brighter), breathing out opens it.
  shape.from = kVowelEe;
  shape.to = kVowelOh;
  // The vowel jumps 20 ms before the exhale, inside the gap where both swells are zero, so the
  // jump is not heard.
  shape.vowelBlend = [&](double t) { return std::fmod(t, cycle) < exhaleStart - 0.02 ? 0.0 : 1.0; };
  shape.breath = panicked ? 0.88 : 1.0;  // a panicked breath catches in the throat
  shape.jitter = 0.03;
  Samples out = RenderVoice(shape, c.rate, c.renderSeconds, c.rng);
  return Mono(out);
}

// The variant indexes both arrays unchecked and must be 0 to 2.
Channels PlayerHit(ClipContext& c, int variant) {
  const double base[] = {190, 160, 220};
  const double length[] = {0.32, 0.28, 0.42};
  const double b = base[variant];
  const double l = length[variant];
  VoiceShape shape;
  const Curve pitch{{0, b}, {0.04, b * 1.25}, {l, b * 0.75}};
  const Curve loudness{{0, 0}, {0.02, 1}, {l * 0.5, 0.8}, {l, 0}};
  shape.pitchHz = [&](double t) { return pitch.At(t); };
  shape.loudness = [&](double t) { return loudness.At(t); };
  shape.from = variant == 1 ? kVowelUh : kVowelAh;
  shape.to = kVowelUh;
  // Rendering goes on after the grunt ends at l, so the blend is held at 1.
  shape.vowelBlend = [l](double t) { return std::min(1.0, t / l); };
  shape.breath = 0.25;
  shape.jitter = 0.025;
  shape.growl = 0.2;
  Samples out = RenderVoice(shape, c.rate, c.seconds, c.rng);
  Reverb(out, c.rate, 0.5, 0.5, 0.12);
  return Mono(out);
}

Channels PlayerDeath(ClipContext& c) {
  VoiceShape shape;
  const Curve pitch{{0, 250}, {0.2, 310}, {0.9, 210}, {1.5, 120}};
  // Silence comes at 1.75 s of the table's 2.0, which leaves a quarter second for the reverb.
  const Curve loudness{{0, 0}, {0.05, 1}, {0.8, 0.8}, {1.4, 0.35}, {1.75, 0}};
  const Curve vowel{{0, 0}, {0.9, 0.4}, {1.5, 1}};
  shape.pitchHz = [&](double t) { return pitch.At(t) * (1.0 + 0.02 * std::sin(kTwoPi * 5.5 * t)); };
  shape.loudness = [&](double t) { return loudness.At(t); };
  shape.vowelBlend = [&](double t) { return vowel.At(t); };
  shape.from = kVowelAh;
  shape.to = kVowelOh;
  shape.breath = 0.3;
  shape.jitter = 0.035;
  shape.growl = 0.3;
  Samples out = RenderVoice(shape, c.rate, c.seconds, c.rng);
  Reverb(out, c.rate, 1.2, 0.4, 0.25);
  return Mono(out);
}

Channels WakeGroan(ClipContext& c) {
  VoiceShape shape;
  const Curve pitch{{0, 105}, {0.4, 125}, {1.2, 95}, {1.7, 82}};
  const Curve loudness{{0, 0}, {0.2, 0.8}, {1.0, 1}, {1.55, 0.3}, {1.75, 0}};
  // The mouth opens from a hum and half closes again as the groan dies.
  const Curve vowel{{0, 0}, {0.5, 1}, {1.3, 1}, {1.7, 0.3}};
  shape.pitchHz = [&](double t) { return pitch.At(t); };
  shape.loudness = [&](double t) { return loudness.At(t); };
  shape.vowelBlend = [&](double t) { return vowel.At(t); };
  shape.from = kVowelMm;
  shape.to = kVowelUh;
  shape.breath = 0.3;
  shape.jitter = 0.02;
  shape.growl = 0.12;
  Samples out = RenderVoice(shape, c.rate, c.seconds, c.rng);
  Reverb(out, c.rate, 0.7, 0.5, 0.15);
  return Mono(out);
}

Channels Yawn(ClipContext& c) {
  VoiceShape shape;
  const Curve pitch{{0, 170}, {0.5, 260}, {1.3, 225}, {2.0, 140}, {2.5, 110}};
  const Curve loudness{{0, 0}, {0.3, 0.5}, {0.9, 1}, {1.9, 0.7}, {2.5, 0}};
  const Curve vowel{{0, 0}, {0.6, 1}, {1.8, 1}, {2.4, 0.2}};
  shape.pitchHz = [&](double t) { return pitch.At(t); };
  shape.loudness = [&](double t) { return loudness.At(t); };
  shape.vowelBlend = [&](double t) { return vowel.At(t); };
  shape.from = kVowelUh;
  shape.to = kVowelAh;
  shape.breath = 0.45;
  shape.jitter = 0.02;
  Samples out = RenderVoice(shape, c.rate, c.seconds, c.rng);
  Reverb(out, c.rate, 0.7, 0.5, 0.15);
  return Mono(out);
}

}  // namespace nightwake::soundgen
