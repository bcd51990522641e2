/*
 * Makes and shapes sample buffers. Sources and filters work one sample per call and keep state
 * between calls, so one object belongs to one continuous signal. The buffer functions build on
 * them: the Add functions sum into a buffer the caller has already sized and drop whatever runs
 * past its end. Times in seconds become frame counts through FrameAt. Randomness comes from the
 * Random passed in, so the order of calls decides which numbers each sound gets.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace nightwake::soundgen {

std::uint64_t Random::Next() {
  // splitmix64: tiny, fast and identical on every platform.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53 and never
// 1.
double Random::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Random::Int(int lo, int hi) {
  // Needs hi >= lo: at hi = lo - 1 the divisor is zero. Int(1, 6) takes the remainder by 6, giving
  // 0..5, and shifts it to 1..6.
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

float PinkNoise::Next(Random& rng) {
  const double white = rng.Bipolar();
  // Six one-pole filters with staggered poles share one white sample; their sum approximates the
  // pink slope.
  b_[0] = 0.99886 * b_[0] + white * 0.0555179;
  b_[1] = 0.99332 * b_[1] + white * 0.0750759;
  b_[2] = 0.96900 * b_[2] + white * 0.1538520;
  b_[3] = 0.86650 * b_[3] + white * 0.3104856;
  b_[4] = 0.55000 * b_[4] + white * 0.5329522;
  b_[5] = -0.7616 * b_[5] - white * 0.0168980;
  const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362;
  // Stored after the sum, so this term reaches the output one call later.
  b_[6] = white * 0.115926;
  return static_cast<float>(pink * 0.11);
}

float BrownNoise::Next(Random& rng) {
  // A leaky sum of white noise: the 0.998 factor pulls it back towards zero, or the random walk
  // would drift without limit.
  y_ = 0.998 * y_ + 0.06 * rng.Bipolar();
  return static_cast<float>(y_ * 0.5);
}

double Phase::Advance(double hz, int rate) {
  const double before = value;
  value += hz / rate;
  // The floor wraps in both directions: 0.95 + 0.1 gives 0.05, and a step of -0.1 from 0.05 gives
  // 0.95.
  value -= std::floor(value);
  return before;
}

double SineAt(double phase) { return std::sin(kTwoPi * phase); }

double TriangleAt(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

double SawAt(double phase, double hz, int rate) {
  const double dt = hz / rate;
  double value = 2.0 * phase - 1.0;
  // Within one step of the wrap a parabola rounds off the jump: at phase 0 it lifts -1 to 0, and
  // just below phase 1 it pulls 1 down to 0, so both sides meet. At hz 0 neither branch runs, so
  // the zero dt is never a divisor.
  if (phase < dt) {
    const double x = phase / dt;
    value -= x + x - x * x - 1.0;
  } else if (phase > 1.0 - dt) {
    const double x = (phase - 1.0) / dt;
    value -= x * x + x + x + 1.0;
  }
  return value;
}

void OnePoleLowPass::SetCutoff(double hz, int rate) {
  // The clamp keeps a_ between 0 and 1, so Process moves towards its input without overshooting.
  // 1000 Hz at a rate of 48000 gives about 0.123.
  a_ = 1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, 0.49 * rate) / rate);
}

float OnePoleLowPass::Process(float x) {
  y_ += a_ * (x - y_);
  return static_cast<float>(y_);
}

void Biquad::Set(Kind kind, double hz, double q, int rate, double gainDb) {
  // Staying below half the rate keeps sin(w0), and so alpha, positive, which stability depends on;
  // the floor on q avoids a division by zero. z1_ and z2_ are left alone, so a running filter can
  // be retuned without restarting from silence.
  const double w0 = kTwoPi * std::clamp(hz, 10.0, 0.45 * rate) / rate;
  const double cosW = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (kind) {
    case Kind::LowPass:
      b0 = (1 - cosW) / 2; b1 = 1 - cosW; b2 = b0;
      a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
      break;
    case Kind::HighPass:
      b0 = (1 + cosW) / 2; b1 = -(1 + cosW); b2 = b0;
      a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
      break;
    case Kind::BandPass:  // 0 dB at the centre, so stacked resonances stay predictable
      b0 = alpha; b1 = 0; b2 = -alpha;
      a0 = 1 + alpha; a1 = -2 * cosW; a2 = 1 - alpha;
      break;
    case Kind::Peak: {
      // Divides by 40, not 20, because numerator and denominator each supply half the gain: at 12
      // dB a is about 2, and the gain at the centre is a * a, about 4.
      const double a = std::pow(10.0, gainDb / 40.0);
      b0 = 1 + alpha * a; b1 = -2 * cosW; b2 = 1 - alpha * a;
      a0 = 1 + alpha / a; a1 = -2 * cosW; a2 = 1 - alpha / a;
      break;
    }
  }
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // Reads the z2_ left by the previous sample, so it must run before z2_ is updated.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

void Filter(Samples& buffer, Biquad::Kind kind, double hz, double q, int rate, double gainDb) {
  // Starts from zero state on each call, so a sound split over two calls would not be filtered
  // continuously.
  Biquad filter;
  filter.Set(kind, hz, q, rate, gainDb);
  for (float& s : buffer) s = filter.Process(s);
}

double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double AttackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) {
    // Squared sine: flat at both ends and reaching 1 just where the exponential takes over from 1.
    // With attack 0 this branch is never entered, so nothing divides by zero.
    const double rise = std::sin(0.5 * std::numbers::pi * t / attack);
    return rise * rise;
  }
  return std::exp(-(t - attack) / tau);
}

double Curve::At(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().t) return points_.front().value;
  // Points must be in rising time order. Two points at the same time make a step, and the divisor
  // still stays above zero because t lies before b and not before a. Points (0, 0) and (2, 10)
  // give 2.5 at t = 0.5.
  for (std::size_t i = 1; i < points_.size(); ++i) {
    if (t < points_[i].t) {
      const Point& a = points_[i - 1];
      const Point& b = points_[i];
      return a.value + (b.value - a.value) * (t - a.t) / (b.t - a.t);
    }
  }
  return points_.back().value;
}

namespace {
std::size_t FrameAt(int rate, double seconds) {
  // Negative times become frame 0, since converting a negative double to an unsigned type is
  // undefined. 0.0015 s at 44100 is 66.15, so 66 frames.
  return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}
}  // namespace

Samples WrapLoop(const Samples& events, int rate, double loopSeconds, double renderSeconds) {
  // At least one frame, because the period is used as a divisor below.
  const std::size_t period = std::max<std::size_t>(1, FrameAt(rate, loopSeconds));
  Samples folded(period, 0.0f);
  // With a period of 100, frame 130 is added to frame 30, on top of what is already there.
  for (std::size_t i = 0; i < events.size(); ++i) folded[i % period] += events[i];
  Samples out(FrameAt(rate, renderSeconds), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = folded[i % period];
  return out;
}

void AddModes(Samples& out, int rate, double startSeconds, const std::vector<Mode>& modes,
              double gain) {
  const std::size_t start = FrameAt(rate, startSeconds);
  for (const Mode& mode : modes) {
    if (mode.hz >= 0.45 * rate) continue;  // above what this rate can carry
    // The inner min stops the unsigned subtraction from wrapping when the start lies past the end.
    // After 9 tau a mode has fallen by about 78 dB, so the cut is tiny.
    const std::size_t length =
        std::min(out.size() - std::min(start, out.size()), FrameAt(rate, mode.tau * 9.0));
    const double step = kTwoPi * mode.hz / rate;
    // One multiplication per frame replaces an exp call; after tau * rate frames the product is
    // 1/e.
    const double fall = std::exp(-1.0 / (mode.tau * rate));
    double amplitude = mode.amplitude * gain;
    for (std::size_t i = 0; i < length; ++i) {
      out[start + i] += static_cast<float>(amplitude * std::sin(step * i));
      amplitude *= fall;
    }
  }
}

void AddNoiseBurst(Samples& out, int rate, Random& rng, double startSeconds, double attack,
                   double tau, double centreHz, double q, double gain) {
  Biquad band;
  band.Set(Biquad::Kind::BandPass, centreHz, q, rate);
  const std::size_t start = FrameAt(rate, startSeconds);
  const std::size_t length = FrameAt(rate, attack + tau * 8.0);
  for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Takes one random draw per frame written, so a burst cut short by the buffer's end shifts the
    // numbers later sounds get from the same rng.
    out[start + i] += static_cast<float>(gain * AttackDecay(t, attack, tau) *
                                         band.Process(static_cast<float>(rng.Bipolar())));
  }
}

void AddThump(Samples& out, int rate, double startSeconds, double fromHz, double toHz,
              double tau, double gain) {
  const std::size_t start = FrameAt(rate, startSeconds);
  const std::size_t length = FrameAt(rate, tau * 8.0);
  // The pitch changes on each frame, so phase is accumulated; computing it as hz * t would bend
  // the glide.
  Phase phase;
  for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / (tau * 0.5));
    out[start + i] +=
        static_cast<float>(gain * AttackDecay(t, 0.002, tau) * SineAt(phase.Advance(hz, rate)));
  }
}

namespace {
// Delay line whose output is low-passed and fed back, so each trip is quieter and duller. The old
// sample must be read before its slot is overwritten, and the length must be at least 1.
class Comb {
 public:
  Comb(std::size_t length, double feedback, double damping)
      : line_(length, 0.0f), feedback_(feedback), damping_(damping) {}
  float Process(float x) {
    const float out = line_[index_];
    store_ = out * (1.0 - damping_) + store_ * damping_;
    line_[index_] = static_cast<float>(x + store_ * feedback_);
    index_ = (index_ + 1) % line_.size();
    return out;
  }

 private:
  Samples line_;
  std::size_t index_ = 0;
  double feedback_;
  double damping_;
  double store_ = 0.0;
};

// An impulse comes out at once, inverted, then after each trip round the line as 1, 0.5, 0.25 and
// so on, which thickens the comb echoes.
class AllPass {
 public:
  explicit AllPass(std::size_t length) : line_(length, 0.0f) {}
  float Process(float x) {
    const float delayed = line_[index_];
    line_[index_] = static_cast<float>(x + delayed * 0.5);
    index_ = (index_ + 1) % line_.size();
    return delayed - x;
  }

 private:
  Samples line_;
  std::size_t index_ = 0;
};
}  // namespace

void Reverb(Samples& buffer, int rate, double decaySeconds, double damping, double wet) {
  // Lengths are frames at 44100, rescaled to the actual rate: 1116 becomes 1215 at 48000.
  static constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllPassLengths[] = {556, 441, 341, 225};
  const double scale = rate / 44100.0;
  std::vector<Comb> combs;
  for (int length : kCombLengths) {
    const std::size_t frames = std::max<std::size_t>(1, std::lround(length * scale));
    // Chosen so that all trips within decaySeconds multiply to 0.001, or -60 dB. For 1116 frames
    // at 44100 and 2 s it is about 0.916, applied about 79 times. decaySeconds must be above zero.
    const double feedback = std::pow(10.0, -3.0 * frames / (decaySeconds * rate));
    combs.emplace_back(frames, feedback, damping);
  }
  std::vector<AllPass> allPasses;
  for (int length : kAllPassLengths)
    allPasses.emplace_back(std::max<std::size_t>(1, std::lround(length * scale)));
  for (float& s : buffer) {
    const float input = s * 0.1f;
    float tail = 0.0f;
    // Combs run in parallel on the same input; the all-passes then run in series on their sum.
    for (Comb& comb : combs) tail += comb.Process(input);
    for (AllPass& pass : allPasses) tail = pass.Process(tail);
    s = static_cast<float>(s * (1.0 - wet * 0.5) + tail * wet);
  }
}

void Echo(Samples& buffer, int rate, double delaySeconds, double feedback, double lowpassHz) {
  const std::size_t delay = std::max<std::size_t>(1, FrameAt(rate, delaySeconds));
  Samples line(delay, 0.0f);
  OnePoleLowPass darken;
  darken.SetCutoff(lowpassHz, rate);
  std::size_t index = 0;
  for (float& s : buffer) {
    const float delayed = line[index];
    // Stores s before the echo is added to it, or the feedback would count twice. With feedback
    // 0.5 the echoes start at 0.5, then 0.25 before darkening.
    line[index] = s + darken.Process(delayed) * static_cast<float>(feedback);
    index = (index + 1) % delay;
    s += delayed * static_cast<float>(feedback);
  }
}

Samples Silence(int rate, double seconds) { return Samples(FrameAt(rate, seconds), 0.0f); }

void MixInto(Samples& target, const Samples& source, std::size_t offset, double gain) {
  for (std::size_t i = 0; i < source.size() && offset + i < target.size(); ++i)
    target[offset + i] += static_cast<float>(source[i] * gain);
}

double Peak(const Samples& buffer) {
  double peak = 0.0;
  for (float s : buffer) peak = std::max(peak, static_cast<double>(std::abs(s)));
  return peak;
}

void Scale(Samples& buffer, double gain) {
  for (float& s : buffer) s = static_cast<float>(s * gain);
}

void FadeIn(Samples& buffer, int rate, double seconds) {
  // A fade longer than the buffer is shortened to fit; a zero length skips the loop and its
  // division.
  const std::size_t length = std::min(buffer.size(), FrameAt(rate, seconds));
  for (std::size_t i = 0; i < length; ++i)
    buffer[i] = static_cast<float>(buffer[i] * static_cast<double>(i) / length);
}

void FadeOut(Samples& buffer, int rate, double seconds) {
  const std::size_t length = std::min(buffer.size(), FrameAt(rate, seconds));
  for (std::size_t i = 0; i < length; ++i)
    buffer[buffer.size() - 1 - i] =
        static_cast<float>(buffer[buffer.size() - 1 - i] * static_cast<double>(i) / length);
}

void Saturate(Samples& buffer, double drive) {
  // Dividing by tanh(drive) keeps full scale at full scale while quiet samples rise: at drive 2,
  // 0.1 becomes about 0.205. Drive must not be 0.
  const double norm = std::tanh(drive);
  for (float& s : buffer) s = static_cast<float>(std::tanh(s * drive) / norm);
}

}  // namespace nightwake::soundgen
