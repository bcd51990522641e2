#include <algorithm>
#include <cmath>

#include "tools/soundgen/Clips.h"

namespace nightwake::soundgen {

namespace {
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A struck, slightly bell-like tone: harmonics that die faster the higher they are.
void AddTone(Samples& out, int rate, double start, double hz, double tau, double gain) {
  std::vector<Mode> modes;
  for (int k = 1; k <= 6; ++k) modes.push_back({hz * k * (1.0 + 0.0015 * k * k), tau / k, 1.0 / (k * k)});
  AddModes(out, rate, start, modes, gain);
}

// A screeching cluster of detuned saws: the strings of a scare.
void AddCluster(Samples& out, int rate, Random& rng, const Curve& loudness, double baseHz, const Curve& bend) {
  const double intervals[] = {0, 1, 2, 3};
  for (double semitones : intervals) {
    Phase phase;
    const double hz = baseHz * std::pow(2.0, semitones / 12.0);
    const double vibrato = rng.Range(5.0, 7.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double f = hz * bend.At(t) * (1.0 + 0.01 * std::sin(kTwoPi * vibrato * t));
      out[i] += static_cast<float>(0.25 * loudness.At(t) * SawAt(phase.Advance(f, rate), f, rate));
    }
  }
}
}  // namespace

Channels ScareStinger(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  const double hit = variant == 0 ? 0.01 : 0.8;
  if (variant == 1) {  // a swell that rushes up into the hit
    AddFriction(out, c.rate, rng, Curve{{0, 0}, {hit, 0.6}, {hit + 0.01, 0}}, Curve{{0, 300}, {hit, 3000}}, 0.8, 0.0);
  }
  AddThump(out, c.rate, hit, 65, 30, 0.45, 1.2);
  AddNoiseBurst(out, c.rate, rng, hit, 0.001, 0.15, 180, 0.6, 2.0);
  Samples strings = Silence(c.rate, c.seconds);
  AddCluster(strings, c.rate, rng,
             variant == 0 ? Curve{{0, 0}, {0.03, 1}, {1.2, 0.5}, {2.7, 0}}
                          : Curve{{0, 0}, {hit, 0.6}, {hit + 0.03, 1}, {2.0, 0.4}, {3.2, 0}},
             variant == 0 ? 880.0 : 740.0, Curve{{0, 1}, {2.5, 1.15}});
  Filter(strings, Biquad::Kind::BandPass, 2200, 0.7, c.rate);
  MixInto(out, strings, 0, 0.8);
  Reverb(out, c.rate, 3.0, 0.3, 0.45);
  return Mono(out);
}

Channels StingLose(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  const int notes[] = {62, 61, 57};  // falling, and ending a tritone above the bass
  for (int i = 0; i < 3; ++i) AddTone(out, c.rate, 0.05 + 0.55 * i, NoteHz(notes[i]), i == 2 ? 2.0 : 0.8, 0.6);
  AddTone(out, c.rate, 1.15, NoteHz(38), 2.5, 0.7);
  AddTone(out, c.rate, 1.15, NoteHz(44), 2.5, 0.5);
  Reverb(out, c.rate, 3.0, 0.4, 0.5);
  return Mono(out);
}

Channels StingWin(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  const int notes[] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i) AddTone(out, c.rate, 0.05 + 0.22 * i, NoteHz(notes[i]), 1.6, 0.5);
  for (int note : {60, 64, 67, 76}) AddTone(out, c.rate, 1.0, NoteHz(note), 2.0, 0.35);
  Reverb(out, c.rate, 2.5, 0.3, 0.4);
  return Mono(out);
}

