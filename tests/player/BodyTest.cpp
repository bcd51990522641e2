// The body and the view: footsteps, the camera's noise fade, the shoulder's held pitch, the
// flashlight, the body light's lists, and the objects that depend on the input or headset mode.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Interactions.h"
#include "game/player/DependOnInputMode.h"
#include "game/player/DependOnVRMode.h"
#include "game/player/FakeBodylight.h"
#include "game/player/Flashlight.h"
#include "game/player/Footsteps.h"
#include "game/player/MainCamera.h"
#include "game/player/Shoulder.h"
#include "tests/player/MovementFixture.h"

namespace nw::test {
namespace {

struct StepLog {
  std::vector<int> clips;  // clip number of every step, in order
  int steps() const { return static_cast<int>(clips.size()); }
};

// Walks (or stands) for `seconds` with the footsteps on the body, noting every step.
StepLog Walk(float stick, double seconds, uint64_t seed = 7) {
  // A world of its own for each call, so no progress or playing clip carries over from another
  // walk.
  TestWorld w(seed);
  auto* audio = w.engine().Get<AudioSystem>();
  for (const char* c : {"step1", "step2", "step3", "step4"}) audio->RegisterClip(c, 0.3);
  // The trailing comma is required: LoadBody pastes this text in front of the floor object.
  const std::string steps = R"(
    { "name": "Walker", "components": [ { "component": "AudioSource", "playOnAwake": false } ] },)";
  // The floor ends at z = 15 and the longest driven walk, 9 seconds at 2.9, covers 26.1 units, so
  // from -14 it stops near 12, still on the ground.
  Body b = LoadBody(w, {.start = {0, 0.95f, -14}, .extraObjects = steps});  // the whole floor ahead
  auto* feet = b.object->AddComponent<Footsteps>();
  feet->footStepClip1 = audio->Clip("step1");
  feet->footStepClip2 = audio->Clip("step2");
  feet->footStepClip3 = audio->Clip("step3");
  feet->footStepClip4 = audio->Clip("step4");
  feet->footsteps = w.Find("Walker")->GetComponent<AudioSource>();
  StepLog log;
  const int frames = static_cast<int>(seconds / TestWorld::kDt);
  for (int i = 0; i < frames; ++i) {
    // A joystick value lasts one frame, so it is sent again before each step; a zero stick sends
    // nothing at all.
    if (stick != 0) b.touch->GrabSpeed({0, stick});
    const float before = feet->stepCycleProgress;
    w.Step();
    // Progress grows toward the next step and falls back when one is taken, so a lower value than
    // before the frame marks a step. lastStepIndex is read right then, before a later step
    // replaces it.
    if (feet->stepCycleProgress < before) {
      log.clips.push_back(feet->lastStepIndex);
      EXPECT_TRUE(feet->footsteps->isPlaying());  // the step is heard
    }
  }
  return log;
}

TEST(Footsteps, AboutTwoAStepsASecondAtWalkingSpeedAndNeverTheSameClipTwice) {
  // 26.1 units at 1.4 a step make 18.6, so 18 whole steps; the bounds allow one more or less.
  const StepLog log = Walk(1, 9);
  // 2.9 units a second over 1.4 units a step: a little over two a second.
  EXPECT_GE(log.steps(), 17);
  EXPECT_LE(log.steps(), 19);
  std::set<int> used;
  for (size_t i = 0; i < log.clips.size(); ++i) {
    used.insert(log.clips[i]);
    if (i > 0) {
      EXPECT_NE(log.clips[i], log.clips[i - 1]) << "step " << i;
    }
  }
  // Equality checks both ways: each of the four clips was played, and no index outside 1 to 4
  // turned up.
  EXPECT_EQ(used, (std::set<int>{1, 2, 3, 4}));
}

TEST(Footsteps, NoneStandingStillOrFrozen) {
  EXPECT_EQ(Walk(0, 10).steps(), 0);
  // A frozen capsule keeps the velocity of its last move; that is no walking.
  TestWorld w;
  Body b = LoadBody(w);
  auto* feet = b.object->AddComponent<Footsteps>();
  for (int i = 0; i < 32; ++i) {
    b.touch->GrabSpeed({0, 1});
    w.Step();
  }
  b.object->GetComponent<CharacterController>()->SetEnabled(false);
  feet->stepCycleProgress = 0;
  w.StepSeconds(2);
  EXPECT_FLOAT_EQ(feet->stepCycleProgress, 0);
}

// A lone camera with its effects. The pointers lead into w, so they are good only while the rig
// lives.
struct CameraRig {
  TestWorld w;
  MainCamera* mc = nullptr;
  FilmGrain* fx = nullptr;
  CameraRig() {
    std::string error;
    // Fatal assertions do not compile in a constructor, so a failed load is recorded and the
    // lookups below still run.
    EXPECT_TRUE(w.LoadScene(R"({ "objects": [ { "name": "Cam", "tag": "MainCamera", "components": [
        { "component": "Camera", "clearFlags": "SolidColor", "cullingMask": 255 },
        { "component": "FilmGrain" }, { "component": "PostProcessing" }, { "component": "MainCamera" } ] } ] })",
                            &error))
        << error;
    mc = w.Find("Cam")->GetComponent<MainCamera>();
    fx = w.Find("Cam")->GetComponent<FilmGrain>();
  }
};

