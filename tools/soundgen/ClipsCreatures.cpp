/*
 * Synthesises the ghost and the zombies by layering rendered voices, thumps, friction and noise,
 * and closes each recipe with a reverb. The whisper, the steps and the drone are loops and fill
 * c.renderSeconds; the rest are one-shots of c.seconds. The zombies share Moan and differ in
 * curves, vowels and gurgle. Random draws come from c.rng in sequence, so an added or moved draw
 * changes what follows it in the same clip.
 */
#include <cmath>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Voice.h"

namespace nightwake::soundgen {

Channels GhostWhisper(ClipContext& c) {
  Random& rng = c.rng;
  // Syllables of a language nobody speaks: a random schedule of vowels and pauses.
  struct Syllable {
    double start, length;
    Vowel vowel;
  };
  const Vowel vowels[] = {kVowelEe, kVowelOo, kVowelAh, kVowelEh, kVowelOh};
  std::vector<Syllable> syllables;
  // Each turn moves on by at least 0.14 s, so the schedule ends and syllables never overlap. One
  // pause in five is long, which breaks the stream into phrases.
  for (double t = 0.1; t < c.renderSeconds;) {
    const double length = rng.Range(0.12, 0.32);
    syllables.push_back({t, length, vowels[rng.Int(0, 4)]});
    t += length + (rng.Chance(0.2) ? rng.Range(0.4, 0.9) : rng.Range(0.02, 0.08));
  }
  // Null means a pause, which the loudness callback turns into silence. The pointer leads into the
  // vector, so the schedule must not grow once rendering starts.
  auto syllableAt = [&](double t) -> const Syllable* {
    for (const Syllable& s : syllables)
      if (t >= s.start && t < s.start + s.length) return &s;
    return nullptr;
  };
  Samples out = Silence(c.rate, c.renderSeconds);
  // Both passes speak the same schedule. The second has a different throat, comes 30 ms late (661
  // samples at 22050) and is quieter, so it shadows the first.
  for (double throat : {1.0, 0.85}) {
    VoiceShape shape;
    shape.pitchHz = [](double) { return 150.0; };
    shape.loudness = [&](double t) {
      const Syllable* s = syllableAt(t);
      if (!s) return 0.0;
      const double x = (t - s->start) / s->length;
      return std::sin(std::numbers::pi * x);
    };
    shape.vowelBlend = [](double) { return 0.0; };
    shape.breath = 1.0;
    shape.throat = throat;
    Samples voice = Silence(c.rate, c.renderSeconds);
    // Rendered in syllable-sized pieces so each piece can carry its own vowel.
    for (const Syllable& s : syllables) {
      shape.from = s.vowel;
      shape.to = s.vowel;
      const double begin = s.start;
      VoiceShape piece = shape;
      // A piece counts time from its own start while the schedule uses clip time. For a syllable
      // at 2.5 s, the piece's 0.1 s asks for the loudness at 2.6 s.
      piece.loudness = [&, begin](double t) { return shape.loudness(t + begin); };
      const Samples rendered = RenderVoice(piece, c.rate, s.length + 0.05, rng);
      MixInto(voice, rendered, static_cast<std::size_t>(begin * c.rate), 1.0);
    }
    MixInto(out, voice, static_cast<std::size_t>(throat < 1.0 ? 0.03 * c.rate : 0), throat < 1.0 ? 0.6 : 1.0);
  }
  for (const Syllable& s : syllables)
    if (rng.Chance(0.3)) AddNoiseBurst(out, c.rate, rng, s.start, 0.03, 0.05, 7000, 1.5, 0.5);  // hissed "s"
  Echo(out, c.rate, 0.37, 0.35, 2500);
  Reverb(out, c.rate, 2.0, 0.3, 0.5);
  return Mono(out);
}

// The variant must be 0 to 2. Most knots are fractions of the clip's length, so roars of 2.2 to
// 2.8 s keep the same outline and fall silent at 95 percent.
Channels GhostRoar(ClipContext& c, int variant) {
  const double scale[] = {1.0, 1.18, 0.85};
  const double s = scale[variant];
  const double l = c.seconds;
  const Curve pitch{{0, 70 * s}, {0.3, 98 * s}, {l * 0.55, 82 * s}, {l * 0.9, 55 * s}};
  const Curve loudness{{0, 0}, {0.15, 1}, {l * 0.6, 0.85}, {l * 0.85, 0.3}, {l * 0.95, 0}};
  Samples out = Silence(c.rate, c.seconds);
  for (int layer = 0; layer < 2; ++layer) {
    VoiceShape shape;
    // The upper layer is slightly off a true octave. At 98 Hz it sounds at 198.9 instead of 196,
    // and the two throb about three times a second.
    const double octave = layer == 0 ? 1.0 : 2.03;
    shape.pitchHz = [&, octave](double t) { return pitch.At(t) * octave; };
    shape.loudness = [&](double t) { return loudness.At(t); };
    shape.vowelBlend = [l](double t) { return std::min(1.0, t / l); };
    shape.from = kVowelAh;
    shape.to = variant == 1 ? kVowelUh : kVowelOh;
    shape.breath = 0.35;
    shape.jitter = 0.07;
    shape.growl = 0.9;
    shape.throat = layer == 0 ? 0.7 : 0.8;
    shape.formantWidth = 1.6;
    MixInto(out, RenderVoice(shape, c.rate, c.seconds, c.rng), 0, layer == 0 ? 1.0 : 0.45);
  }
  AddThump(out, c.rate, 0.05, 55, 38, 0.4, 0.4);  // chest of something large
  // Distortion comes before the reverb, so it roughens the voice and the thump but not the room's
  // tail.
  Saturate(out, 1.5);
  Reverb(out, c.rate, 2.2, 0.35, 0.35);
  return Mono(out);
}

Channels GhostScream(ClipContext& c) {
  const Curve pitch{{0, 520}, {0.2, 830}, {1.2, 760}, {2.0, 600}};
  const Curve loudness{{0, 0}, {0.08, 1}, {1.5, 0.8}, {2.1, 0}};
  Samples out = Silence(c.rate, c.seconds);
  for (double detune : {1.0, 1.059}) {  // two throats a semitone apart: it grates
    VoiceShape shape;
    // Both throats share one vibrato, so they stay a semitone apart while the pitch wavers by 3
    // percent.
    shape.pitchHz = [&, detune](double t) { return pitch.At(t) * detune * (1.0 + 0.03 * std::sin(kTwoPi * 6.3 * t)); };
    shape.loudness = [&](double t) { return loudness.At(t); };
    shape.vowelBlend = [](double t) { return std::min(1.0, t / 1.2); };
    shape.from = kVowelEe;
    shape.to = kVowelAh;
    shape.breath = 0.3;
    shape.jitter = 0.04;
    shape.growl = 0.35;
    shape.throat = 1.1;
    MixInto(out, RenderVoice(shape, c.rate, c.seconds, c.rng), 0, detune == 1.0 ? 1.0 : 0.6);
  }
  Reverb(out, c.rate, 2.5, 0.3, 0.4);
  return Mono(out);
}

Channels GhostSteps(ClipContext& c, bool running) {
  Random& rng = c.rng;
  // The periods divide the table's lengths: four walking steps in 3.2 s, six running ones in 2.4
  // s.
  const double period = running ? 0.4 : 0.8;
  const double drag = running ? 0.16 : 0.38;
  Samples events = Silence(c.rate, c.seconds + 1.0);
  for (double t = 0.0; t < c.seconds - 1e-6; t += period) {
    const double strength = running ? 1.0 : 0.7;
    AddThump(events, c.rate, t, 115, 60, 0.04, strength);  // bare foot lands
    AddNoiseBurst(events, c.rate, rng, t, 0.002, 0.015, 320, 0.9, strength);
    // ...and the other foot drags across the boards
    AddFriction(events, c.rate, rng,
                Curve{{t + 0.06, 0}, {t + 0.06 + drag * 0.3, 0.25}, {t + 0.06 + drag, 0}},
                Curve{{t + 0.06, 700}, {t + 0.06 + drag, 1100}}, 1.2, 0.8);
  }
  Samples out = WrapLoop(events, c.rate, c.seconds, c.renderSeconds);
  // Reverb follows the wrap, so the extra tail already holds the ring of earlier steps when it is
  // faded into the head.
  Reverb(out, c.rate, 0.8, 0.5, 0.2);
  return Mono(out);
}

Channels GhostDrone(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  // Close partials that beat against each other; their swells repeat with the loop.
  const double partials[] = {55.0, 57.6, 110.6, 164.0, 233.1, 349.6};
  const double amplitudes[] = {0.5, 0.4, 0.3, 0.2, 0.12, 0.08};
  for (int k = 0; k < 6; ++k) {
    Phase phase;
    // Partial k swells k + 1 whole times per loop, so it ends at the level it began with, whatever
    // its random offset. Over 12 s the first swells once and the last every 2 s.
    const double swellHz = (k + 1) / c.seconds;
    const double offset = rng.Uniform();
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / c.rate;
      // The swell runs from 0.2 to 1, so no partial drops out completely.
      const double swell = 0.6 + 0.4 * std::sin(kTwoPi * (swellHz * t + offset));
      out[i] += static_cast<float>(amplitudes[k] * swell * SineAt(phase.Advance(partials[k], c.rate)));
    }
  }
  // A breathy choir hovering above the drone, slowly changing colour.
  PinkNoise noise;
  Biquad band;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / c.rate;
    // Filter coefficients are renewed every 32 samples, since the centre moves slowly between 300
    // and 900 Hz. The first update falls on sample 0, before the filter is used.
    if (i % 32 == 0) band.Set(Biquad::Kind::BandPass, 600 + 300 * std::sin(kTwoPi * t / c.seconds), 6.0, c.rate);
    out[i] += static_cast<float>(0.8 * band.Process(noise.Next(rng)));
  }
  Reverb(out, c.rate, 3.0, 0.4, 0.5);
  return Mono(out);
}