Channels MenuMusic(ClipContext& c) {
  Random& rng = c.rng;
  // D minor, B flat, G minor, A major: the A leads back to D as the loop turns.
  const int chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}};
  const double chordSeconds = c.seconds / 4.0;
  Channels stereo(2, Silence(c.rate, c.renderSeconds));
  for (int side = 0; side < 2; ++side) {
    Samples& out = stereo[side];
    const double spread = side == 0 ? -1.0 : 1.0;
    for (int k = -1; k <= 4; ++k) {
      const int* chord = chords[(k + 4) % 4];
      const double start = k * chordSeconds;
      for (int n = 0; n < 3; ++n) {
        for (double cents : {-7.0, 5.0}) {
          const double hz = NoteHz(chord[n]) * std::pow(2.0, (cents * spread) / 1200.0);
          Phase phase;
          phase.value = rng.Uniform();
          for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / c.rate - start;
            if (t < -2.0 || t > chordSeconds + 2.0) continue;
            // Each chord breathes in over two seconds and out over two, overlapping its neighbours.
            const double rise = std::clamp((t + 2.0) / 4.0, 0.0, 1.0);
            const double fall = std::clamp((chordSeconds + 2.0 - t) / 4.0, 0.0, 1.0);
            const double envelope = std::sin(0.5 * std::numbers::pi * rise) * std::sin(0.5 * std::numbers::pi * fall);
            out[i] += static_cast<float>(0.12 * envelope * SawAt(phase.Advance(hz, c.rate), hz, c.rate));
          }
        }
      }
    }
    // A slowly opening and closing filter keeps the pad moving.
    Biquad darken;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / c.rate;
      if (i % 32 == 0) darken.Set(Biquad::Kind::LowPass, 700 + 450 * std::sin(kTwoPi * 2 * t / c.seconds + side), 0.9, c.rate);
      out[i] = darken.Process(out[i]);
    }
    Phase drone;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(0.25 * SineAt(drone.Advance(NoteHz(38), c.rate)));
    // A few distant bell notes, one per chord, placed so they repeat with the loop.
    Samples bells = Silence(c.rate, c.seconds + 4.0);
    const int bellNotes[] = {69, 65, 62, 64};
    for (int k = 0; k < 4; ++k) AddTone(bells, c.rate, k * chordSeconds + 3.0 + 0.4 * side, NoteHz(bellNotes[k]), 2.5, 0.15);
    MixInto(out, WrapLoop(bells, c.rate, c.seconds, c.renderSeconds), 0, 1.0);
    Reverb(out, c.rate, 4.0, 0.5, 0.45);
  }
  return stereo;
}

Channels UiClick(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  AddModes(out, c.rate, 0.002, {{3200, 0.004, 0.6}, {5100, 0.003, 0.4}, {900, 0.005, 0.2}}, 1.0);
  AddNoiseBurst(out, c.rate, c.rng, 0.002, 0.0003, 0.001, 6000, 1.0, 0.4);
  return Mono(out);
}

Channels UiBack(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  AddModes(out, c.rate, 0.002, {{2400, 0.006, 0.6}, {3900, 0.004, 0.3}}, 1.0);
  AddModes(out, c.rate, 0.047, {{1600, 0.008, 0.5}, {2600, 0.005, 0.25}}, 0.8);
  return Mono(out);
}

}  // namespace nightwake::soundgen

namespace nightwake::soundgen {

// A wind-up music box: a slow lullaby of bright plucked tines, slightly out of tune and slowing
// as the spring runs down, in a small wooden case.
Channels MusicBoxTune(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  const int melody[] = {76, 79, 84, 83, 79, 76, 74, 76, 79, 77, 74, 71, 72};
  double t = 0.1, beat = 0.42;
  for (int note : melody) {
    const double detune = std::pow(2.0, c.rng.Range(-12.0, 12.0) / 1200.0);
    AddTone(out, c.rate, t, NoteHz(note) * detune, 0.9, 0.5);
    AddTone(out, c.rate, t, NoteHz(note + 12) * detune, 0.25, 0.12);
    t += beat;
    beat *= 1.035;  // the spring runs down
  }
  Filter(out, Biquad::Kind::HighPass, 300, 0.7, c.rate);
  Reverb(out, c.rate, 1.2, 0.4, 0.25);
  return Mono(out);
}

}  // namespace nightwake::soundgen
