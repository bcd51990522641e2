// The graphics profiles: each level's effect switches reach the shared record the cameras read,
// the story moments' blur fades in and out from medium graphics up and never outlives a scene
// load, the vignette follows the watched object, and the shadow distance is set at creation.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "game/atmosphere/MobilePostProcessing.h"
#include "game/atmosphere/ShadowDistance.h"
#include "game/flow/ScreenEffects.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// The settings object with five profiles, each switching on more effects than the one below.
const char* kSettingsScene = R"({ "objects": [
  { "name": "Settings", "tag": "Settings", "components": [
    { "component": "MobilePostProcessing", "_UseProfile": "Game",
      "_ProfileLowest": { "BloomEnabled": true },
      "_ProfileLow": { "BloomEnabled": true, "BlurEnabled": true },
      "_ProfileMedium": { "BloomEnabled": true, "BlurEnabled": true, "ChromaticAbberationEnabled": true,
                          "BlurRadius": 9, "VignettePower": 9 },
      "_ProfileHigh": { "BloomEnabled": true, "BlurEnabled": true, "ChromaticAbberationEnabled": true,
                        "ColorGradingEnabled": true },
      "_ProfileUltra": { "BloomEnabled": true, "BlurEnabled": true, "ChromaticAbberationEnabled": true,
                         "ColorGradingEnabled": true, "ToneMappingEnabled": true, "VignetteEnabled": true } } ] } ] })";

// Loads the five-profile scene and gives access to the profile component and to the shared record
// it writes.
struct ProfileWorld {
  ProfileWorld() {
    std::string error;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is recorded
    // here and the constructor carries on.
    EXPECT_TRUE(world.LoadScene(kSettingsScene, &error)) << error;
    profile = world.Find("Settings")->GetComponent<MobilePostProcessing>();
  }
  // Returns a reference to the live record, so tests can plant values through it as well as read
  // them. The name must be the one given in the scene's _UseProfile.
  PostProcessSettings& use() { return RenderWorld::Of(world.engine())->settings().postProcess("Game"); }
  TestWorld world;
  MobilePostProcessing* profile = nullptr;
};

// Each bool adds 0 or 1, so the sum is the number of effects switched on.
int SwitchesOn(const PostProcessSettings& p) {
  return p.BloomEnabled + p.BlurEnabled + p.ChromaticAbberationEnabled + p.ColorGradingEnabled +
         p.ToneMappingEnabled + p.VignetteEnabled;
}

TEST(GraphicsProfile, EachLevelCopiesItsSixSwitchesAndLeavesRadiusAndPowerAlone) {
  ProfileWorld w;
  ASSERT_TRUE(w.profile);
  // These planted values differ from the 9 that the medium profile gives for both, so a copy that
  // took more than the switches would show at level 2.
  w.use().BlurRadius = 0.25f;
  w.use().VignettePower = 0.5f;
  // Counted from the scene above, from lowest to ultra; the step from high to ultra adds two
  // switches at once.
  const int switchesOn[] = {1, 2, 3, 4, 6};
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    w.profile->SetProfileNumber(level);
    EXPECT_EQ(w.profile->activeProfile(), level);
    EXPECT_EQ(SwitchesOn(w.use()), switchesOn[level]);
    EXPECT_EQ(w.use().BlurRadius, 0.25f);
    EXPECT_EQ(w.use().VignettePower, 0.5f);
  }
  // A number without a profile changes nothing but the level remembered.
  w.profile->SetProfileNumber(7);
  EXPECT_EQ(w.profile->activeProfile(), 7);
  EXPECT_EQ(SwitchesOn(w.use()), 6);
}

TEST(GraphicsProfile, BlurIsIgnoredBelowMediumGraphics) {
  ProfileWorld w;
  // The low profile has its blur switch on, so at level 1 it is the level itself that must hold
  // the blur back.
  for (int level : {0, 1}) {
    w.profile->SetProfileNumber(level);
    w.profile->BlurOn();
    // Longer than the five seconds a fade-in may take, so a blur that did start would be seen.
    w.world.StepSeconds(6);
    EXPECT_EQ(w.use().BlurRadius, 0.0f) << level;
  }
}