Channels GhostAttackHit(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // The rushing swing fades out at 0.18 s, exactly where the thump and both bursts start. To shift
  // the blow, move all of these together.
  AddFriction(out, c.rate, rng, Curve{{0, 0}, {0.14, 0.35}, {0.18, 0}}, Curve{{0, 400}, {0.18, 2200}}, 0.8, 0.1);
  AddThump(out, c.rate, 0.18, 85, 40, 0.09, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.18, 0.001, 0.02, 1500, 0.7, 1.6);
  AddNoiseBurst(out, c.rate, rng, 0.18, 0.0005, 0.008, 2500, 1.0, 1.0);  // the slap
  Saturate(out, 1.5);
  Reverb(out, c.rate, 1.0, 0.4, 0.25);
  return Mono(out);
}

namespace {
// Shared voice of the zombies. The gurgle swings the loudness between half and full, and the vowel
// glides from one to the other along a cosine, halfway at the clip's midpoint.
Samples Moan(ClipContext& c, const Curve& pitch, const Curve& loudness, Vowel from, Vowel to,
             double growl, double gurgleHz) {
  VoiceShape shape;
  const double l = c.seconds;
  shape.pitchHz = [&](double t) { return pitch.At(t); };
  shape.loudness = [&, gurgleHz](double t) {
    return loudness.At(t) * (0.75 + 0.25 * std::sin(kTwoPi * gurgleHz * t));
  };
  shape.vowelBlend = [l](double t) { return 0.5 - 0.5 * std::cos(std::numbers::pi * t / l); };
  shape.from = from;
  shape.to = to;
  shape.breath = 0.4;
  shape.jitter = 0.08;
  shape.growl = growl;
  shape.throat = 0.85;
  shape.formantWidth = 1.4;
  return RenderVoice(shape, c.rate, c.seconds, c.rng);
}
}  // namespace