// The fade in is done within 0.3 seconds, the fade out takes two: halfway through it 14 has
// dropped to about 7, and at 2.1 seconds it is over. The effect stays enabled for as long as a
// fade runs and goes off only when the strength reaches 0.
TEST(MainCamera, NoiseFadesInToItsValueAndOutToOff) {
  CameraRig r;
  EXPECT_FALSE(r.fx->enabled());  // off until the ghost comes
  r.mc->StartCamFX();
  EXPECT_TRUE(r.fx->enabled());
  r.w.StepSeconds(0.1);
  EXPECT_GT(r.fx->strength, 0);
  EXPECT_LT(r.fx->strength, 14);
  r.w.StepSeconds(0.2);
  EXPECT_EQ(r.fx->strength, 14);
  EXPECT_TRUE(r.fx->enabled());
  r.mc->StopCamFX();
  r.w.StepSeconds(1);
  EXPECT_NEAR(r.fx->strength, 7, 1);
  EXPECT_TRUE(r.fx->enabled());
  r.w.StepSeconds(1.1);
  EXPECT_EQ(r.fx->strength, 0);
  EXPECT_FALSE(r.fx->enabled());
}

TEST(MainCamera, StopRightAfterStartFadesFromWhereItStood) {
  CameraRig r;
  r.mc->StartCamFX();
  r.w.Step(3);
  const int reached = r.fx->strength;
  ASSERT_GT(reached, 0);
  r.mc->StopCamFX();  // replaces the fade in
  r.w.Step();
  // Not strictly less: one frame of a two-second fade may be too short to lower a whole number. A
  // fade in still running would raise it.
  EXPECT_LE(r.fx->strength, reached);
  r.w.StepSeconds(1);
  EXPECT_GT(r.fx->strength, 0);  // two seconds down, not a jump
  r.w.StepSeconds(1.2);
  EXPECT_EQ(r.fx->strength, 0);
  EXPECT_FALSE(r.fx->enabled());
}

TEST(MainCamera, FreezeAndRestoreRendering) {
  CameraRig r;
  auto* cam = r.w.Find("Cam")->GetComponent<Camera>();
  r.mc->FreezeCameraRendering();
  EXPECT_EQ(cam->clearFlags, ClearFlags::Nothing);
  // The clear flags must change at once, but the mask is given two frames to drop.
  r.w.Step(2);
  EXPECT_EQ(cam->cullingMask, 0);
  r.mc->EnableCameraRendering();
  EXPECT_EQ(cam->clearFlags, ClearFlags::SolidColor);
  EXPECT_EQ(cam->cullingMask, 255);
  r.mc->DisablePostProcessing();
  EXPECT_FALSE(r.w.Find("Cam")->GetComponent<PostProcessing>()->enabled());
}

