#pragma once
// The generator's small signal kit: a seeded random source, noise colours, oscillators,
// filters, envelopes, modal "struck object" tones, reverb and mixing helpers. Everything works
// on mono float buffers in -1..1 at the clip's own sample rate.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace nightwake::soundgen {

using Samples = std::vector<float>;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Every clip draws from its own seeded source, so every build writes the same bytes.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();  // 0 <= x < 1
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Bipolar() { return Range(-1.0, 1.0); }
  int Int(int lo, int hi);  // both ends included
  bool Chance(double probability) { return Uniform() < probability; }

 private:
  std::uint64_t state_;
};

// Pink noise (equal energy per octave): the body of wind, rain and breath.
class PinkNoise {
 public:
  float Next(Random& rng);

 private:
  double b_[7] = {};
};

// Brown noise (falls 6 dB per octave): rumble for thunder and distant traffic-free night.
class BrownNoise {
 public:
  float Next(Random& rng);

 private:
  double y_ = 0.0;
};

// Phase accumulator; the shapes below read its 0..1 phase.
class Phase {
 public:
  double Advance(double hz, int rate);  // returns the phase before advancing
  double value = 0.0;
};
double SineAt(double phase);
double TriangleAt(double phase);
// Saw with a polynomial band-limit step, so bright pad notes do not alias into hiss.
double SawAt(double phase, double hz, int rate);

class OnePoleLowPass {
 public:
  void SetCutoff(double hz, int rate);
  float Process(float x);

 private:
  double a_ = 1.0;
  double y_ = 0.0;
};

class OnePoleHighPass {
 public:
  void SetCutoff(double hz, int rate) { low_.SetCutoff(hz, rate); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  OnePoleLowPass low_;
};

// Second-order filter on the well-known cookbook formulas; cheap enough to retune while running
// for sweeps (wind, creaks, formant glides).
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass, Peak };
  void Set(Kind kind, double hz, double q, int rate, double gainDb = 0.0);
  float Process(float x);

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

// Runs a whole buffer through a fixed filter.
void Filter(Samples& buffer, Biquad::Kind kind, double hz, double q, int rate, double gainDb = 0.0);

// Envelope shapes, all 0 before t = 0.
double Decay(double t, double tau);
double AttackDecay(double t, double attack, double tau);
// Piecewise-linear curve through (time, value) points; flat outside them.
class Curve {
 public:
  struct Point {
    double t;
    double value;
  };
  Curve(std::initializer_list<Point> points) : points_(points) {}
  explicit Curve(std::vector<Point> points) : points_(std::move(points)) {}
  double At(double t) const;

 private:
  std::vector<Point> points_;
};

// One resonance of a struck object: frequency, time to fall to 1/e, and relative strength.
struct Mode {
  double hz;
  double tau;
  double amplitude;
};
// Adds the ringing of the modes, started at `startSeconds`, to `out`.
void AddModes(Samples& out, int rate, double startSeconds, const std::vector<Mode>& modes,
              double gain);
// A short burst of noise through a band-pass: the scrape, tick or thump part of an impact.
void AddNoiseBurst(Samples& out, int rate, Random& rng, double startSeconds, double attack,
                   double tau, double centreHz, double q, double gain);
// A falling sine "thump" (floor, body, drum): starts at `fromHz` and glides to `toHz`.
void AddThump(Samples& out, int rate, double startSeconds, double fromHz, double toHz,
              double tau, double gain);

// Room reverb after the classic comb-and-all-pass network. `decaySeconds` is the time to fall by
// 60 dB; `damping` (0..1) darkens the tail. Returns dry + wet mix of the same length.
void Reverb(Samples& buffer, int rate, double decaySeconds, double damping, double wet);
// A single echo line with feedback and a darkening filter in the loop.
void Echo(Samples& buffer, int rate, double delaySeconds, double feedback, double lowpassHz);

// Folds events laid out on a longer buffer back onto one loop period (tails that run past the
// end ring on at the start) and repeats that period to `renderSeconds`: event loops such as
// heartbeats and footsteps come out exactly periodic.
Samples WrapLoop(const Samples& events, int rate, double loopSeconds, double renderSeconds);

Samples Silence(int rate, double seconds);
void MixInto(Samples& target, const Samples& source, std::size_t offset, double gain);
double Peak(const Samples& buffer);
void Scale(Samples& buffer, double gain);
void FadeIn(Samples& buffer, int rate, double seconds);
void FadeOut(Samples& buffer, int rate, double seconds);
// Gentle saturation for roars and growls.
void Saturate(Samples& buffer, double drive);

}  // namespace nightwake::soundgen
