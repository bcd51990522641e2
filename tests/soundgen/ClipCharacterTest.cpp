// Each clip has its energy where its kind of sound has it: thuds and thunder low, clicks and glass
// bright, creaks in the woody middle; clicks are over at once and thunder rolls on.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "tests/soundgen/WavReader.h"

namespace nightwake::soundgen::testing {
namespace {

// A clip that cannot be parsed fails the test here and comes back empty, with `rate` left as the
// caller set it. Both share functions then give 0, so the loops can go on to the next clip.
std::vector<double> FirstChannel(const std::string& name, int* rate) {
  std::string error;
  const auto wav = ParseWav(ReadBytes(GeneratedFolder() / (name + ".wav")), &error);
  if (!wav) {
    ADD_FAILURE() << name << ": " << error;
    return {};
  }
  *rate = wav->rate;
  return wav->Channel(0);
}

// Share of the clip's spectral energy between `lowHz` and `highHz` (iterative radix-2 FFT).
double BandShare(const std::vector<double>& signal, int rate, double lowHz, double highHz) {
  // Radix-2 halves the data at every stage, so the length goes up to a power of two, and the
  // samples past the signal's end stay zero: 1000 samples become 1024.
  std::size_t n = 1;
  while (n < signal.size()) n <<= 1;
  std::vector<std::complex<double>> x(n);
  for (std::size_t i = 0; i < signal.size(); ++i) x[i] = signal[i];
  // Puts the samples in bit-reversed order, which lets the stages below work in place. `j` counts
  // with its bits mirrored: for n = 8, i = 1 pairs with j = 4 and i = 3 with j = 6. Swapping only
  // when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Each stage joins two neighbouring transforms of length / 2 into one of `length`, so the stages
  // must run from short to long.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const std::complex<double> a = x[i + k], b = x[i + k + length / 2] * w;
        x[i + k] = a + b;
        x[i + k + length / 2] = a - b;
      }
    }
  }
  double inBand = 0.0, total = 0.0;
  // Bin 0 is the constant offset, not sound, and is left out even of bands that start at 0 Hz. The
  // input is real, so the upper half of the bins mirrors the lower and adds nothing.
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double hz = static_cast<double>(k) * rate / n;
    const double power = std::norm(x[k]);
    total += power;
    if (hz >= lowHz && hz < highHz) inBand += power;
  }
  return total > 0.0 ? inBand / total : 0.0;
}

// Share of the clip's energy, as the sum of squared samples, from `fromSeconds` up to but not
// including `toSeconds`. A silent or empty clip gives 0.
double TimeShare(const std::vector<double>& signal, int rate, double fromSeconds, double toSeconds) {
  double inWindow = 0.0, total = 0.0;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    total += signal[i] * signal[i];
    if (t >= fromSeconds && t < toSeconds) inWindow += signal[i] * signal[i];
  }
  return total > 0.0 ? inWindow / total : 0.0;
}

// The clip is named without folder or extension; `minShare` is the least part of its energy, 0 to
// 1, that must lie in the band.
struct BandCase {
  const char* clip;
  double lowHz, highHz;
  double minShare;
};

TEST(SoundClipCharacter, EnergySitsInTheBandOfItsKind) {
  const BandCase cases[] = {
      {"thunder_2", 0, 250, 0.7},           {"thunder_3", 0, 200, 0.8},
      {"heartbeat_loop", 0, 150, 0.85},     {"heartbeat_fast_loop", 0, 150, 0.85},
      {"throw_thud", 0, 400, 0.5},          {"box_drop", 0, 600, 0.6},
      {"footstep_carpet_1", 0, 600, 0.8},   {"footstep_wood_1", 50, 1500, 0.7},
      {"door_slam", 0, 1000, 0.6},          {"gong_distant", 80, 600, 0.7},
      {"door_creak_open_1", 300, 3500, 0.6}, {"door_creak_open_2", 300, 3500, 0.6},
      {"ghost_roar_1", 50, 2000, 0.7},      {"zombie_groan_1", 50, 2000, 0.7},
      {"player_hit_1", 100, 3000, 0.8},     {"menu_music_loop", 0, 1500, 0.8},
      {"ui_click", 2000, 11025, 0.6},       {"gun_empty_click", 1500, 20000, 0.6},
      {"glass_break", 2500, 20000, 0.6},    {"pickup_key", 2000, 20000, 0.6},
      {"gun_shell_drop", 3000, 20000, 0.7}, {"monitor_static_loop", 2000, 22050, 0.6},
      {"rain_loop", 1000, 11025, 0.6},      {"ambience_outside_night_loop", 3000, 5000, 0.3},
      {"ambience_house_loop", 0, 400, 0.7}, {"lamp_buzz_loop", 80, 3000, 0.8},
  };
  for (const BandCase& c : cases) {
    int rate = 0;
    const std::vector<double> signal = FirstChannel(c.clip, &rate);
    EXPECT_GE(BandShare(signal, rate, c.lowHz, c.highHz), c.minShare)
        << c.clip << " between " << c.lowHz << " and " << c.highHz << " Hz";
  }
}