TEST(Shoulder, HeldArmKeepsTheLastPitchNearLevel) {
  TestWorld w;
  Body b = LoadBody(w);
  GameObject* arm = w.Create("Shoulder", &b.object->transform());
  auto* shoulder = arm->AddComponent<Shoulder>();
  Transform& cam = w.Find("Player/Head/Eyes/Main Camera")->transform();
  struct Case {
    float pitch;
    float held;  // what the held arm aims at afterwards
  } cases[] = {{10, 10}, {40, 10}, {-20, -20}, {-60, -20}, {5, 5}};
  // The cases share one world and their order matters: 40 is judged against the 10 held before it,
  // -60 against the -20. The tested pitches from -20 to 10 are taken over, the steeper ones leave
  // the held value alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera pitch " << c.pitch);
    cam.SetLocalEulerAngles({c.pitch, 0, 0});
    w.StepSeconds(3);
    // Compared as a difference of angles, since -20 may be read back as 340.
    EXPECT_NEAR(math::DeltaAngle(shoulder->lockedEulX, c.held), 0, 0.01f);
    EXPECT_NEAR(math::DeltaAngle(arm->transform().eulerAngles().x, c.held), 0, 0.5f);
    EXPECT_NEAR(glm::length(arm->transform().position() - cam.position()), 0, 1e-4f);
  }
  shoulder->UnlockArm();
  // The same 40 that the held arm refused above is now followed.
  cam.SetLocalEulerAngles({40, 0, 0});
  w.StepSeconds(3);
  EXPECT_NEAR(math::DeltaAngle(arm->transform().eulerAngles().x, 40), 0, 0.5f);
}

TEST(Flashlight, FlickersWithinItsRangeAndTurnsOffForGood) {
  TestWorld w(3);
  GameObject* g = w.Create("Torch");
  auto* light = g->AddComponent<Light>();
  // Set before the torch is added: the torch keeps this value as origInt and returns to it between
  // bursts.
  light->intensity = 1.4f;
  auto* torch = g->AddComponent<Flashlight>();
  w.Step();
  EXPECT_TRUE(torch->active);
  EXPECT_FLOAT_EQ(torch->origInt, 1.4f);
  bool burst = false;
  for (int i = 0; i < static_cast<int>(240 / TestWorld::kDt); ++i) {
    w.Step();
    // Remembers whether a burst ever came; without one the range checks would pass on a light that
    // never flickers.
    burst |= torch->BlinkOn;
    EXPECT_GE(light->intensity, 0);
    EXPECT_LE(light->intensity, 2);
    if (!torch->BlinkOn) {
      EXPECT_FLOAT_EQ(light->intensity, 1.4f);
    }
  }
  EXPECT_TRUE(burst);
  torch->TurnOn();  // already on: still one schedule
  EXPECT_EQ(torch->routineCount(), 1u);
  torch->Switch();
  EXPECT_FALSE(torch->active);
  // As long as the run that produced a burst above, so a schedule left running would have time to
  // relight the lamp.
  w.StepSeconds(240);
  EXPECT_FLOAT_EQ(light->intensity, 0);
  EXPECT_FALSE(torch->BlinkOn);
}

