/*
 * Builds the keyed animation clips of three controllers and writes them as JSON. Small helpers
 * compose poses from bone angles in degrees, and Cycle and Once string poses into looping and
 * one-off clips. The controller functions collect the clips as states, and ControllerJson passes
 * each one to ClipJson. Key times are fractions of a clip's length, a pose's hips value is an
 * offset from the rest position, and a negative pitch swings a limb forward.
 */
#include "tools/figuregen/Clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace nightwake::figuregen {

namespace {

using nw::Vec3;
constexpr float kPi = 3.14159265f;
constexpr float kDeg = 180.0f / kPi;

// Each side mirrored: the left limb's roll and yaw turn the other way on the right.
Vec3 Mirror(Vec3 e) { return {e.x, -e.y, -e.z}; }
// Both sides are given as if for the left arm. The right values are mirrored here, so equal
// arguments make a symmetric pose.
Pose& Arms(Pose& p, Vec3 upper, Vec3 fore, Vec3 rightUpper, Vec3 rightFore) {
  p.Set(kUpperArmL, upper).Set(kForearmL, fore).Set(kUpperArmR, Mirror(rightUpper)).Set(kForearmR, Mirror(rightFore));
  return p;
}
Pose& BothArms(Pose& p, Vec3 upper, Vec3 fore) { return Arms(p, upper, fore, upper, fore); }

// The legs standing straight, the feet flat.
Pose& Stand(Pose& p) {
  // Counts on the shin and the foot following their thigh in the bone numbering.
  for (int leg : {kThighL, kThighR}) p.Set(leg, {0, 0, 0}).Set(leg + 1, {0, 0, 0}).Set(leg + 2, {0, 0, 0});
  return p;
}

// Knees buckled by `bend` degrees with the feet kept flat under the hips, which sink to match.
Pose& Crouch(Pose& p, const Skeleton& s, float bend) {
  const float a = s.build.thigh, b = s.build.shin, half = bend / 2 / kDeg;
  // The three turns cancel out, which keeps the sole level: a bend of 8 gives -4, 8 and -4.
  for (int leg : {kThighL, kThighR}) p.Set(leg, {-bend / 2, 0, 0}).Set(leg + 1, {bend, 0, 0}).Set(leg + 2, {-bend / 2, 0, 0});
  // The sink is added to the offset already in the pose, while the leg angles are set outright. A
  // bend of 50 lowers the hips by about 9 percent of the leg.
  p.hips.y += (a + b) * std::cos(half) - (a + b);
  return p;
}

// Blends each angle on its own in a straight line, w = 0 giving a and 1 giving b, which suits
// poses that lie close together.
Pose Mix(const Pose& a, const Pose& b, float w) {
  Pose p;
  for (int i = 0; i < kBoneCount; ++i) p.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * w;
  p.hips = a.hips + (b.hips - a.hips) * w;
  return p;
}

// A loop of `n` keys from a function of the phase 0..1, closed on the first key.
ClipDef Cycle(const std::string& name, float length, int n, const std::function<Pose(float)>& at) {
  ClipDef c{name, length, true, 0, {}};
  // The last key asks for phase 0 again, so it equals the first exactly, where a sine taken at
  // phase 1 would be slightly off.
  for (int i = 0; i <= n; ++i) c.keys.push_back({static_cast<float>(i) / n, at(i == n ? 0.0f : static_cast<float>(i) / n)});
  return c;
}

ClipDef Once(const std::string& name, float length, float forward, std::vector<Key> keys) {
  return ClipDef{name, length, false, forward, std::move(keys)};
}

// ---- The zombie -------------------------------------------------------------------------------

// Hunched, the head hanging (the look-at turns the head itself, so no clip keys it away from
// rest), the arms half raised.
Pose ZombieUpper() {
  Pose p;
  p.Set(kSpine, {10, 0, 0}).Set(kChest, {12, 0, -4}).Set(kNeck, {14, 0, 6});
  Arms(p, {-64, 0, -6}, {-24, 0, 0}, {-50, 0, -10}, {-34, 0, 0});
  return p;
}

Pose ZombieStand(const Skeleton& s) {
  Pose p = ZombieUpper();
  Crouch(p, s, 8);
  return p;
}

Pose ZombieHit(const Skeleton& s, float roll) {
  Pose p = ZombieStand(s);
  p.Set(kSpine, {-8, 0, roll * 0.5f}).Set(kChest, {-16, 0, roll}).Set(kNeck, {-6, 0, roll * 0.5f});
  BothArms(p, {8, 0, -30}, {-10, 0, 0});
  return p;
}

// Fallen on the back (forward -1) or on the face (1), turned by `twist` degrees onto a side.
Pose ZombieFallen(const Skeleton& s, float forward, float twist) {
  Pose p;
  Stand(p);
  p.Set(kHips, {forward * 86, twist, twist * 0.6f}).Set(kSpine, {forward * 4, 0, 0}).Set(kChest, {forward * 4, 0, 0});
  p.Set(kNeck, {forward > 0 ? -30.0f : 20.0f, 0, 10});
  // The offset counts from rest, so taking away the hip height leaves the hips 0.12 above the
  // floor whatever the build.
  p.hips.y = 0.12f - s.hipHeight();
  if (forward > 0) BothArms(p, {-150, 0, -30}, {-20, 0, 0});
  else Arms(p, {-160, 0, -30}, {-30, 0, 0}, {-10, 0, -50}, {-20, 0, 0});
  return p;
}

// The body is down at 0.75 of 1.6 s, that is after 1.2 s, and lies still for the rest. The value
// of forward is 1 or -1, as it sets the sign of the fall's angles.
ClipDef ZombieDeath(const Skeleton& s, const std::string& name, float forward, float twist) {
  Pose buckle = ZombieStand(s);
  Crouch(buckle, s, 50);
  buckle.Set(kHips, {forward * 20, twist * 0.3f, 0}).Set(kChest, {forward * 18, 0, twist * 0.2f});
  BothArms(buckle, {-20, 0, -25}, {-30, 0, 0});
  const Pose down = ZombieFallen(s, forward, twist);
  return Once(name, 1.6f, 0, {{0, ZombieStand(s)}, {0.3f, buckle}, {0.75f, down}, {1, down}});
}

// A striking arm goes up to -150 and is down at -40 by 0.55 of the clip, 0.77 s in; an idle one
// stays low. Winding up for a one-handed blow rolls the chest 10 degrees, to opposite sides for
// left and right, and a two-handed one leaves it level.
ClipDef ZombieAttack(const Skeleton& s, const std::string& name, bool left, bool right) {
  Pose wind = ZombieStand(s), strike = ZombieStand(s);
  wind.Set(kChest, {-6, 0, left && !right ? 10.0f : right && !left ? -10.0f : 0.0f});
  strike.Set(kSpine, {18, 0, 0}).Set(kChest, {22, 0, 0});
  Arms(wind, left ? Vec3{-150, 0, -15} : Vec3{-40, 0, -8}, {-40, 0, 0}, right ? Vec3{-150, 0, -15} : Vec3{-36, 0, -10}, {-40, 0, 0});
  Arms(strike, left ? Vec3{-40, 0, 10} : Vec3{-30, 0, -8}, {-10, 0, 0}, right ? Vec3{-40, 0, 10} : Vec3{-30, 0, -10}, {-10, 0, 0});
  return Once(name, 1.4f, 0.2f, {{0, ZombieStand(s)}, {0.35f, wind}, {0.55f, strike}, {1, ZombieStand(s)}});
}

// ---- The pale woman ---------------------------------------------------------------------------

Pose WomanUpper() {
  Pose p;
  p.Set(kSpine, {4, 0, 0}).Set(kChest, {6, 0, 0}).Set(kNeck, {12, 0, 0}).Set(kHead, {22, 0, -4});
  Arms(p, {-6, 0, -3}, {-6, 0, 0}, {-5, 0, -3}, {-8, 0, 0});
  return p;
}

Pose WomanStand() {
  Pose p = WomanUpper();
  return Stand(p);
}

Pose WomanReach(float arms, float head) {
  Pose p = WomanStand();
  BothArms(p, {arms, 0, 6}, {-12, 0, 0});
  p.Set(kHead, {head, 0, 0});
  return p;
}

}  // namespace

