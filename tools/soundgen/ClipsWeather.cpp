/*
 * Synthesises weather, night and room backgrounds, plus thunder and a distant gong. Thunder and
 * gong are single events of c.seconds; the others fill c.renderSeconds and treat c.seconds as the
 * loop length. Slow swings in the wind and the radio complete whole cycles in c.seconds, so they
 * end where they began. Chirps, creaks and clock ticks are first laid into a separate buffer a
 * little longer than the loop, which WrapLoop then turns into the rendered length. Random draws
 * come from c.rng in sequence, so their order shapes the result.
 */
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Clips.h"

namespace nightwake::soundgen {

namespace {
// Band-passed pink noise whose centre and level wander: the voice of wind through gaps.
void AddWind(Samples& out, int rate, Random& rng, double loopSeconds, double level) {
  // One noise source feeds both filters, so the broad body and the narrow whistle sound like the
  // same wind.
  PinkNoise noise;
  Biquad body;
  Biquad whistle;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Swells are whole cycles of the loop, so the wind returns to where it started.
    const double gust = 0.55 + 0.3 * std::sin(kTwoPi * 2 * t / loopSeconds) +
                        0.15 * std::sin(kTwoPi * 5 * t / loopSeconds + 1.3);
    // Retuning every 32 samples is often enough for so slow a glide and spares the cost of new
    // coefficients on each sample. gust stays between 0.1 and 1, so the body's centre moves within
    // 295 to 700 Hz and the whistle's within 662 to 1040 Hz.
    if (i % 32 == 0) {
      body.Set(Biquad::Kind::BandPass, 250 + 450 * gust, 1.2, rate);
      whistle.Set(Biquad::Kind::BandPass, 620 + 420 * gust, 25.0, rate);
    }
    const float n = noise.Next(rng);
    // The whistle is scaled by gust twice: at a gust of 0.5 the body falls to a half but the
    // whistle to a quarter, so it stands out only in strong wind.
    out[i] += static_cast<float>(level * gust * (body.Process(n) * 3.0 + whistle.Process(n) * 2.5 * gust));
  }
}
}  // namespace

Channels Thunder(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  const bool distant = variant == 2;
  // Variant 0 has the full crack, variant 2 none at all, and any other value one of half strength.
  const double crack = distant ? 0.0 : (variant == 0 ? 1.0 : 0.5);
  if (crack > 0.0) {
    for (int i = 0; i < 5; ++i) {
      // The first burst is fixed at 0.05 s and is the loudest; the other four scatter over the
      // next 0.3 s.
      const double t = 0.05 + (i == 0 ? 0.0 : 0.3 * rng.Uniform());
      AddNoiseBurst(out, c.rate, rng, t, 0.001, 0.04 + 0.05 * rng.Uniform(), 1800 + 2500 * rng.Uniform(), 0.4,
                    crack * (i == 0 ? 3.0 : 1.2));
    }
  }
  // The roll: rumbling bursts arriving from farther along the bolt.
  Samples rumble = Silence(c.rate, c.seconds);
  BrownNoise brown;
  // The nine swells are summed into one envelope and applied to a single brown noise, so
  // overlapping swells merge into one roll.
  Samples rollEnvelope(rumble.size(), 0.0f);
  for (int i = 0; i < 9; ++i) {
    const double at = 0.15 + rng.Range(0.0, c.seconds * 0.55);
    const double tau = rng.Range(0.6, 1.6);
    // Later arrivals are weaker: one that comes at half the clip's length is scaled by a further
    // 0.37.
    const double strength = rng.Range(0.4, 1.0) * std::exp(-at / (c.seconds * 0.5));
    for (std::size_t k = 0; k < rumble.size(); ++k)
      rollEnvelope[k] += static_cast<float>(strength * AttackDecay(static_cast<double>(k) / c.rate - at, 0.25, tau));
  }
  for (std::size_t k = 0; k < rumble.size(); ++k) rumble[k] = brown.Next(rng) * rollEnvelope[k];
  // The rumble has its own buffer so that this low cutoff does not dull the crack already in out.
  Filter(rumble, Biquad::Kind::LowPass, distant ? 110 : 180, 0.7, c.rate);
  Filter(rumble, Biquad::Kind::Peak, 55, 1.0, c.rate, 6.0);
  MixInto(out, rumble, 0, 6.0);
  if (distant) Filter(out, Biquad::Kind::LowPass, 600, 0.7, c.rate);
  Reverb(out, c.rate, 3.0, 0.5, 0.35);
  return Mono(out);
}

