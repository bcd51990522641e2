/*
 * Synthesises a coasting bicycle, a heavy door opening, and a gun's shot, empty click, reload and
 * falling shell. Each clip fills a silent buffer of c.seconds with metal ticks, thumps, noise
 * bursts or friction, at times counted in seconds from the clip's start. Saturate, Echo and Reverb
 * work on the buffer as it stands, so they come after the layers they are meant to colour.
 */
#include <cmath>

#include "tools/soundgen/Clips.h"

namespace nightwake::soundgen {

namespace {
// tau sets how long the metal rings: callers pass 0.003 s for a freewheel pawl and up to 0.04 s
// for the heavy lock.
std::vector<Mode> Tick(double hz, double tau) {
  return {{hz, tau, 0.5}, {hz * 1.62, tau * 0.7, 0.3}, {hz * 2.71, tau * 0.5, 0.2}};
}
}  // namespace

Channels Bicycle(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // The freewheel pawls ticking as the wheel coasts down, with the slack chain rattling.
  const Curve tickRate{{0, 22}, {2.2, 10}, {2.6, 0}};
  for (double t = 0.02; t < 2.5;) {
    AddModes(out, c.rate, t, Tick(3000 + 300 * rng.Uniform(), 0.003), 0.25);
    if (rng.Chance(0.5)) AddNoiseBurst(out, c.rate, rng, t + rng.Range(0.005, 0.03), 0.0005, 0.004, 2200, 2.0, 0.3);
    const double hz = tickRate.At(t);
    // Leaves before the division below when the wheel has all but stopped, since a rate near 0
    // would make the step enormous.
    if (hz <= 0.5) break;
    // At 22 ticks per second the next tick comes 45 ms later, at 10 it comes 100 ms later.
    t += 1.0 / hz;
  }
  // The bell, rung twice: two close partials beat, the classic shimmer.
  for (double t : {0.4, 0.75}) {
    // 2050 and 2063 Hz lie 13 Hz apart, so the bell throbs about 13 times a second.
    AddModes(out, c.rate, t, {{2050, 0.6, 0.6}, {2063, 0.6, 0.5}, {4710, 0.3, 0.3}, {6150, 0.2, 0.15}}, 1.0);
    AddNoiseBurst(out, c.rate, rng, t, 0.0003, 0.002, 5000, 1.0, 0.3);
  }
  Echo(out, c.rate, 0.21, 0.15, 2000);
  return Mono(out);
}

Channels EndDoorOpen(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddThump(out, c.rate, 0.08, 120, 70, 0.06, 0.9);  // the heavy lock lets go
  AddModes(out, c.rate, 0.08, Tick(700, 0.04), 0.8);
  AddModes(out, c.rate, 0.11, Tick(1500, 0.02), 0.4);
  const Samples hinge = Creak(c.rate, rng, c.seconds, Curve{{0.4, 18}, {1.5, 70}, {2.8, 45}, {3.6, 25}},
                              Curve{{0.4, 0}, {0.7, 0.7}, {2.5, 1}, {3.5, 0.5}, {3.9, 0}}, 0.6);
  // The hinge spans the whole clip and starts at sample 0, so the times in its curves are clip
  // times.
  MixInto(out, hinge, 0, 1.2);
  // The night comes in through the widening gap.
  AddFriction(out, c.rate, rng, Curve{{0.6, 0}, {2.5, 0.12}, {4.5, 0.2}}, Curve{{0.6, 300}, {4.5, 650}}, 1.0, 0.3);
  Reverb(out, c.rate, 1.5, 0.4, 0.3);
  return Mono(out);
}

// Three shots that differ a little in crack and body, so that a volley never sounds looped.
Channels GunShot(ClipContext& c, int variant) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  // variant indexes these three-entry arrays directly, so it must be 0, 1 or 2.
  const double crackHz[] = {3500, 3900, 3200};
  const double bodyHz[] = {160, 145, 175};
  const double tailHz[] = {1100, 1000, 1250};
  AddNoiseBurst(out, c.rate, rng, 0.002, 0.0003, 0.008, crackHz[variant], 0.3, 4.0);  // the muzzle crack
  AddThump(out, c.rate, 0.002, bodyHz[variant], 55, 0.05, 1.2);
  AddNoiseBurst(out, c.rate, rng, 0.002, 0.001, 0.03, tailHz[variant], 0.7, 1.5);
  // Distorts only the direct shot; the echo and the room are added afterwards and stay
  // undistorted.
  Saturate(out, 2.5);
  Echo(out, c.rate, 0.11, 0.25, 1800);
  Reverb(out, c.rate, 1.2, 0.4, 0.35);
  return Mono(out);
}

Channels GunEmptyClick(ClipContext& c) {
  Samples out = Silence(c.rate, c.seconds);
  AddModes(out, c.rate, 0.003, Tick(2600, 0.005), 1.0);
  AddNoiseBurst(out, c.rate, c.rng, 0.003, 0.0003, 0.001, 5000, 1.0, 0.5);
  AddThump(out, c.rate, 0.003, 420, 300, 0.006, 0.3);
  return Mono(out);
}

Channels GunReload(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  AddModes(out, c.rate, 0.05, Tick(1800, 0.01), 0.7);  // magazine released
  AddFriction(out, c.rate, rng, Curve{{0.08, 0}, {0.12, 0.2}, {0.25, 0}}, Curve{{0.08, 2800}}, 1.5, 0.5);
  AddThump(out, c.rate, 0.55, 200, 130, 0.02, 0.6);  // new magazine seated
  AddModes(out, c.rate, 0.55, Tick(1300, 0.015), 0.9);
  AddFriction(out, c.rate, rng, Curve{{0.78, 0}, {0.82, 0.3}, {0.9, 0}}, Curve{{0.78, 2000}, {0.9, 3500}}, 1.5, 0.5);
  // Follows the end of the friction at 0.9 s by 10 ms, so that scrape and stop are heard as one
  // movement.
  AddModes(out, c.rate, 0.91, Tick(2200, 0.012), 1.0);  // slide racked forward
  AddModes(out, c.rate, 0.98, Tick(1600, 0.015), 0.8);
  Reverb(out, c.rate, 0.5, 0.4, 0.15);
  return Mono(out);
}

Channels GunShellDrop(ClipContext& c) {
  Random& rng = c.rng;
  Samples out = Silence(c.rate, c.seconds);
  double strength = 1.0;
  for (double t : {0.0, 0.17, 0.29, 0.36, 0.41, 0.44}) {
    const double hz = 4100 * (1.0 + 0.03 * rng.Bipolar());
    AddModes(out, c.rate, t + 0.005, {{hz, 0.07, 0.5}, {hz * 1.68, 0.05, 0.35}, {hz * 2.4, 0.03, 0.2}}, strength);
    // The six hits play at 1, 0.65, 0.42, 0.27, 0.18 and 0.12 of full strength.
    strength *= 0.65;
  }
  Reverb(out, c.rate, 0.5, 0.3, 0.15);
  return Mono(out);
}

}  // namespace nightwake::soundgen