Channels ZombieGroan(ClipContext& c, int variant) {
  // Variant 0 has its own pitch and vowel; any other number takes the second set. The gurgle rises
  // by 3 Hz per variant, from 9 to 12.
  const double s = variant == 0 ? 1.0 : 0.88;
  const double l = c.seconds;
  Samples out = Moan(c, Curve{{0, 85 * s}, {l * 0.3, 96 * s}, {l * 0.75, 76 * s}, {l, 64 * s}},
                     Curve{{0, 0}, {l * 0.25, 0.9}, {l * 0.6, 1}, {l * 0.9, 0}},
                     kVowelOh, variant == 0 ? kVowelUh : kVowelAh, 0.7, 9.0 + 3 * variant);
  Reverb(out, c.rate, 1.0, 0.5, 0.2);
  return Mono(out);
}

Channels ZombieAttack(ClipContext& c) {
  Samples out = Moan(c, Curve{{0, 140}, {0.1, 185}, {0.6, 120}},
                     Curve{{0, 0}, {0.04, 1}, {0.45, 0.8}, {0.7, 0}}, kVowelAh, kVowelEh, 1.0, 15.0);
  Saturate(out, 2.0);
  Reverb(out, c.rate, 0.8, 0.5, 0.2);
  return Mono(out);
}

Channels ZombieDeath(ClipContext& c) {
  Samples out = Moan(c, Curve{{0, 125}, {0.3, 135}, {1.3, 60}, {1.6, 48}},
                     Curve{{0, 0}, {0.06, 1}, {0.9, 0.7}, {1.45, 0}}, kVowelAh, kVowelOo, 0.8, 18.0);
  // The voice is silent by 1.45 s, so the fall at 1.5 is heard alone.
  AddThump(out, c.rate, 1.5, 75, 40, 0.1, 0.8);  // the body hits the floor
  AddNoiseBurst(out, c.rate, c.rng, 1.5, 0.001, 0.04, 300, 0.7, 0.8);
  Reverb(out, c.rate, 1.0, 0.5, 0.2);
  return Mono(out);
}

}  // namespace nightwake::soundgen