Channels Rain(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  PinkNoise noise;
  for (float& s : out) s = noise.Next(rng) * 0.5f;
  // The steady hiss is shaped before the drops go in, so these filters leave the drops untouched.
  Filter(out, Biquad::Kind::HighPass, 700, 0.7, c.rate);
  Filter(out, Biquad::Kind::LowPass, 7000, 0.7, c.rate);
  // The count scales with the rendered length to keep the density constant: 10 s gets 2500 drops
  // and 30 drips.
  const int drops = static_cast<int>(250 * c.renderSeconds);
  for (int i = 0; i < drops; ++i)
    AddNoiseBurst(out, c.rate, rng, rng.Range(0.0, c.renderSeconds), 0.0005, 0.002,
                  rng.Range(2000, 8000), 1.5, rng.Range(0.05, 0.4));
  const int drips = static_cast<int>(3 * c.renderSeconds);  // heavier drops off the window ledge
  for (int i = 0; i < drips; ++i)
    AddModes(out, c.rate, rng.Range(0.0, c.renderSeconds), {{rng.Range(1200, 2400), 0.015, 0.3}}, 0.5);
  return Mono(out);
}

Channels Wind(ClipContext& c) {
  Samples out = Silence(c.rate, c.renderSeconds);
  // The buffer covers the rendered length, but the swells are timed by the loop length c.seconds.
  AddWind(out, c.rate, c.rng, c.seconds, 1.0);
  return Mono(out);
}

Channels OutsideNight(ClipContext& c) {
  Random& rng = c.rng;
  // The extra second leaves room for a last chirp that starts late through its random offset.
  Samples events = Silence(c.rate, c.seconds + 1.0);
  // Three crickets, each chirping a whole number of times per loop.
  const double carriers[] = {4300, 4700, 3900};
  // The counts share no common factor, so apart from the small random offsets the three patterns
  // line up only at the start of the loop.
  const int chirpsPerLoop[] = {17, 13, 11};
  for (int cricket = 0; cricket < 3; ++cricket) {
    const double period = c.seconds / chirpsPerLoop[cricket];
    const double loudness = cricket == 0 ? 0.5 : 0.3;
    for (int chirp = 0; chirp < chirpsPerLoop[cricket]; ++chirp) {
      // Each chirp is delayed by up to 80 ms so that the rhythm is not mechanical; its four pulses
      // then follow 28 ms apart.
      const double start = chirp * period + rng.Range(0.0, 0.08);
      for (int pulse = 0; pulse < 4; ++pulse)
        AddModes(events, c.rate, start + pulse * 0.028, {{carriers[cricket], 0.006, loudness}}, 1.0);
    }
  }
  // The chirps are wrapped before the wind goes in, because AddWind already writes the full
  // rendered length.
  Samples out = WrapLoop(events, c.rate, c.seconds, c.renderSeconds);
  AddWind(out, c.rate, rng, c.seconds, 0.12);
  return Mono(out);
}

