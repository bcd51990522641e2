/*
 * Synthesises household sounds: footsteps, doors, drawers, pickups, drops and breaking glass.
 * Creak and AddFriction are the two continuous textures, and clips elsewhere use them too. Each
 * clip starts from silence of c.seconds, adds thumps, noise bursts or ringing modes to one buffer,
 * and ends with a filter or reverb before Mono. Layers that form one impact share its start time,
 * so a time changed in one call must change in its companions. Variation is drawn from c.rng in
 * sequence, so adding or removing a draw alters what later draws give.
 */
#include <cmath>

#include "tools/soundgen/Clips.h"

namespace nightwake::soundgen {

// Returns a fresh buffer in which one-sample pulses excite four resonators in parallel. Both
// curves are read in seconds from the start of that buffer, so a caller that mixes it in at an
// offset must not write clip times into them.
Samples Creak(int rate, Random& rng, double seconds, const Curve& pulsesPerSecond,
              const Curve& loudness, double bodyScale) {
  Samples out = Silence(rate, seconds);
  // Resonances of a door leaf or a floor board; the friction pulses ring them.
  const double centres[] = {420.0, 780.0, 1350.0, 2300.0};
  const double gains[] = {1.0, 0.8, 0.5, 0.25};
  Biquad bodies[4];
  // bodyScale moves all four resonances together: 1.3 lifts 420 Hz to 546 Hz for a light board,
  // 0.6 drops it to 252 Hz for a heavy door.
  for (int k = 0; k < 4; ++k) bodies[k].Set(Biquad::Kind::BandPass, centres[k] * bodyScale, 12.0, rate);
  double phase = 0.0;
  double stretch = 1.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // At 70 pulses and 48000 samples per second, for example, the phase reaches 1 about every 686
    // samples.
    phase += pulsesPerSecond.At(t) * stretch / rate;
    double pulse = 0.0;
    if (phase >= 1.0) {
      // Keeping the remainder instead of zeroing the phase stops the rounding to whole samples
      // from slowing the average rate.
      phase -= 1.0;
      stretch = 1.0 + 0.04 * rng.Bipolar();  // stick-slip is never perfectly regular
      pulse = (0.7 + 0.3 * rng.Uniform()) * 6.0;
    }
    double sum = 0.0;
    // The resonators must also run on the zero samples, since their ringing between pulses is the
    // sound.
    for (int k = 0; k < 4; ++k) sum += gains[k] * bodies[k].Process(static_cast<float>(pulse));
    out[i] = static_cast<float>(sum * loudness.At(t));
  }
  // Wood swallows the top of each friction pulse; what is left is the creak's tone.
  Filter(out, Biquad::Kind::LowPass, 3500, 0.7, rate);
  return out;
}

// Adds band-passed pink noise to what out already holds. grit blends a steady level with a slowly
// wandering one: at 0 the factor is exactly 1, at 0.7 it can sink to 0.3 and swell from there.
void AddFriction(Samples& out, int rate, Random& rng, const Curve& loudness, const Curve& centreHz,
                 double q, double grit) {
  Biquad band;
  OnePoleLowPass gritSmoother;
  gritSmoother.SetCutoff(60.0, rate);
  PinkNoise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double level = loudness.At(t);
    // Silent samples are skipped before any random draw, so they do not advance the generator.
    if (level <= 0.0) continue;
    if (i % 32 == 0) band.Set(Biquad::Kind::BandPass, centreHz.At(t), q, rate);
    const double roughness = 1.0 - grit + grit * std::abs(gritSmoother.Process(static_cast<float>(rng.Bipolar() * 4.0)));
    out[i] += static_cast<float>(level * roughness * band.Process(noise.Next(rng)) * 4.0);
  }
}

namespace {
// A small wooden knock: the body of a board, box or door frame.
std::vector<Mode> WoodModes(double scale) {
  // Each mode is a frequency, a decay time and a gain. scale touches only the frequencies: 0.8
  // turns 210 Hz into 168 Hz with the same 0.05 s decay.
  return {{210 * scale, 0.05, 0.4}, {470 * scale, 0.03, 0.3}, {930 * scale, 0.018, 0.18},
          {1680 * scale, 0.01, 0.1}};
}
// A small metal tick: latches, keys, bolts.
std::vector<Mode> MetalModes(double hz, double tau) {
  // Ratios that are not whole numbers make this sound like metal and not like a note, and the
  // higher partials die sooner.
  return {{hz, tau, 0.5}, {hz * 1.73, tau * 0.8, 0.35}, {hz * 2.91, tau * 0.6, 0.25},
          {hz * 4.37, tau * 0.4, 0.15}};
}
}  // namespace