TEST(GraphicsProfile, BlurFadesInWithinFiveSecondsAndOutToExactlyNothing) {
  ProfileWorld w;
  // Medium is the lowest level at which the blur is allowed.
  w.profile->SetProfileNumber(2);
  // The profile has just switched the blur on; turning it off here proves that BlurOn sets the
  // switch itself.
  w.use().BlurEnabled = false;
  w.profile->BlurOn();
  EXPECT_TRUE(w.use().BlurEnabled);
  // Each frame closes a growing share of what is left: a quarter second in, it is on its way.
  w.world.StepSeconds(0.25);
  const float early = w.use().BlurRadius;
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, MobilePostProcessing::kBlurRadius);
  w.world.StepSeconds(4.75);
  // Exact equality: the fade has to end on the target and not just creep towards it.
  EXPECT_EQ(w.use().BlurRadius, MobilePostProcessing::kBlurRadius);

  w.profile->BlurOff();
  w.world.StepSeconds(0.25);
  EXPECT_GT(w.use().BlurRadius, 0.0f);  // on its way down, not cut
  EXPECT_TRUE(w.use().BlurEnabled);
  // Together with the quarter second above this makes 8 s for the way out. The switch goes off at
  // the end of the fade and not at the call.
  w.world.StepSeconds(7.75);
  EXPECT_EQ(w.use().BlurRadius, 0.0f);
  EXPECT_FALSE(w.use().BlurEnabled);
}

TEST(GraphicsProfile, ASceneLoadStartsUnblurred) {
  ProfileWorld w;
  // Keeps the settings object alive through the load, so the profile goes on running and the test
  // sees that it clears its own blur.
  w.world.Find("Settings")->DontDestroyOnLoad();
  w.profile->SetProfileNumber(3);
  w.profile->BlurOn();
  // Stops after 2 s, with the blur already visible in the record when the new scene arrives.
  w.world.StepSeconds(2);
  ASSERT_GT(w.use().BlurRadius, 0.0f);
  std::string error;
  ASSERT_TRUE(w.world.LoadScene(R"({ "objects": [] })", &error, "MainMenu")) << error;
  w.world.StepSeconds(1);
  EXPECT_EQ(w.use().BlurRadius, 0.0f);
  EXPECT_FALSE(w.use().BlurEnabled);
}

TEST(GraphicsProfile, TheVignetteFollowsWhatIsWatched) {
  ProfileWorld w;
  // Written straight through, without a fade: the value is there before any frame is stepped.
  w.profile->SetVignette(0.3f);
  EXPECT_EQ(w.use().VignettePower, 0.3f);
  w.profile->SetVignette(0.7f);
  EXPECT_EQ(w.use().VignettePower, 0.7f);
}

TEST(GraphicsProfile, AProfileWithAnUnknownValueIsRefusedNamingIt) {
  TestWorld world;
  std::string error;
  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "S", "components": [
      { "component": "MobilePostProcessing", "_ProfileLow": { "Sparkle": true } } ] } ] })", &error));
  // The refused key has to appear in the message, so that whoever wrote the scene can find it.
  EXPECT_NE(error.find("Sparkle"), std::string::npos) << error;
}

TEST(GraphicsProfile, TheGameReachesItAsTheSettingsObjectsScreenEffects) {
  ProfileWorld w;
  ScreenEffects* effects = w.world.Find("Settings")->GetComponent<ScreenEffects>();
  // The lookup by the base type must return the same object, so flow code can use the effects
  // without knowing the concrete class.
  ASSERT_EQ(effects, static_cast<ScreenEffects*>(w.profile));
  effects->SetProfileNumber(GraphicsLevel::Ultra);
  EXPECT_EQ(w.profile->activeProfile(), 4);
  EXPECT_EQ(SwitchesOn(w.use()), 6);
}

TEST(ShadowDistance, SetsTheEnginesShadowDistanceAtCreation) {
  struct Case {
    const char* fields;
    float expected;
  };
  // The first case leaves the field out and gets the default of 2000. The second fragment starts
  // with a comma because it is appended right after the component's name.
  for (const Case& c : {Case{"", 2000.0f}, Case{R"(, "shadowDistance": 12.5)", 12.5f}}) {
    // A new world per case, so the first distance cannot carry over into the second check.
    TestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadScene(std::string(R"({ "objects": [ { "name": "S", "components": [ { "component": "ShadowDistance")") +
                                    c.fields + " } ] } ] }",
                                &error))
        << error;
    // No frame is stepped after the load, so the distance has to be set while the component is
    // being created.
    EXPECT_EQ(RenderWorld::Of(world.engine())->quality().shadowDistance(), c.expected);
  }
}

}  // namespace
}  // namespace nw::test