Channels HouseAmbience(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  // Mains hum from the wiring and the fridge: whole cycles of 50 Hz fit the loop exactly.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / c.rate;
    // This assigns instead of adding, so the hum has to be written before the air and the creaks
    // are mixed in.
    out[i] = static_cast<float>(0.25 * std::sin(kTwoPi * 50 * t) + 0.12 * std::sin(kTwoPi * 100 * t) +
                                0.04 * std::sin(kTwoPi * 150 * t));
  }
  PinkNoise room;
  Samples air = Silence(c.rate, c.renderSeconds);
  for (float& s : air) s = room.Next(rng);
  Filter(air, Biquad::Kind::LowPass, 350, 0.7, c.rate);
  MixInto(out, air, 0, 0.8);
  // The house settling: a few soft creaks, somewhere.
  Samples creaks = Silence(c.rate, c.seconds + 1.0);
  // With a shift of up to 1 s either way and a length of up to 0.8 s, the creaks fall between 1.5
  // s and 17.3 s. The earliest time must stay above 1 s, or the conversion to an unsigned sample
  // index could meet a negative number.
  for (double at : {2.5, 9.0, 15.5}) {
    const double length = rng.Range(0.4, 0.8);
    const Samples creak = Creak(c.rate, rng, length, Curve{{0, rng.Range(15, 30)}, {length, rng.Range(35, 60)}},
                                Curve{{0, 0}, {length * 0.3, 1}, {length, 0}}, rng.Range(0.8, 1.3));
    MixInto(creaks, creak, static_cast<std::size_t>((at + rng.Range(-1.0, 1.0)) * c.rate), 0.5);
  }
  // Reverb is applied to the creaks alone and before the wrap, so the hum stays dry and the tails
  // are wrapped along with the creaks.
  Reverb(creaks, c.rate, 1.2, 0.4, 0.4);
  MixInto(out, WrapLoop(creaks, c.rate, c.seconds, c.renderSeconds), 0, 1.0);
  return Mono(out);
}

Channels GongDistant(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  const double f0 = 98.0;
  const double ratios[] = {1.0, 1.52, 2.03, 2.48, 2.94, 3.55, 4.1};
  std::vector<Mode> modes;
  for (int k = 0; k < 7; ++k) {
    // Higher partials fade sooner: the first has a decay time of 5 s, the seventh about 1.8 s.
    const double tau = 5.0 / (1.0 + 0.3 * k);
    modes.push_back({f0 * ratios[k], tau, 1.0 / (1 + k)});
    // The offset is a fixed 0.35 Hz and not a ratio, so every pair beats at the same pace, once in
    // about 2.9 s.
    modes.push_back({f0 * ratios[k] + 0.35, tau, 0.6 / (1 + k)});  // a pair that beats slowly
  }
  AddModes(out, c.rate, 0.05, modes, 0.5);
  AddNoiseBurst(out, c.rate, rng, 0.05, 0.003, 0.02, 400, 0.8, 0.4);  // the padded mallet
  Filter(out, Biquad::Kind::LowPass, 1400, 0.7, c.rate);  // far away, through walls
  Reverb(out, c.rate, 3.5, 0.5, 0.6);
  return Mono(out);
}

Channels ClockTick(ClipContext& c) {
  Random& rng = c.rng;
  Samples events = Silence(c.rate, c.seconds + 0.5);
  // Even seconds get the higher tick and odd ones the lower tock. The loop should last an even
  // whole number of seconds: with 5, the tick at second 4 would be followed by the tick at second
  // 0.
  for (int second = 0; second < static_cast<int>(c.seconds); ++second) {
    const bool tick = second % 2 == 0;
    const double t = second + 0.01;
    AddModes(events, c.rate, t, {{tick ? 2800.0 : 2100.0, 0.005, 0.6}, {tick ? 4500.0 : 3300.0, 0.004, 0.4},
                                 {tick ? 6900.0 : 5200.0, 0.003, 0.2}, {620, 0.02, 0.25}}, 1.0);
    AddNoiseBurst(events, c.rate, rng, t, 0.0003, 0.0015, 5000, 1.0, 0.5);
  }
  // Comes before WrapLoop so that the last tick's reverb is part of what gets wrapped.
  Reverb(events, c.rate, 0.4, 0.5, 0.15);
  return Mono(WrapLoop(events, c.rate, c.seconds, c.renderSeconds));
}

