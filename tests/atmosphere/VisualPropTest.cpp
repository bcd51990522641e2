// Props that dress the house: flickering glows, a faulty lamp, pictures chosen at random, the
// security room's monitors.
#include <map>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/atmosphere/Blinking_light.h"
#include "game/atmosphere/FlickerSprite.h"
#include "game/atmosphere/RandomBlackboards.h"
#include "game/atmosphere/RandomTexture.h"
#include "game/atmosphere/SecurityCamera.h"
#include "game/atmosphere/SecurityPC.h"
#include "tests/atmosphere/AtmosphereWorld.h"

namespace nw {
namespace {

// The sprite gets the same name as its texture, so tests can tell pictures apart by name.
SpriteRef Picture(const std::string& name) {
  return MakeSprite(std::make_shared<Texture>(name, 4, 4), name);
}

// Takes one or more object entries separated by commas and returns the first root, or null if the
// scene has none.
GameObject* Load(TestWorld& w, const std::string& objects) {
  std::string error;
  EXPECT_TRUE(w.LoadScene(R"({ "objects": [ )" + objects + " ] }", &error)) << error;
  return w.scene().roots().empty() ? nullptr : w.scene().roots().front();
}

TEST(Blinking_light, SwitchesItsListedLightsAndGlowsAboutTwiceASecond) {
  TestWorld w(4);
  // The bulbs start at 0.7, so a reading of 1 proves that the lamp wrote it. OwnLight is a child
  // of the lamp but not in its list, which shows that lights are not collected from the hierarchy.
  Load(w, R"({ "name": "Lamp", "components": [ { "component": "Blinking_light", "Emissions": ["Lamp/Shade"],
                  "lights": ["Bulb", "Spare"] } ],
               "children": [ { "name": "Shade", "components": [ { "component": "MeshRenderer", "materials": ["House_Black"] } ] },
                             { "name": "OwnLight", "components": [ { "component": "Light", "intensity": 0.4 } ] } ] },
             { "name": "Bulb", "components": [ { "component": "Light", "intensity": 0.7 } ] },
             { "name": "Spare", "components": [ { "component": "Light", "intensity": 0.7 } ] })");
  auto* lamp = w.Find("Lamp")->GetComponent<Blinking_light>();
  auto* bulb = w.Find("Bulb")->GetComponent<Light>();
  auto* spare = w.Find("Spare")->GetComponent<Light>();
  auto* shade = w.Find("Lamp/Shade")->GetComponent<MeshRenderer>();
  w.Step();
  EXPECT_TRUE(lamp->on()) << "no draw before half a second";
  EXPECT_FLOAT_EQ(bulb->intensity, 1);
  std::map<bool, int> states;
  int changes = 0;
  bool was = lamp->on();
  // 30 s at a draw every half second makes 60 draws, which is where the upper limit on changes
  // comes from. A draw may land on the state the lamp already has, so fewer changes are normal.
  for (int i = 0; i < 64 * 30; ++i) {
    w.Step();
    ++states[lamp->on()];
    if (lamp->on() != was) ++changes;
    was = lamp->on();
    ASSERT_FLOAT_EQ(bulb->intensity, lamp->on() ? 1.0f : 0.0f);
    // Both lights and the glow must agree with on() in every frame, so none of them may lag a
    // frame behind.
    ASSERT_FLOAT_EQ(spare->intensity, bulb->intensity);
    ASSERT_EQ(shade->material()->GetColor("_EmissionColor"), lamp->on() ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
  }
  // Each state must fill at least 5 of the 30 seconds, so a lamp that is nearly stuck on or off
  // fails.
  EXPECT_GT(states[true], 64 * 5);
  EXPECT_GT(states[false], 64 * 5);
  EXPECT_LE(changes, 60) << "at most one change per draw";
  EXPECT_GE(changes, 10);
  EXPECT_FLOAT_EQ(w.Find("Lamp/OwnLight")->GetComponent<Light>()->intensity, 0.4f) << "an unlisted light is left alone";
  ASSERT_EQ(lamp->lights.size(), 2u);
  EXPECT_EQ(lamp->lights[0].get(), bulb) << "the list is never rewritten";
  EXPECT_EQ(lamp->lights[1].get(), spare);
}

TEST(RandomTexture, GivesTheSharedMaterialOneOfItsSetPictures) {
  std::set<std::string> chosen;
  // One world makes one choice, so it takes many seeds to see that both pictures can come up.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    TestWorld w(seed);
    Load(w, R"({ "name": "Props", "components": [ { "component": "RandomTexture" } ] })");
    auto* random = w.Find("Props")->GetComponent<RandomTexture>();
    auto material = std::make_shared<Material>("Wallpaper");
    // The material and pictures are set before the first step, because that is when the choice is
    // made.
    random->targetMaterial = material;
    random->texture1 = std::make_shared<Texture>("Faded", 2, 2);
    // texture2 stays empty on purpose: the gap must not end the list early or be drawn as a
    // picture.
    random->texture3 = std::make_shared<Texture>("Stained", 2, 2);
    w.Step();
    ASSERT_EQ(random->texList().size(), 2u) << "unset pictures are skipped";
    ASSERT_NE(material->GetTexture("_BaseMap"), nullptr);
    chosen.insert(material->GetTexture("_BaseMap")->name());
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"Faded", "Stained"}));

  TestWorld w;
  Load(w, R"({ "name": "Props", "components": [ { "component": "RandomTexture" } ] })");
  auto material = std::make_shared<Material>("Wallpaper");
  auto plain = std::make_shared<Texture>("Plain", 2, 2);
  // The material starts with a picture of its own, so wiping it would be noticed.
  material->SetTexture("_BaseMap", plain);
  w.Find("Props")->GetComponent<RandomTexture>()->targetMaterial = material;
  w.Step();
  EXPECT_EQ(material->GetTexture("_BaseMap"), plain) << "without pictures nothing changes";
}