// A planted foot moves back as fast as the figure moves forward, so it does not slide over the
// ground. At 0.9 for 1.6 s one step is 0.72. The legs and the hips' height in upper are
// overwritten, so it matters only for the rest of the body.
ClipDef Walk(const Skeleton& s, const std::string& name, float length, float forward, float kneeLift,
             const Pose& upper, float arms) {
  const float L = s.legLength();
  const float step = forward * length / 2;  // how far a planted foot slides back under the body
  const float reach = std::asin(std::min(step / 2 / L, 0.99f));
  // One leg at phase u (0..1: planted the first half, swinging the second): thigh angle forward
  // (radians) and knee bend (degrees).
  auto leg = [&](float u, float& thigh, float& knee) {
    if (u < 0.5f) {
      // The foot is L * sin(thigh) ahead of the hip, so the arcsine moves it evenly from step / 2
      // through 0 at u = 0.25 to -step / 2.
      thigh = std::asin((step / 2 - step * (u / 0.5f)) / L);
      knee = 0;
    } else {
      const float q = (u - 0.5f) / 0.5f;
      // Eases from the angle where the planted half ended to the one where it begins again, so the
      // thigh does not jump.
      thigh = -reach + 2 * reach * (0.5f - 0.5f * std::cos(kPi * q));
      knee = kneeLift * std::sin(kPi * q);
    }
  };
  ClipDef c = Cycle(name, length, 16, [&](float u) {
    Pose p = upper;
    float stanceThigh = 0;
    for (int side = 0; side < 2; ++side) {
      // The legs are half a cycle apart, so exactly one is planted on each key and stanceThigh is
      // always set.
      const float phase = std::fmod(u + 0.5f * static_cast<float>(side), 1.0f);
      float thigh = 0, knee = 0;
      leg(phase, thigh, knee);
      if (phase < 0.5f) stanceThigh = thigh;
      const int bone = side == 0 ? kThighL : kThighR;
      p.Set(bone, {-thigh * kDeg, 0, 0}).Set(bone + 1, {knee, 0, 0}).Set(bone + 2, {thigh * kDeg - knee, 0, 0});
    }
    // Lowers the hips by the height a slanted leg loses, to keep the planted foot on the ground.
    // With a leg of 0.8 and the foot 0.36 ahead, that is about 0.086.
    p.hips.y = L * std::cos(stanceThigh) - L;
    const float swing = std::sin(2 * kPi * u) * arms;
    p.Add(kUpperArmL, {swing, 0, 0}).Add(kUpperArmR, {-swing, 0, 0});
    p.Add(kChest, {0, std::sin(2 * kPi * u) * 4, 0});
    return p;
  });
  c.forward = forward;
  return c;
}