TEST(FakeBodylight, ListsHoldEachRendererOnceAndDropDestroyedOnes) {
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w.LoadScene(R"({ "objects": [
      { "name": "Vase", "position": [50, 0, 0], "components": [
          { "component": "BoxCollider" },
          { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.2, 0.2, 0.2] } ] } ] },
      { "name": "Body", "components": [ { "component": "FakeBodylight" } ] } ] })",
                          &error))
      << error;
  // The vase stands 50 units from the body and the test calls the trigger methods itself, so
  // entering and leaving happen exactly when it says.
  auto* light = w.Find("Body")->GetComponent<FakeBodylight>();
  GameObject* vase = w.Find("Vase");
  auto* collider = vase->GetComponent<Collider>();
  auto* renderer = vase->GetComponent<Renderer>();
  light->OnTriggerEnter(*collider);
  light->OnTriggerEnter(*collider);  // a second collider, or coming back
  EXPECT_EQ(light->lightUpList.size(), 1u);
  w.Step(4);
  EXPECT_GT(renderer->material()->color().r, 0.5f);  // brightened
  light->OnTriggerExit(*collider);
  EXPECT_TRUE(light->lightUpList.empty());
  EXPECT_EQ(light->lightDownList.size(), 1u);
  w.Step(4);
  EXPECT_LT(renderer->material()->color().r, 0.5f);  // darkened
  // Entered again so that a list holds the renderer when the vase is destroyed; collider and
  // renderer must not be used after that.
  light->OnTriggerEnter(*collider);
  w.scene().Destroy(vase);
  w.Step(10);  // the routines meet the destroyed renderer and let it go
  EXPECT_TRUE(light->lightUpList.empty());
  EXPECT_TRUE(light->lightDownList.empty());
}

TEST(DependOnMode, InputModeTable) {
  // The input mode stands on an Interactions component; this stand-in carries just the number.
  struct Case {
    const char* name;
    bool player, interactions;
    int mode, wanted;
    // In the last two rows both numbers are 0, as in the developer row, so it is the missing
    // component or player that hides the object.
    bool shown;
  } cases[] = {
      {"same mode", true, true, 1, 1, true},       {"other mode", true, true, 0, 1, false},
      {"developer mode", true, true, 0, 0, true},  {"no interactions", true, false, 0, 0, false},
      {"no player", false, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    std::string player;
    // Ends in a comma to stand before Hint; without a player the text stays empty and Hint is the
    // only object.
    if (c.player)
      player = R"({ "name": "P", "tag": "Playr", "children": [ { "name": "I", "components": [ )" +
               (c.interactions ? R"({ "component": "Interactions" })" : std::string()) + " ] } ] },";
    std::string error;
    ASSERT_TRUE(w.LoadScene(R"({ "objects": [ )" + player + R"(
        { "name": "Hint", "components": [ { "component": "DependOnInputMode", "_InputMode": )" +
                                std::to_string(c.wanted) + " } ] } ] }",
                            &error))
        << error;
    // Set after loading but before the first step, so the mode is in place for the one frame Hint
    // runs before it is checked.
    if (c.interactions) w.Find("P/I")->GetComponent<Interactions>()->SetInputMode(static_cast<InputMode>(c.mode));
    w.Step();
    EXPECT_EQ(w.Find("Hint")->activeSelf(), c.shown);
  }
}

TEST(DependOnMode, HeadsetModeTable) {
  struct Case {
    const char* name;
    // The last row would match as false and false, as the row above it does, so only the absent
    // settings object can hide it.
    bool settings, useVR, wanted, shown;
  } cases[] = {
      {"headset object in headset play", true, true, true, true},
      {"headset object on a screen", true, false, true, false},
      {"screen object in headset play", true, true, false, false},
      {"screen object on a screen", true, false, false, true},
      {"no settings hides either", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    const std::string settings =
        c.settings ? R"({ "name": "S", "tag": "Settings", "components": [ { "component": "Settings", "useVR": )" +
                         std::string(c.useVR ? "true" : "false") + " } ] },"
                   : "";
    std::string error;
    ASSERT_TRUE(w.LoadScene(R"({ "objects": [ )" + settings + R"(
        { "name": "Hint", "components": [ { "component": "DependOnVRMode", "_VRMode": )" +
                                std::string(c.wanted ? "true" : "false") + " } ] } ] }",
                            &error))
        << error;
    w.Step();
    EXPECT_EQ(w.Find("Hint")->activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace nw::test