Channels FireCrackle(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  BrownNoise roar;
  OnePoleLowPass flicker;
  flicker.SetCutoff(3.0, c.rate);
  // The roar never drops below half its level; noise smoothed at 3 Hz swells it slowly from there.
  for (float& s : out) s = roar.Next(rng) * (0.5f + 4.0f * std::abs(flicker.Process(static_cast<float>(rng.Bipolar()))));
  // Only the roar is darkened. The crackles are added afterwards and keep their brightness.
  Filter(out, Biquad::Kind::LowPass, 450, 0.7, c.rate);
  // Steps of 0.03 to 0.35 s average 0.19 s, which gives roughly five crackles a second, some of
  // them clusters.
  for (double t = 0.0; t < c.renderSeconds; t += rng.Range(0.03, 0.35)) {
    const int cluster = rng.Chance(0.2) ? rng.Int(2, 5) : 1;
    for (int i = 0; i < cluster; ++i)
      AddNoiseBurst(out, c.rate, rng, t + i * rng.Range(0.005, 0.02), 0.0003, rng.Range(0.001, 0.004),
                    rng.Range(1500, 5000), 1.0, rng.Range(0.3, 1.5));
  }
  return Mono(out);
}

Channels LampBuzz(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  // A failing ballast: a hard 100 Hz buzz that sputters out and catches again.
  const Curve supply{{0, 1}, {0.8, 1}, {0.85, 0.1}, {1.1, 0.2}, {1.15, 1}, {2.6, 1}, {2.62, 0},
                     {2.75, 0.6}, {2.8, 0.05}, {2.95, 1}, {4.0, 1}, {4.8, 1}, {4.85, 0.1}};
  Phase phase;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / c.rate;
    const double p = phase.Advance(100.0, c.rate);
    // Tripling and clamping flattens the sine wherever it exceeds a third of its peak, which adds
    // the harsh overtones; the second term adds 200 Hz.
    const double buzz = std::clamp(3.0 * SineAt(p), -1.0, 1.0) * 0.5 + 0.4 * SineAt(p * 2.0);
    out[i] = static_cast<float>(buzz * supply.At(t));
  }
  Filter(out, Biquad::Kind::Peak, 1200, 1.0, c.rate, 6.0);
  // These moments lie inside the two dips of supply, 0.8 to 1.15 s and 2.6 to 2.95 s, so they must
  // move with the curve.
  for (double t : {0.82, 0.9, 1.05, 2.6, 2.7, 2.82})
    AddNoiseBurst(out, c.rate, rng, t + rng.Range(0.0, 0.02), 0.0003, 0.003, 3500, 0.8, 1.5);  // arcing
  return Mono(out);
}

Channels MonitorStatic(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  OnePoleHighPass tilt;
  // Removing the lows leaves a thin hiss.
  tilt.SetCutoff(900, c.rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / c.rate;
    // Swings the level between 0.6 and 1, sixty times a second.
    const double flicker = 0.8 + 0.2 * std::sin(kTwoPi * 60 * t);
    out[i] = static_cast<float>(tilt.Process(static_cast<float>(rng.Bipolar())) * flicker * 0.6 +
                                0.03 * std::sin(kTwoPi * 15734 * t));  // the tube's line whine
  }
  return Mono(out);
}

Channels RadioStatic(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.renderSeconds);
  for (float& s : out) s = static_cast<float>(rng.Bipolar());
  // Filters the static before the whistle is added, so the whistle keeps an even level across its
  // glide.
  Filter(out, Biquad::Kind::BandPass, 1600, 0.5, c.rate);
  Phase whistle;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / c.rate;
    // This makes 12 whole swings per loop, between 0.4 and 1.
    const double wobble = 0.7 + 0.3 * std::sin(kTwoPi * 4.0 * t / c.seconds * 3.0);
    const double hz = 900 + 400 * std::sin(kTwoPi * t / c.seconds);  // a station drifting past
    // The phase is accumulated sample by sample, so the glide between 500 and 1300 Hz has no jumps
    // in the waveform.
    out[i] = static_cast<float>(out[i] * wobble + 0.08 * SineAt(whistle.Advance(hz, c.rate)));
  }
  for (double t = 0.0; t < c.renderSeconds; t += rng.Range(0.05, 0.4))
    AddNoiseBurst(out, c.rate, rng, t, 0.0003, 0.003, 2500, 0.7, 0.8);
  return Mono(out);
}

}  // namespace nightwake::soundgen