// Builds a group with n child boards, Board0 to Board(n-1), with commas only between them so that
// the JSON stays valid.
std::string Boards(int n) {
  std::string children;
  for (int i = 0; i < n; ++i) {
    if (i) children += ",";
    children += R"({ "name": "Board)" + std::to_string(i) + R"(", "components": [ { "component": "SpriteRenderer" } ] })";
  }
  return R"({ "name": "Boards", "components": [ { "component": "RandomBlackboards" } ], "children": [ )" + children + " ] }";
}

TEST(RandomBlackboards, ShowsEveryPictureOnceAndLeavesSurplusBoardsAlone) {
  // The pool holds 12 pictures: 12 boards use it up, 14 leave two boards over and 5 leave pictures
  // unused.
  for (int boards : {12, 14, 5}) {
    SCOPED_TRACE(boards);
    TestWorld w(static_cast<uint64_t>(boards));
    Load(w, Boards(boards));
    auto* group = w.Find("Boards")->GetComponent<RandomBlackboards>();
    // Pointers to the twelve separate fields let one loop fill them all.
    SpriteRef* pool[] = {&group->poolSprite1, &group->poolSprite2, &group->poolSprite3, &group->poolSprite4,
                         &group->poolSprite5, &group->poolSprite6, &group->poolSprite7, &group->poolSprite8,
                         &group->poolSprite9, &group->poolSprite10, &group->poolSprite11, &group->poolSprite12};
    for (int i = 0; i < 12; ++i) *pool[i] = Picture("Chalk" + std::to_string(i));
    // Every board starts with this same picture, so a board still showing it was not dealt one
    // from the pool.
    const SpriteRef own = Picture("Own");
    auto renderers = w.Find("Boards")->GetComponentsInChildren<SpriteRenderer>();
    for (auto* r : renderers) r->sprite = own;
    w.Step();
    std::set<std::string> shown;
    int kept = 0;
    for (auto* r : renderers) {
      if (r->sprite == own) {
        ++kept;
      } else {
        // insert() reports false for a name already in the set, which means two boards got the
        // same picture.
        EXPECT_TRUE(shown.insert(r->sprite->name).second) << r->sprite->name << " twice";
      }
    }
    // 14 boards should give 12 different pictures and 2 boards kept; 5 boards give 5 and 0.
    EXPECT_EQ(shown.size(), static_cast<size_t>(std::min(boards, 12)));
    EXPECT_EQ(kept, std::max(0, boards - 12));
    if (boards == 14) {
      EXPECT_EQ(renderers[12]->sprite, own) << "the boards past the pool, in hierarchy order";
      EXPECT_EQ(renderers[13]->sprite, own);
    }
  }
}

TEST(FlickerSprite, DimsForAMomentAfterAPauseAndComesBack) {
  TestWorld w(6);
  Load(w, R"({ "name": "Glow", "components": [ { "component": "SpriteRenderer", "color": [1, 0.9, 0.6, 0.8] },
      { "component": "FlickerSprite", "_spriteRen": "Glow", "_minBrightness": 0.1, "_maxBrightness": 0.3 } ] })");
  auto* sprite = w.Find("Glow")->GetComponent<SpriteRenderer>();
  int dim = 0, full = 0;
  for (int i = 0; i < 64 * 30; ++i) {
    w.Step();
    ASSERT_EQ(Vec3(sprite->color), Vec3(1, 0.9f, 0.6f)) << "only the opacity flickers";
    // Exact comparison is right here: outside a flicker the opacity must be the very value from
    // the scene, not one close to it. It also lies above the dim range of 0.1 to 0.3, so the two
    // cannot be confused.
    if (sprite->color.a == 0.8f) {
      ++full;
    } else {
      ++dim;
      ASSERT_GE(sprite->color.a, 0.1f);
      ASSERT_LE(sprite->color.a, 0.3f);
    }
  }
  EXPECT_GT(dim, 64);
  // Of the 1920 frames, more than 64 but fewer than a quarter, 480, may be dim: the glow is mostly
  // steady.
  EXPECT_GT(full, 3 * dim);

  // With both limits at 1 a flicker has the same opacity as the untouched white sprite, so no
  // frame may look different.
  TestWorld steady;
  Load(steady, R"({ "name": "Glow", "components": [ { "component": "SpriteRenderer" },
      { "component": "FlickerSprite", "_spriteRen": "Glow", "_minBrightness": 1, "_maxBrightness": 1 } ] })");
  for (int i = 0; i < 64 * 10; ++i) {
    steady.Step();
    ASSERT_EQ(steady.Find("Glow")->GetComponent<SpriteRenderer>()->color, Color(1.0f));
  }
}

