// The simple clip player of the interactable animations and the jump-scare figure.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// A clip added without a second name is filed under the name given here.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  return clip;
}

class ClipPlayerTest : public testing::Test {
 protected:
  // The third clip is added under a name of its own, so a lookup has to go by Rattle and not by
  // the clip's DrawerLocked.
  void SetUp() override {
    player = world.Create("Drawer")->AddComponent<Animation>();
    player->AddClip(MakeClip("DrawerIdle", 1, true));
    player->AddClip(MakeClip("DrawerOpen", 0.5f));
    player->AddClip(MakeClip("DrawerLocked", 0.25f), "Rattle");
  }
  TestWorld world;
  Animation* player = nullptr;
};

TEST_F(ClipPlayerTest, KeepsClipsInTheOrderTheyWereAddedUnderTheirNames) {
  EXPECT_EQ(player->GetClipCount(), 3);
  EXPECT_EQ(player->clipNames(), (std::vector<std::string>{"DrawerIdle", "DrawerOpen", "Rattle"}));
  player->AddClip(MakeClip("DrawerOpen", 2));  // same name: replaced where it stands
  EXPECT_EQ(player->GetClipCount(), 3);
  EXPECT_FLOAT_EQ(player->GetClip("DrawerOpen")->length, 2.0f);
  EXPECT_EQ(player->GetClip("DrawerLocked"), nullptr);
}

TEST_F(ClipPlayerTest, PlaysByNameUntilANonLoopingClipEnds) {
  EXPECT_TRUE(player->Play("DrawerOpen"));
  // The clip lasts 0.5 s, or 32 frames: it is still playing after 31 and over after one more.
  world.Step(31);
  EXPECT_TRUE(player->IsPlaying("DrawerOpen"));
  world.Step();
  EXPECT_FALSE(player->isPlaying());

  EXPECT_TRUE(player->Play("DrawerIdle"));
  // 200 frames are a little over three rounds of the one-second loop, so the clip has wrapped
  // several times.
  world.Step(200);
  EXPECT_TRUE(player->IsPlaying("DrawerIdle"));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());

  EXPECT_FALSE(player->Play("DrawerSlam"));
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(ClipPlayerTest, PlaysTheDefaultClip) {
  EXPECT_FALSE(player->Play());  // no default yet
  // SetClip makes this the clip that Play uses when called without a name.
  player->SetClip(MakeClip("Scare", 0.25f));
  EXPECT_TRUE(player->Play());
  EXPECT_TRUE(player->IsPlaying("Scare"));
}

// The scene refers to clips by name, so they have to be registered before the load; an unknown
// name makes the load fail.
TEST_F(ClipPlayerTest, PlaysItsDefaultClipWhenTheSceneStarts) {
  auto* system = world.engine().Get<AnimationSystem>();
  system->RegisterClip(MakeClip("FigureIdle", 1, true));
  system->RegisterClip(MakeClip("FigureLunge", 0.5f));
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Figure", "components": [
      { "component": "Animation", "clip": "FigureIdle", "clips": ["FigureLunge"] } ] } ] })",
                              &error))
      << error;
  auto* figure = world.Find("Figure")->GetComponent<Animation>();
  EXPECT_TRUE(figure->IsPlaying("FigureIdle"));
  // The listed clips come first and the default clip is added after them, although the scene text
  // names it earlier.
  EXPECT_EQ(figure->clipNames(), (std::vector<std::string>{"FigureLunge", "FigureIdle"}));

  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "Figure", "components": [
      { "component": "Animation", "clips": ["FigureDance"] } ] } ] })",
                               &error, "Broken"));
  EXPECT_NE(error.find("no animation clip named 'FigureDance'"), std::string::npos) << error;
}

}  // namespace
}  // namespace nw