ControllerDef ZombieController(const Skeleton& s) {
  // The head is listed as unanimated, so ClipJson writes no track for it.
  ControllerDef c{"Zombie", "Figure/", "idle", {}, {kHead}};
  c.states.push_back(Cycle("idle", 3.2f, 8, [&](float u) {
    Pose p = ZombieStand(s);
    const float w = std::sin(2 * kPi * u);
    p.Add(kChest, {w * 2, 0, w * 3}).Add(kSpine, {-w, 0, 0}).Add(kUpperArmL, {w * 4, 0, 0}).Add(kUpperArmR, {-w * 3, 0, 0});
    p.hips.x = w * 0.012f;
    return p;
  }));
  // A stiff walk: straight-legged, the knees hardly lifting.
  c.states.push_back(Walk(s, "walk", 1.6f, 0.9f, 24, ZombieUpper(), 6));
  Pose shout = ZombieStand(s);
  shout.Set(kSpine, {-6, 0, 0}).Set(kChest, {-16, 0, 0}).Set(kNeck, {-10, 0, 0});
  BothArms(shout, {-30, 0, -60}, {-20, 0, 0});
  c.states.push_back(Once("shout", 1.3f, 0, {{0, ZombieStand(s)}, {0.3f, shout}, {0.8f, shout}, {1, ZombieStand(s)}}));
  c.states.push_back(ZombieAttack(s, "attack1", true, false));
  c.states.push_back(ZombieAttack(s, "attack2", false, true));
  c.states.push_back(ZombieAttack(s, "attack3", true, true));
  const float rolls[3] = {0, 16, -16};
  // The negative forward carries the body back during a hit: 0.2 * 0.7 = 0.14.
  for (int i = 0; i < 3; ++i)
    c.states.push_back(Once("hit" + std::to_string(i + 1), 0.7f, -0.2f,
                            {{0, ZombieStand(s)}, {0.25f, ZombieHit(s, rolls[i])}, {1, ZombieStand(s)}}));
  c.states.push_back(ZombieDeath(s, "death1", -1, 0));
  c.states.push_back(ZombieDeath(s, "death2", 1, 0));
  c.states.push_back(ZombieDeath(s, "death3", -1, 30));
  // Two equal keys hold the pose that death1 ends in.
  const Pose dead = ZombieFallen(s, -1, 0);
  c.states.push_back(Once("dead", 1, 0, {{0, dead}, {1, dead}}));
  return c;
}