Channels FootstepWood(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  const double heel = 0.008;
  AddThump(out, c.rate, heel, 150 + 30 * rng.Uniform(), 70, 0.03, 0.9);
  AddNoiseBurst(out, c.rate, rng, heel, 0.001, 0.01, 380 + 200 * rng.Uniform(), 1.2, 1.4);
  AddModes(out, c.rate, heel, WoodModes(0.9 + 0.25 * rng.Uniform()), 0.5);
  // The toe follows the heel by 70 to 110 ms for draws between 0 and 1.
  const double toe = heel + 0.07 + 0.04 * rng.Uniform();
  AddThump(out, c.rate, toe, 190, 95, 0.02, 0.4);
  AddNoiseBurst(out, c.rate, rng, toe, 0.001, 0.008, 900, 1.0, 0.5);
  AddNoiseBurst(out, c.rate, rng, toe + 0.004, 0.008, 0.02, 3200, 0.8, 0.06);  // sole scuff
  // Only variant 3 steps on a loose board, heard from 0.12 s to 0.42 s. It goes in before the
  // reverb so that it shares the step's room.
  if (variant == 3) {
    const Samples board = Creak(c.rate, rng, 0.3, Curve{{0, 35}, {0.25, 70}},
                                Curve{{0, 0}, {0.05, 0.25}, {0.2, 0.2}, {0.3, 0}}, 1.3);
    MixInto(out, board, static_cast<std::size_t>(0.12 * c.rate), 1.0);
  }
  Reverb(out, c.rate, 0.6, 0.5, 0.12);
  return Mono(out);
}

// Variants differ by 20 Hz steps in the thump's first frequency: 110 Hz for variant 0, 150 Hz for
// variant 2.
Channels FootstepCarpet(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  const double heel = 0.01;
  // Pile swallows the click: a slow-attack thump and a soft brush, nothing above a few kHz.
  AddThump(out, c.rate, heel, 110 + 20 * variant, 60, 0.035, 0.8);
  AddNoiseBurst(out, c.rate, rng, heel, 0.012, 0.03, 260, 0.9, 1.0);
  AddNoiseBurst(out, c.rate, rng, heel + 0.09 + 0.03 * rng.Uniform(), 0.02, 0.04, 1100, 0.7, 0.18);
  // Runs after all the layers so that it dulls thump and brushes alike. No reverb follows, which
  // keeps the step dry.
  Filter(out, Biquad::Kind::LowPass, 1800, 0.7, c.rate);
  return Mono(out);
}

Channels DoorCreakOpen(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddModes(out, c.rate, 0.01, MetalModes(1900, 0.012), 0.5);  // latch lets go
  // Variant 0 is the shorter opening, silent again by 1.7 s; any other value takes the longer
  // creak that ends at 2.1 s. The values are friction pulses per second, not a tone's frequency.
  const Curve pitch = variant == 0
      ? Curve{{0.05, 30}, {0.35, 90}, {0.8, 260}, {1.2, 190}, {1.55, 70}}
      : Curve{{0.05, 40}, {0.5, 180}, {1.0, 420}, {1.4, 300}, {1.8, 120}, {2.1, 50}};
  const Curve loudness = variant == 0
      ? Curve{{0.05, 0}, {0.15, 0.6}, {0.6, 1.0}, {1.3, 0.8}, {1.7, 0}}
      : Curve{{0.05, 0}, {0.25, 0.5}, {0.9, 1.0}, {1.6, 0.7}, {2.1, 0}};
  // The creak is as long as the clip and goes in at sample 0, so its curve times are clip times.
  MixInto(out, Creak(c.rate, rng, c.seconds, pitch, loudness, variant == 0 ? 1.0 : 1.2), 0, 1.0);
  Reverb(out, c.rate, 0.9, 0.4, 0.25);
  return Mono(out);
}

Channels DoorClose(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // The noise of the swing fades to nothing at 0.3 s, the moment the leaf meets the frame in the
  // calls below.
  AddFriction(out, c.rate, rng, Curve{{0, 0}, {0.2, 0.08}, {0.3, 0}}, Curve{{0, 300}, {0.3, 500}}, 0.7, 0.2);
  AddThump(out, c.rate, 0.3, 120, 60, 0.06, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.3, 0.001, 0.015, 450, 1.0, 1.2);
  AddModes(out, c.rate, 0.3, WoodModes(0.8), 0.6);
  AddModes(out, c.rate, 0.305, MetalModes(2500, 0.01), 0.5);  // latch catches
  Reverb(out, c.rate, 0.8, 0.4, 0.25);
  return Mono(out);
}