// A window starting at 0 shows that a sound ends quickly: 0.95 by 0.03 s leaves at most 5% for
// later. A window starting late shows that it lasts.
struct TimeCase {
  const char* clip;
  double fromSeconds, toSeconds;
  double minShare;
};

TEST(SoundClipCharacter, ShortSoundsAreOverAtOnceAndRumblesRollOn) {
  const TimeCase cases[] = {
      {"ui_click", 0.0, 0.03, 0.95},       {"gun_empty_click", 0.0, 0.04, 0.9},
      {"ui_back", 0.0, 0.08, 0.95},        {"footstep_wood_2", 0.0, 0.2, 0.9},
      {"thunder_1", 1.5, 7.0, 0.3},        {"thunder_2", 2.0, 8.0, 0.3},
      {"gong_distant", 1.5, 6.0, 0.3},     {"menu_music_loop", 16.0, 32.0, 0.35},
  };
  for (const TimeCase& c : cases) {
    int rate = 0;
    const std::vector<double> signal = FirstChannel(c.clip, &rate);
    EXPECT_GE(TimeShare(signal, rate, c.fromSeconds, c.toSeconds), c.minShare)
        << c.clip << " from " << c.fromSeconds << " to " << c.toSeconds << " s";
  }
}

// A creak is a slid note, not a fixed hiss: its busiest band moves while the door swings.
TEST(SoundClipCharacter, CreakPitchSlides) {
  int rate = 0;
  const std::vector<double> creak = FirstChannel("door_creak_open_2", &rate);
  // Stops here because the slices below would reach past the end of an empty clip.
  ASSERT_FALSE(creak.empty());
  auto slice = [&](double from, double to) {
    // Times are in seconds and not clamped, so the clip must last at least until `to`.
    return std::vector<double>(creak.begin() + static_cast<std::ptrdiff_t>(from * rate),
                               creak.begin() + static_cast<std::ptrdiff_t>(to * rate));
  };
  // The friction pulse rate is the creak's pitch: the strongest repeat of its rectified envelope.
  auto pulsesPerSecond = [&](const std::vector<double>& part) {
    std::vector<double> envelope(part.size());
    double y = 0.0, mean = 0.0;
    // Follows the rectified signal, moving a fifth of the way to it at each sample, so a steady 1
    // gives 0.2, then 0.36. The mean is summed in the same pass.
    for (std::size_t i = 0; i < part.size(); ++i) mean += envelope[i] = y += 0.2 * (std::abs(part[i]) - y);
    mean /= envelope.size();
    // Without its mean taken off, the envelope's steady level would correlate at every lag and
    // hide the repeats.
    for (double& e : envelope) e -= mean;
    std::size_t bestLag = 0;
    double best = -1e300;
    // The lags cover 600 down to 15 pulses a second; at 44100 Hz that is 73 to 2940 samples.
    for (std::size_t lag = rate / 600; lag <= static_cast<std::size_t>(rate / 15); ++lag) {
      double sum = 0.0;
      for (std::size_t i = lag; i < envelope.size(); ++i) sum += envelope[i] * envelope[i - lag];
      // Longer lags have fewer pairs to sum, so the average is compared, not the sum.
      sum /= static_cast<double>(envelope.size() - lag);
      if (sum > best) best = sum, bestLag = lag;
    }
    return static_cast<double>(rate) / bestLag;
  };
  const double early = pulsesPerSecond(slice(0.15, 0.45));
  const double middle = pulsesPerSecond(slice(0.85, 1.15));
  // The pulse rate must more than double: from 40/s early on, the middle has to be above 80/s.
  EXPECT_GT(middle, early * 2.0) << "early " << early << "/s, middle " << middle << "/s";
}

}  // namespace
}  // namespace nightwake::soundgen::testing