TEST(SecurityPC, RunsItsSlideshowOnTheMonitorsAndEndsOnTheDoneScreen) {
  TestWorld w;
  Load(w, R"({ "name": "Monitors", "components": [ { "component": "SecurityCamera" } ], "children": [
        { "name": "Left", "components": [ { "component": "SpriteRenderer" } ] },
        { "name": "Right", "components": [ { "component": "SpriteRenderer" } ] } ] },
      { "name": "PC", "components": [ { "component": "SecurityPC", "_PCScreen_1": "PC/Idle", "_PCScreen_2": "PC/Running",
          "_PCScreen_3": "PC/Done", "_SC": "Monitors" } ], "children": [
        { "name": "Idle" }, { "name": "Running", "active": false }, { "name": "Done", "active": false } ] })");
  auto* monitors = w.Find("Monitors")->GetComponent<SecurityCamera>();
  auto* pc = w.Find("PC")->GetComponent<SecurityPC>();
  // Set before the first step, in which the monitors take it up.
  monitors->startSprite = Picture("Start");
  SpriteRef* slides[] = {&pc->securitySprite1, &pc->securitySprite2, &pc->securitySprite3,
                         &pc->securitySprite4, &pc->securitySprite5};
  for (int i = 0; i < 5; ++i) *slides[i] = Picture("Slide" + std::to_string(i + 1));
  w.Step();
  auto* left = w.Find("Monitors/Left")->GetComponent<SpriteRenderer>();
  auto* right = w.Find("Monitors/Right")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(left->sprite->name, "Start");
  pc->Action();
  // The screens swap inside Action() itself, with no frame in between.
  EXPECT_TRUE(w.Find("PC/Running")->activeSelf());
  EXPECT_FALSE(w.Find("PC/Idle")->activeSelf());
  // Pictures change once a second and are sampled mid-second, away from the moment of change.
  // Slide5 begins at about 4 s and stays for two seconds, so 5.9 is just before the end.
  const std::pair<double, const char*> timeline[] = {
      {0.5, "Slide1"}, {1.5, "Slide2"}, {2.5, "Slide3"}, {3.5, "Slide4"}, {4.5, "Slide5"}, {5.9, "Slide5"}};
  const double t0 = w.engine().time().time;
  for (auto [t, name] : timeline) {
    // Steps only the time still missing, counted from t0, so rounding to whole frames does not add
    // up from one entry to the next.
    w.StepSeconds(t0 + t - w.engine().time().time);
    EXPECT_EQ(left->sprite->name, name) << "at " << t;
    EXPECT_EQ(right->sprite->name, name);
  }
  EXPECT_FALSE(w.Find("PC/Done")->activeSelf());
  // This goes from 5.9 to about 6.1 s, past the switch to the done screen at 6 s.
  w.StepSeconds(0.2);
  EXPECT_TRUE(w.Find("PC/Done")->activeSelf());
  EXPECT_FALSE(w.Find("PC/Running")->activeSelf());
  EXPECT_EQ(left->sprite->name, "Slide5") << "the last picture stays";
}

TEST(SecurityCamera, ShowsTheCamerasTargetLiveAndNothingWithoutOne) {
  TestWorld w;
  // The monitor here is the object itself, as the SpriteRenderer sits beside the SecurityCamera
  // and not on a child.
  Load(w, R"({ "name": "Monitors", "components": [ { "component": "SecurityCamera", "_cam": "Cam" },
        { "component": "SpriteRenderer" } ] },
      { "name": "Cam", "components": [ { "component": "Camera" } ] })");
  auto* monitors = w.Find("Monitors")->GetComponent<SecurityCamera>();
  auto* screen = w.Find("Monitors")->GetComponent<SpriteRenderer>();
  w.Step();
  monitors->UpdateCameraLive();
  EXPECT_EQ(screen->sprite, nullptr) << "no target texture: nothing to show";
  auto target = std::make_shared<Texture>("CamView", 64, 32);
  target->isRenderTarget = true;
  // The target is given after the first call, so it must be read on each update and not just once
  // at the start.
  w.Find("Cam")->GetComponent<Camera>()->targetTexture = target;
  monitors->UpdateCameraLive();
  ASSERT_NE(screen->sprite, nullptr);
  EXPECT_EQ(screen->sprite->texture, target);
  // 64 by 32 pixels at 100 pixels to the unit.
  EXPECT_EQ(screen->sprite->worldSize(), Vec2(0.64f, 0.32f));
  // Live updates may come often, so the sprite made for a target has to be kept and reused.
  const SpriteRef first = screen->sprite;
  monitors->UpdateCameraLive();
  EXPECT_EQ(screen->sprite, first) << "one picture of the target, not a new one per call";
}

}  // namespace
}  // namespace nw
