// The scare figures and the ghost's noise points: a figure that appears as the player walks up
// (once per approach), hurts him and takes the controls for 2 s; noise points and bumped
// objects that call the ghost; and the safety volume below the floor.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/adversaries/GlitchCheck.h"
#include "game/adversaries/JS_Monitor.h"
#include "game/adversaries/JS_Random.h"
#include "game/adversaries/PushRigidbodys.h"
#include "game/adversaries/TriggerGhost.h"
#include "game/player/RBCharacterController.h"
#include "tests/adversaries/GhostWorld.h"

namespace nw::test {
namespace {

// At z = 12 this is 7 m beyond the trigger box of a figure at z = 4, which ends at z = 5, so a
// later move into the box counts as a fresh entry.
constexpr Vec3 kFar{0, 0.9f, 12};  // where the player waits, away from the figure and the noises

// A test calls LoadWith first and, when its scene holds a figure, WireFigure next, because the
// scene text sets neither the renderer nor the animation player that the figure's JS_Random uses.
class Scares : public GhostLevel {
 protected:
  // With the ghost's ray distance at 0, a change of her chase position in these tests can be put
  // down to a noise. The player is moved away before the 0.2 s of stepping, so the test body
  // begins with him settled outside any figure's box.
  void LoadWith(const std::string& objects) {
    GhostLevelOptions o;
    o.ghostFields = R"("rayDistance": 0)";  // she only hears
    o.ghostAt = {0, 0, -12};
    o.objects = objects;
    Load(o);
    PlacePlayer(kFar);
    world.StepSeconds(0.2);
  }
  // A figure in a 2 m trigger box at `at`, with a TriggerGhost when `lure`.
  static std::string Figure(Vec3 at, float possibility, bool lure) {
    // The result is a single JSON object without a trailing comma, ready to be joined into the
    // object list. The optional TriggerGhost entry brings its own leading comma, so the component
    // array stays valid either way. The chance goes to JS_Random alone; TriggerGhost keeps its
    // default.
    return R"({ "name": "ScareFigure", "position": )" + Vec(at) + R"(, "components": [
        { "component": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
        { "component": "MeshFilter", "mesh": "Box" },
        { "component": "MeshRenderer", "materials": [ { "shader": "Standard" } ] },
        { "component": "Animation" },
        { "component": "JS_Random", "_possibility": )" +
           std::to_string(possibility) + " }" + (lure ? R"(, { "component": "TriggerGhost" })" : "") + " ] }";
  }
  // Looks the figure up by name on each call and dereferences the result at once, so the scene
  // must already hold an object called ScareFigure.
  JS_Random* FigureAt() { return world.Find("ScareFigure")->GetComponent<JS_Random>(); }
  // Hands the figure its renderer, its animation player and `clips` empty clips. The ASSERT macros
  // return from this helper and not from the calling test, which is also why it has to return
  // void.
  void WireFigure(int clips) {
    ASSERT_NE(world.Find("ScareFigure"), nullptr);
    JS_Random* f = FigureAt();
    ASSERT_NE(f, nullptr);
    f->figure = world.Find("ScareFigure")->GetComponent<Renderer>();
    f->anim = world.Find("ScareFigure")->GetComponent<Animation>();
    for (int i = 0; i < clips; ++i) {
      auto clip = std::make_shared<AnimationClip>();
      // Names count from 1 while the logged pick counts from 0: with one clip, pick 0 is Scare1.
      clip->name = "Scare" + std::to_string(i + 1);
      f->anim->AddClip(clip);
    }
    f->Start();  // hides the figure it was just given
  }
  // Reads the player's isMoving flag, which stands for having the controls and not for walking: a
  // player who stands still still reads true.
  bool ControlsOn() { return player->isMoving; }
};

TEST_F(Scares, AFigureScaresOncePerApproachAndCostsAHitAndTwoSecondsOfControl) {
  // A chance of 1 makes the scare certain, so the test does not depend on the random sequence.
  LoadWith(Figure({0, 1, 4}, 1, false));
  WireFigure(1);
  Renderer* body = world.Find("ScareFigure")->GetComponent<Renderer>();
  EXPECT_FALSE(body->enabled()) << "hidden until the scare";
  // Taken before the approach, so the hit is checked as a difference and the test does not rely on
  // the starting health.
  const int hp = player->HP;

  // The box spans x -1 to 1, y 0 to 2 and z 3 to 5, so this point lies well inside it.
  PlacePlayer({0, 0.9f, 4});
  // Two frames last about 0.03 s: enough for the entry to be noticed, and well short of the blow
  // at 0.15 s.
  world.Step(2);
  EXPECT_TRUE(Logged("JumpScare!"));
  EXPECT_TRUE(Logged("Count: 1 RNG: 0"));
  EXPECT_TRUE(Logged("ClipName: Scare1")) << "one clip: always that clip";
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(FigureAt()->anim->IsPlaying("Scare1"));
  EXPECT_EQ(player->HP, hp) << "the blow lands 0.15 s later";
  world.StepSeconds(0.16);
  EXPECT_EQ(player->HP, hp - 1);
  EXPECT_FALSE(ControlsOn());
  // The time since the approach is now roughly 0.03 + 0.16 + 1.9 = 2.09 s, just before the
  // controls return at 2.15 s. The next 0.15 s carries it past that point, so the two checks
  // bracket the moment.
  world.StepSeconds(1.9);
  EXPECT_FALSE(ControlsOn());
  world.StepSeconds(0.15);
  EXPECT_TRUE(ControlsOn()) << "2.15 s after the approach";

  world.StepSeconds(3);  // staying inside: no new chance
  EXPECT_EQ(world.log().Count("JumpScare!"), 1);
  PlacePlayer(kFar);
  // The exit has to be seen by the physics before the player is put back. Without these frames the
  // two placements would look like one unbroken stay, and no second scare would be due.
  world.Step(3);
  EXPECT_FALSE(FigureAt()->inRange());
  PlacePlayer({0, 0.9f, 4});
  world.Step(3);
  EXPECT_EQ(world.log().Count("JumpScare!"), 2) << "a new approach, a new scare";
}

// Two cases share one scene. The approach with chance 0 must stay silent; after that Scare is
// called directly, which skips the roll and leaves the clip list empty.
TEST_F(Scares, AFigureWithNoChanceOrNoClipsAndAScareThatKills) {
  LoadWith(Figure({0, 1, 4}, 0, false));
  WireFigure(0);
  PlacePlayer({0, 0.9f, 4});
  world.StepSeconds(1);
  EXPECT_FALSE(Logged("JumpScare!")) << "chance 0";

  // With one point left, the single hit of the scare is fatal.
  player->HP = 1;
  FigureAt()->Scare();  // no clips: shown, silent about clip names, still hurts
  EXPECT_TRUE(Logged("Count: 0 RNG: 0"));
  EXPECT_FALSE(Logged("ClipName: "));
  // Longer than the 2.15 s after which a living player gets his controls back, so the check below
  // would catch a late hand-over.
  world.StepSeconds(2.3);
  EXPECT_FALSE(player->alive);
  EXPECT_FALSE(ControlsOn()) << "the dead are not handed the controls back";
}

TEST_F(Scares, AFiguresNoiseCallsTheHuntingGhost) {
  LoadWith(Figure({4, 1, 4}, 1, true));
  WireFigure(2);
  ghost->InitGhost(Difficulty::Medium);
  world.StepSeconds(1);
  // Called directly while the player still waits at kFar, so a chase position near (4, 4) can come
  // from the figure's noise and not from where he stands.
  FigureAt()->Scare();
  // Compared on the ground plane, x against x and z against z, since the figure's centre is 1 m
  // above the floor.
  EXPECT_LT(glm::distance(Vec2(ghost->lastChasePosition.x, ghost->lastChasePosition.z), Vec2(4, 4)), 0.5f);
}

// Each row: whether she hunts, the noise point's chance and place, and whether she is sent.
struct LureCase {
  // Also becomes the test's name once other characters are turned into underscores, so two rows
  // must still differ after that change.
  const char* name;
  bool hunting;
  float possibility;
  // Serves both as the noise point's position and as the place where the ghost's chase position is
  // expected.
  Vec3 at;
  bool sent;
};

// The first row is the one that succeeds; each of the others changes a single condition of it: the
// hunt, the place or the chance. A failing row therefore points at one rule.
const LureCase kLureCases[] = {
    {"a hunting ghost comes to a noise she can reach", true, 1, {5, 0.5f, 5}, true},
    {"a ghost not yet hunting hears nothing", false, 1, {5, 0.5f, 5}, false},
    {"a noise off the walkable floor stays silent", true, 1, {50, 0.5f, 50}, false},
    {"a noise point with no chance stays silent", true, 0, {5, 0.5f, 5}, false},
};

// GhostLevel is a plain fixture, so the parameter support is mixed in through WithParamInterface.
class GhostLure : public GhostLevel, public testing::WithParamInterface<LureCase> {};

TEST_P(GhostLure, SendsTheGhostOnlyWhenSheHuntsCanReachItAndTheChanceFalls) {
  const LureCase& c = GetParam();
  GhostLevelOptions o;
  o.ghostFields = R"("rayDistance": 0)";
  o.objects = R"({ "name": "Bottle", "position": )" + Vec(c.at) +
              R"(, "components": [ { "component": "TriggerGhost", "_possibility": )" +
              std::to_string(c.possibility) + " } ] }";
  Load(o);
  // InitGhost is what starts the hunt; without it the ghost stands in the level but must ignore
  // the noise.
  if (c.hunting) ghost->InitGhost(Difficulty::Medium);
  world.StepSeconds(1);
  // Taken after the settling second and directly before the call. No frame runs between the call
  // and the checks, so a difference can come from nothing but the noise, which must act at once.
  const Vec3 before = ghost->lastChasePosition;
  world.Find("Bottle")->GetComponent<TriggerGhost>()->TriggerGhostPosition();
  const bool moved = glm::distance(Vec2(ghost->lastChasePosition.x, ghost->lastChasePosition.z),
                                   Vec2(c.at.x, c.at.z)) < 0.5f;
  EXPECT_EQ(moved, c.sent);
  if (!c.sent) {
    // Exact equality is stricter than not being near the noise: a refused call must leave the old
    // target untouched.
    EXPECT_EQ(ghost->lastChasePosition, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GhostLure, testing::ValuesIn(kLureCases),
                         [](const testing::TestParamInfo<LureCase>& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "a noise point" becomes "a_noise_point". The cast matters because
                           // isalnum is undefined for negative char values.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A bare TestWorld has no ghost, so the call must end quietly, before any complaint about a path.
TEST(TriggerGhostAlone, WithoutAGhostANoiseDoesNothing) {
  TestWorld w;
  auto* lure = w.Create("Bottle")->AddComponent<TriggerGhost>();
  w.Step();
  lure->TriggerGhostPosition();
  EXPECT_FALSE(w.log().Contains("Cant Calculate Path"));
}

// A light loose crate the player walks into from the side.
std::string Crate(Vec3 at, bool kinematic = false) {
  // A cube of 0.6 m, so a centre at y = 0.3 puts its underside at y = 0. The kinematic flag is
  // written as a bare JSON literal, without quotes.
  return R"({ "name": "Crate", "tag": "Interactable", "position": )" + Vec(at) + R"(, "components": [
      { "component": "BoxCollider", "size": [0.6, 0.6, 0.6] },
      { "component": "Rigidbody", "mass": 0.3, "isKinematic": )" +
         std::string(kinematic ? "true" : "false") + R"( } ] })";
}

// Builds on Scares for its loading helper; LoadCrate has to run before the other helpers, since it
// creates the crate and sets `pusher`.
class Bumps : public Scares {
 protected:
  // Starts the hunt so that a bump has a listener, then places the player at the origin. The
  // crate's near face is at z = 2 - 0.3 = 1.7, and the second of stepping lets everything come to
  // rest.
  void LoadCrate(bool kinematic = false) {
    LoadWith(Crate({0, 0.3f, 2}, kinematic));
    pusher = player->gameObject().AddComponent<PushRigidbodys>();
    pusher->Awake();
    ghost->InitGhost(Difficulty::Medium);
    PlacePlayer({0, 0.9f, 0});
    world.StepSeconds(1);
  }
  // Walks the player's capsule into the crate along +Z for `seconds`.
  void WalkIntoCrate(double seconds) {
    const double end = world.engine().time().time + seconds;
    while (world.engine().time().time < end) {
      // One frame's share of 2 m/s along +Z, so half a second of walking asks for about 1 m of
      // travel.
      player->cc->Move(Vec3(0, 0, 2.0f * static_cast<float>(TestWorld::kDt)));
      world.Step();
    }
  }
  Vec3 crate() { return world.Find("Crate")->transform().position(); }
  PushRigidbodys* pusher = nullptr;
};

TEST_F(Bumps, ABumpPushesTheCrateAndCallsTheGhostOnceInTwoSeconds) {
  LoadCrate();
  const Vec3 start = crate();
  double walked = 0;
  // Walks one frame at a time, so the bump is timed to within a frame. The 2 s limit ends the loop
  // if the crate is never reached.
  while (!pusher->waiting() && walked < 2) {
    WalkIntoCrate(TestWorld::kDt);
    walked += TestWorld::kDt;
  }
  ASSERT_TRUE(pusher->waiting()) << "the player reached the crate";
  const double bumpedAt = world.engine().time().time;
  EXPECT_EQ(pusher->lastHitObject(), world.Find("Crate"));
  EXPECT_LT(glm::distance(Vec2(ghost->lastChasePosition.x, ghost->lastChasePosition.z),
                          Vec2(crate().x, crate().z)), 1.0f);

  // An impossible target serves as a marker: a second report within the quiet time would overwrite
  // it.
  ghost->lastChasePosition = Vec3(-99);
  WalkIntoCrate(0.5);
  EXPECT_GT(crate().z - start.z, 0.01f) << "shoved along, away from the player";
  EXPECT_EQ(ghost->lastChasePosition, Vec3(-99)) << "within the quiet time: no second report";
  ASSERT_GE(StepUntil([&] { return !pusher->waiting(); }, 3), 0);
  // The tolerance of 0.05 s is about three frames.
  EXPECT_NEAR(world.engine().time().time - bumpedAt, 2.0, 0.05) << "2 s after the bump";
}

// The scene differs from that of the bump test in the kinematic flag alone.
TEST_F(Bumps, AFixedCrateIsNeitherPushedNorHeard) {
  LoadCrate(true);
  const Vec3 start = crate();
  WalkIntoCrate(0.6);
  EXPECT_NEAR(glm::distance(crate(), start), 0.0f, 1e-4f);
  EXPECT_FALSE(pusher->waiting());
}

// The safety volume below the floor, 10 m under it.
TEST_F(Scares, ThePlayerAndALooseObjectFallingThroughAreSetBackAtStartHeight) {
  // The volume is 2 m high around y = -10, so its top is at -9. The crate starts with its
  // underside at -8.3, 0.7 m above it, and drops in by itself.
  LoadWith(R"({ "name": "Below", "position": [0, -10, 0], "components": [
                  { "component": "BoxCollider", "size": [30, 2, 30], "isTrigger": true },
                  { "component": "GlitchCheck" } ] }, )" +
           Crate({3, -8, 3}));
  auto* check = world.Find("Below")->GetComponent<GlitchCheck>();
  // The player's start height in this level, plus 0.2 m.
  EXPECT_GT(check->restoreHeight(), 0.2f);
  // Read from the component, so the test follows the level's start height and repeats no number.
  const float height = check->restoreHeight();

  // Neither x nor z is zero, so a reset that moved him to the origin, and not just upwards, would
  // show.
  PlacePlayer({2, -10, 5});
  world.Step(3);
  EXPECT_NEAR(player->transform().position().y, height, 0.1f);
  EXPECT_NEAR(player->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(player->transform().position().z, 5, 0.05f);

  world.StepSeconds(1.5);  // the crate falls into the volume
  const Vec3 c = world.Find("Crate")->transform().position();
  // Far above the top of the volume at -9, a height the falling crate can regain only by being
  // lifted.
  EXPECT_GT(c.y, -2.0f) << "set back up";
  EXPECT_NEAR(c.x, 3, 0.1f);
}

}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {

// A screen with its own dark picture, and the player's capsule as the volume would report it.
struct MonitorWorld {
  // Declared first and so destroyed last: the raw pointers below point at objects that live in
  // this world.
  TestWorld w;
  JS_Monitor* monitor = nullptr;
  // Stays null when the constructor is told to leave out the material; Flashing and UntilFlash
  // must not be called then.
  MaterialRef screen;
  TextureRef own = std::make_shared<Texture>("ScreenOff", 4, 4);
  Collider* playerCapsule = nullptr;
  // The seed fixes the world's random sequence, so a run can be repeated. Chance and material are
  // set before the first step, so they are in place when the monitor begins to run.
  explicit MonitorWorld(float possibility = 1, bool material = true, uint64_t seed = 1) : w(seed) {
    GameObject* m = w.Create("Monitor");
    m->AddComponent<MeshRenderer>();
    monitor = m->AddComponent<JS_Monitor>();
    monitor->possibility = possibility;
    if (material) {
      screen = std::make_shared<Material>();
      screen->SetMainTexture(own);
      monitor->screenMaterial = screen;
    }
    GameObject* p = w.Create("Player");
    p->SetTag("Playr");
    playerCapsule = p->AddComponent<BoxCollider>();
    w.Step();
  }
  // Compares the pictures by pointer, so anything other than the very texture set in the
  // constructor counts as a flash.
  bool Flashing() const { return screen->mainTexture() != own; }
  // Steps until the screen shows a scare picture; the seconds it took, or -1.
  double UntilFlash(double limit) {
    // The screen is looked at before the step, so a picture that is already lit gives 0, which
    // callers accept as success.
    for (double t = 0; t < limit; t += TestWorld::kDt) {
      if (Flashing()) return t;
      w.Step();
    }
    return -1;
  }
};

// Twelve seeds vary both the wait and the picture; the set gathers the names seen, so both
// pictures must turn up at least once over all runs.
TEST(JS_Monitor, FlashesOneOfTheFolderPicturesForUnderASecondWithinNineSeconds) {
  std::set<std::string> shown;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    MonitorWorld m(1, true, seed);
    ASSERT_EQ(m.monitor->pictures().size(), 2u) << "the two faces of the folder";
    // The handler is called directly, so no physics or player movement takes part in the timing.
    m.monitor->OnTriggerEnter(*m.playerCapsule);
    EXPECT_TRUE(m.w.log().Contains("JumpScare!"));
    const double wait = m.UntilFlash(10);
    ASSERT_GE(wait, 0) << "seed " << seed;
    // Nine seconds plus about three frames of slack.
    EXPECT_LE(wait, 9.05);
    shown.insert(m.screen->mainTexture()->name());
    double lit = 0;
    while (m.Flashing() && lit < 1) {
      m.w.Step();
      lit += TestWorld::kDt;
    }
    // The longest flash is 0.6 s; two frames are allowed for because the loop counts in whole
    // steps.
    EXPECT_LE(lit, 0.6 + 2 * TestWorld::kDt) << "back to its own picture";
    EXPECT_EQ(m.screen->mainTexture(), m.own);
  }
  EXPECT_EQ(shown.size(), 2u) << "every picture takes part";
}

TEST(JS_Monitor, OneChancePerApproachAndASecondScareStartsOver) {
  MonitorWorld m(1);
  m.monitor->OnTriggerEnter(*m.playerCapsule);
  m.monitor->OnTriggerEnter(*m.playerCapsule);  // still inside
  EXPECT_EQ(m.w.log().Count("JumpScare!"), 1);
  // Leaving ends the stay but not the scare already under way: the flash still has to arrive
  // below.
  m.monitor->OnTriggerExit(*m.playerCapsule);
  EXPECT_FALSE(m.monitor->inRange());
  ASSERT_GE(m.UntilFlash(10), 0);
  m.monitor->OnTriggerEnter(*m.playerCapsule);  // back again, mid-flash
  EXPECT_EQ(m.w.log().Count("JumpScare!"), 2);
  EXPECT_EQ(m.screen->mainTexture(), m.own) << "a new scare first shows the screen's own picture";

  MonitorWorld never(0);
  never.monitor->OnTriggerEnter(*never.playerCapsule);
  EXPECT_LT(never.UntilFlash(10), 0) << "chance 0";
}

// The component is asked for again after the steps and no pointer to it is kept, because it should
// have destroyed itself by then.
TEST(JS_Monitor, WithoutAScreenMaterialItRemovesItself) {
  TestWorld w;
  GameObject* m = w.Create("Monitor");  // no renderer to take a material from either
  m->AddComponent<JS_Monitor>();
  w.Step(2);
  EXPECT_TRUE(w.log().Contains("JS Material Missing!"));
  EXPECT_EQ(m->GetComponent<JS_Monitor>(), nullptr);
}

}  // namespace
}  // namespace nw::test