Channels DoorSlam(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddThump(out, c.rate, 0.02, 95, 45, 0.12, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.02, 0.001, 0.03, 600, 0.5, 2.0);
  AddModes(out, c.rate, 0.02, WoodModes(0.7), 1.2);
  for (double t : {0.045, 0.07, 0.1, 0.125}) AddModes(out, c.rate, t, MetalModes(2100 + 400 * rng.Uniform(), 0.012), 0.35);
  // Saturating before the reverb thickens the blow itself and leaves the room's tail undistorted.
  Saturate(out, 1.8);
  Reverb(out, c.rate, 1.4, 0.35, 0.35);
  return Mono(out);
}

Channels DoorLockedRattle(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  for (double t : {0.03, 0.2, 0.38, 0.52}) {
    // One draw scales the whole tug, so its metal, thump and noise stay in proportion.
    const double push = 0.6 + 0.4 * rng.Uniform();
    AddModes(out, c.rate, t, MetalModes(1200 + 300 * rng.Uniform(), 0.018), 0.6 * push);
    AddThump(out, c.rate, t + 0.004, 160, 90, 0.02, 0.5 * push);
    AddNoiseBurst(out, c.rate, rng, t + 0.002, 0.001, 0.01, 900, 1.2, 0.8 * push);
    AddModes(out, c.rate, t + 0.03, MetalModes(1800, 0.01), 0.2 * push);  // handle springs back
  }
  Reverb(out, c.rate, 0.6, 0.4, 0.2);
  return Mono(out);
}

Channels DoorUnlockClick(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddNoiseBurst(out, c.rate, rng, 0.01, 0.02, 0.025, 4200, 2.0, 0.25);  // key turning
  AddModes(out, c.rate, 0.11, MetalModes(2300, 0.008), 0.8);
  AddNoiseBurst(out, c.rate, rng, 0.11, 0.0005, 0.002, 6000, 1.0, 0.6);
  AddModes(out, c.rate, 0.2, MetalModes(950, 0.02), 0.9);  // bolt slides home
  AddThump(out, c.rate, 0.2, 260, 180, 0.015, 0.4);
  Reverb(out, c.rate, 0.5, 0.4, 0.15);
  return Mono(out);
}

Channels DrawerOpen(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // The slide reaches zero loudness at 0.6 s, exactly when the drawer hits its stop.
  AddFriction(out, c.rate, rng, Curve{{0, 0}, {0.05, 0.5}, {0.4, 0.4}, {0.55, 0.15}, {0.6, 0}},
              Curve{{0, 500}, {0.6, 850}}, 1.4, 0.7);
  AddThump(out, c.rate, 0.6, 170, 110, 0.03, 0.8);  // runs against its stop
  AddModes(out, c.rate, 0.6, WoodModes(1.2), 0.4);
  for (double t : {0.615, 0.64}) AddModes(out, c.rate, t, MetalModes(2600 + 900 * rng.Uniform(), 0.02), 0.15);
  Reverb(out, c.rate, 0.6, 0.5, 0.15);
  return Mono(out);
}

Channels DrawerClose(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // Here the noise falls in pitch, from 800 to 550 Hz, where DrawerOpen rises, and it ends on the
  // impact at 0.36 s.
  AddFriction(out, c.rate, rng, Curve{{0, 0}, {0.04, 0.5}, {0.3, 0.5}, {0.36, 0}},
              Curve{{0, 800}, {0.36, 550}}, 1.4, 0.7);
  AddThump(out, c.rate, 0.36, 140, 80, 0.045, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.36, 0.001, 0.012, 500, 1.0, 1.0);
  AddModes(out, c.rate, 0.36, WoodModes(1.0), 0.7);
  Reverb(out, c.rate, 0.6, 0.5, 0.18);
  return Mono(out);
}

Channels PickupKey(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddNoiseBurst(out, c.rate, rng, 0.0, 0.03, 0.04, 2500, 0.8, 0.15);  // hand brushing the surface
  for (int i = 0; i < 6; ++i) {
    // The strikes fall at random between 20 and 240 ms. They need no sorting, because each is
    // added into the same buffer.
    const double t = 0.02 + 0.22 * rng.Uniform();
    const double hz = 2200 + 1800 * rng.Uniform();
    AddModes(out, c.rate, t, {{hz, 0.08, 0.5}, {hz * 2.76, 0.05, 0.3}, {hz * 5.4, 0.03, 0.15}},
             0.4 + 0.4 * rng.Uniform());
  }
  Reverb(out, c.rate, 0.5, 0.3, 0.15);
  return Mono(out);
}