ControllerDef GhostController(const Skeleton& s) {
  ControllerDef c{"Ghost", "Figure/", "_idle", {}, {}};
  c.states.push_back(Cycle("_idle", 3, 8, [&](float u) {
    Pose p = WomanStand();
    const float w = std::sin(2 * kPi * u);
    p.Add(kChest, {w * 1.5f, 0, w}).Add(kHead, {w * 2, w * 8, -w * 5});
    p.hips.y = 0.01f * w;
    return p;
  }));
  // She drifts forward with her arms reaching out and her head hung; the playback speed sets
  // walking against running.
  Pose reaching = WomanUpper();
  BothArms(reaching, {-72, 0, -6}, {-10, 0, 0});
  reaching.Set(kHead, {18, 0, 8}).Set(kSpine, {8, 0, 0}).Set(kChest, {6, 0, 0});
  c.states.push_back(Walk(s, "run_forward", 1.1f, 1.5f, 40, reaching, 6));
  const float rolls[3] = {0, 30, -30};
  for (int i = 0; i < 3; ++i) {
    Pose back = WomanStand();
    back.Set(kChest, {-12, 0, rolls[i] * 0.3f}).Set(kNeck, {-10, 0, 0}).Set(kHead, {-30, rolls[i], rolls[i]});
    // The second roar keeps the arms hanging. The third passes through both lines, and the later
    // one wins with the arms raised higher.
    if (i != 1) BothArms(back, {-20, 0, -55}, {-10, 0, 0});
    if (i == 2) BothArms(back, {-120, 0, -20}, {-20, 0, 0});
    const float lengths[3] = {2.4f, 2.2f, 2.8f};
    // Between 0.28 and 0.8 she eases a fifth of the way back, the head's pitch going from -30 to
    // -19.6, before the full return.
    c.states.push_back(Once("roar" + std::to_string(i + 1), lengths[i], 0,
                            {{0, WomanStand()}, {0.28f, back}, {0.8f, Mix(back, WomanStand(), 0.2f)}, {1, WomanStand()}}));
  }
  // The catch: she lunges at his face with both hands, then holds him.
  const float attackLengths[3] = {1.6f, 1.4f, 1.8f}, attackForward[3] = {0.3f, 0.4f, 0.2f};
  // Each attack starts with the arms at -70, close to the -72 of run_forward, and ends on the grab
  // without returning to the stand. The third lifts only the right arm high.
  for (int i = 0; i < 3; ++i) {
    Pose raise = WomanReach(i == 1 ? -90.0f : -160.0f, -20);
    Pose grab = WomanReach(-85, 10);
    grab.Set(kChest, {14, 0, 0});
    if (i == 2) raise.Set(kUpperArmL, {-60, 0, -5}), grab.Set(kHead, {5, 0, 25});
    c.states.push_back(Once("attack" + std::to_string(i + 1), attackLengths[i], attackForward[i],
                            {{0, WomanReach(-70, 10)}, {0.3f, raise}, {0.5f, grab}, {1, grab}}));
  }
  return c;
}