Channels PickupItem(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddNoiseBurst(out, c.rate, rng, 0.0, 0.03, 0.05, 2300, 0.7, 0.4);
  AddModes(out, c.rate, 0.07, {{1400, 0.012, 0.5}, {2900, 0.008, 0.3}}, 0.6);
  AddThump(out, c.rate, 0.07, 320, 220, 0.015, 0.4);
  Reverb(out, c.rate, 0.5, 0.4, 0.12);
  return Mono(out);
}

Channels BottleDrop(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // The gaps shrink from 0.18 to 0.13, 0.09 and 0.06 s, as they do when a bouncing object loses
  // height.
  const double bounces[] = {0.0, 0.18, 0.31, 0.4, 0.46};
  double strength = 1.0;
  for (double t : bounces) {
    const double detune = 1.0 + 0.02 * rng.Bipolar();
    AddModes(out, c.rate, t + 0.005,
             {{880 * detune, 0.15, 0.4}, {2280 * detune, 0.09, 0.35}, {4150 * detune, 0.05, 0.2},
              {6100 * detune, 0.03, 0.1}}, strength * 0.7);
    AddThump(out, c.rate, t + 0.005, 220, 140, 0.02, strength * 0.6);
    // The five bounces play at 1, 0.6, 0.36, 0.22 and 0.13 of full strength.
    strength *= 0.6;
  }
  // After the last bounce at 0.46 s, faint gritty noise from 0.5 to 0.9 s suggests the bottle
  // rolling away.
  AddFriction(out, c.rate, rng, Curve{{0.5, 0}, {0.55, 0.05}, {0.9, 0}}, Curve{{0.5, 1400}}, 2.0, 0.9);
  Reverb(out, c.rate, 0.7, 0.4, 0.2);
  return Mono(out);
}

Channels BoxDrop(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddThump(out, c.rate, 0.005, 95, 60, 0.05, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.005, 0.001, 0.03, 420, 0.6, 1.4);
  // A second landing at about a third of the first thump's gain.
  AddThump(out, c.rate, 0.13, 110, 70, 0.03, 0.35);
  AddNoiseBurst(out, c.rate, rng, 0.13, 0.001, 0.02, 500, 0.6, 0.4);
  Reverb(out, c.rate, 0.6, 0.5, 0.15);
  return Mono(out);
}

Channels ThrowThud(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddThump(out, c.rate, 0.005, 75, 40, 0.09, 1.0);
  AddNoiseBurst(out, c.rate, rng, 0.005, 0.001, 0.04, 260, 0.7, 1.5);
  AddModes(out, c.rate, 0.005, WoodModes(0.7), 0.6);
  Reverb(out, c.rate, 0.9, 0.5, 0.2);
  return Mono(out);
}

Channels GlassBreak(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddNoiseBurst(out, c.rate, rng, 0.005, 0.0005, 0.02, 3000, 0.5, 2.5);  // the crack
  AddThump(out, c.rate, 0.005, 260, 160, 0.025, 0.5);
  AddNoiseBurst(out, c.rate, rng, 0.01, 0.005, 0.3, 5500, 0.7, 0.3);  // shards scattering
  for (int i = 0; i < 45; ++i) {
    // Inverts an exponential distribution: a draw of 0 gives 0.01 s, 0.5 about 0.24 s and 1 about
    // 1.14 s. The factor 0.96 keeps the logarithm's argument at 0.04 or more, so the time stays
    // finite.
    const double t = 0.01 - 0.35 * std::log(1.0 - 0.96 * rng.Uniform());  // dense early, thinning
    const double hz = 2500 + 6500 * rng.Uniform();
    // Later shards are softer as well as rarer: by 0.6 s the exponential has dropped to 0.37.
    const double strength = std::exp(-t / 0.6) * (0.3 + 0.7 * rng.Uniform());
    AddModes(out, c.rate, t, {{hz, 0.06, 0.5}, {hz * 1.71, 0.04, 0.3}, {hz * 2.93, 0.025, 0.2}}, strength * 0.6);
  }
  Reverb(out, c.rate, 1.0, 0.3, 0.25);
  return Mono(out);
}

}  // namespace nightwake::soundgen