ControllerDef WatcherController(const Skeleton&) {
  ControllerDef c{"Watcher", "", "stand", {}, {}};
  // She stands too still; now and then her head tilts.
  c.states.push_back(Cycle("stand", 6, 6, [](float u) {
    Pose p = WomanStand();
    // The keys fall a second apart, and those at 2, 3 and 4 s carry the tilt of 18.
    p.Set(kHead, {26, 0, u > 0.3f && u < 0.7f ? 18.0f : -6.0f});
    return p;
  }));
  return c;
}

// Neither clip returns to standing. The twitch strikes twice, at 0.18 s and 0.54 s, and the second
// time it stays.
std::vector<ClipDef> WatcherScareClips(const Skeleton&) {
  Pose lunge = WomanReach(-95, -10);
  lunge.Set(kChest, {16, 0, 0}).Set(kSpine, {10, 0, 0});
  Pose twitch = WomanStand();
  twitch.Set(kHead, {10, 30, 40}).Set(kChest, {0, 0, -8});
  return {Once("Watcher_Lunge", 0.8f, 0, {{0, WomanStand()}, {0.3f, lunge}, {1, lunge}}),
          Once("Watcher_Twitch", 1.2f, 0, {{0, WomanStand()}, {0.15f, twitch}, {0.3f, WomanStand()}, {0.45f, twitch}, {1, twitch}})};
}

nw::Json ClipJson(const ClipDef& clip, const std::string& prefix, const Skeleton& s,
                  const std::vector<int>& unanimated) {
  // Rounding in double keeps the JSON short: 0.0625 becomes 0.063, without the tail of digits a
  // float would bring.
  auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
  auto vec = [&](Vec3 v) { return nw::Json::array({round(v.x), round(v.y), round(v.z)}); };
  nw::Json j;
  j["name"] = clip.name;
  j["length"] = round(clip.length);
  if (clip.loop) j["loop"] = true;
  if (clip.forward != 0) j["rootMotion"] = vec({0, 0, clip.forward});
  nw::Json tracks = nw::Json::array();
  for (int b = 0; b < kBoneCount; ++b) {
    if (std::find(unanimated.begin(), unanimated.end(), b) != unanimated.end()) continue;
    nw::Json keys = nw::Json::array();
    for (const Key& k : clip.keys) {
      nw::Json key = {{"time", round(k.time)}, {"rotation", vec(k.pose.euler[b])}};
      // Only the hips get a position; the other bones just turn.
      if (b == kHips) key["position"] = vec(s.offset[kHips] + k.pose.hips);
      keys.push_back(key);
    }
    tracks.push_back({{"path", prefix + BonePath(b)}, {"keys", keys}});
  }
  j["tracks"] = tracks;
  return j;
}

// All states share the controller's path prefix and its list of unanimated bones.
nw::Json ControllerJson(const ControllerDef& c, const Skeleton& s) {
  nw::Json states = nw::Json::array();
  for (const ClipDef& clip : c.states) states.push_back(ClipJson(clip, c.prefix, s, c.unanimated));
  return {{"default", c.defaultState}, {"states", states}};
}

}  // namespace nightwake::figuregen
