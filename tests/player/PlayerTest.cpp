// The player's health ladder, hits by difficulty, the ghost's catch, regaining health, crouching,
// placement and the teleport sequence.
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

// The stage is forced to -1 whatever the caller put in the options, so callers set only settings
// and player fields. Because the options come by value, the caller's own copy stays untouched.
void StartLevel(TestWorld& w, LevelOptions o = {}) {
  o.stage = -1;
  LoadLevel(w, o);
  w.StepSeconds(1);  // past the start-up: controls on
}

TEST(Player, DamageByDifficulty) {
  // Each row names the strength passed to GetHit and the health it must cost. At difficulty 3 a
  // strength of 1 costs 2, while at difficulty 1 a strength of 2 costs only 1. The last two rows
  // run without settings, where the strength is taken off unchanged.
  struct Case {
    bool settings;
    int difficulty;
    int strength;
    int lost;
  } cases[] = {
      {true, 1, 2, 1}, {true, 1, 1, 1}, {true, 3, 1, 2}, {true, 0, 2, 2},
      {true, 2, 2, 2}, {true, 4, 1, 1}, {false, 0, 2, 2}, {false, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " strength " << c.strength);
    // A new world per row gives each hit a player at full health, so no row depends on the one
    // before.
    TestWorld w;
    StartLevel(w, {.withSettings = c.settings,
                   .settingsFields = "\"difficulty\": " + std::to_string(c.difficulty)});
    PlayerOf(w)->GetHit(c.strength);
    // Full health is 4, so the row {true, 3, 1, 2} expects 4 - 2 = 2.
    EXPECT_EQ(PlayerOf(w)->HP, 4 - c.lost);
  }
}

TEST(Player, TheHealthLadderDrivesTheHeartbeat) {
  TestWorld w;
  StartLevel(w, {.withSettings = true});
  Player* p = PlayerOf(w);
  AudioSource* heart = SourceOf(w, "Heartbeat");
  EXPECT_FALSE(heart->isPlaying());
  const float og = 0.4f;
  // Expected volumes climb as health falls: 0.4 at 3, 0.6 at 2 and 0.8 at 1. At the full 4 the
  // heartbeat is silent.
  for (int hp = 3; hp >= 1; --hp) {
    p->GetHit(1);
    ASSERT_EQ(p->HP, hp);
    EXPECT_TRUE(heart->isPlaying());
    EXPECT_NEAR(heart->volume(), og + 0.2f * static_cast<float>(3 - hp), 1e-5) << hp;
    EXPECT_TRUE(p->alive);
  }
  // The fourth hit takes health from 1 to 0, which ends both the life and the heartbeat.
  p->GetHit(1);
  EXPECT_FALSE(p->alive);
  EXPECT_FALSE(heart->isPlaying());
  // Nothing reaches a dead player any more.
  p->GetHit(1);
  p->RegainHealth(2);
  p->GetHitGhost(1);
  EXPECT_EQ(p->HP, 0);
}

// Health drops from 4 straight to 2 and never rests on 3, so the heartbeat must start from the
// value reached, not from passing the first step. The volume is 0.4 + 0.2 * (3 - 2) = 0.6.
TEST(Player, AHitThatSkipsALevelStillStartsTheHeartbeat) {
  TestWorld w;
  StartLevel(w, {.withSettings = true, .settingsFields = "\"difficulty\": 3"});  // HARD: 1 costs 2
  PlayerOf(w)->GetHit(1);
  EXPECT_EQ(PlayerOf(w)->HP, 2);
  EXPECT_TRUE(SourceOf(w, "Heartbeat")->isPlaying());
  EXPECT_NEAR(SourceOf(w, "Heartbeat")->volume(), 0.6f, 1e-5);
}

TEST(Player, RegainHealthTable) {
  // The rows cover the cap and the amounts that do nothing: 2 + 3 stops at 4 and silences the
  // heartbeat, 2 + 1 gives 3 and keeps it going, and adding 0 or -1 leaves 2.
  struct Case {
    int startHP, add, expectHP;
    bool heartbeat;
  } cases[] = {{2, 3, 4, false}, {2, 1, 3, true}, {2, 0, 2, true}, {2, -1, 2, true}, {3, 5, 4, false}};
  for (const auto& c : cases) {
    TestWorld w;
    StartLevel(w, {.withSettings = true});
    Player* p = PlayerOf(w);
    // This relies on the default settings, under which a hit costs exactly its strength: a start
    // of 2 needs GetHit(2).
    p->GetHit(4 - c.startHP);
    p->RegainHealth(c.add);
    EXPECT_EQ(p->HP, c.expectHP) << c.add;
    EXPECT_EQ(SourceOf(w, "Heartbeat")->isPlaying(), c.heartbeat) << c.add;
  }
}

TEST(Player, AutomaticRegainEveryTenSecondsUpToFull) {
  TestWorld w;
  StartLevel(w, {.withSettings = true, .playerFields = "\"_AutomaticHPRegain\": true"});
  Player* p = PlayerOf(w);
  p->GetHit(2);
  ASSERT_EQ(p->HP, 2);
  // The two waits sit on either side of the ten seconds: nothing at 9.9, one point by 10.1.
  w.StepSeconds(9.9);
  EXPECT_EQ(p->HP, 2);
  w.StepSeconds(0.2);
  EXPECT_EQ(p->HP, 3);
  // A regain from elsewhere during the wait must not push past the cap.
  p->RegainHealth(1);
  // Twenty seconds is long enough for further automatic points, yet health is already 4 and must
  // stay there.
  w.StepSeconds(20);
  EXPECT_EQ(p->HP, 4);
}

TEST(Player, TheGhostsCatchLeavesThreeHealthAndStartsTheRespawn) {
  TestWorld w;
  StartLevel(w, {.withSettings = true});
  Player* p = PlayerOf(w);
  // Starting from 1 shows that the catch sets health to 3 rather than taking some away.
  p->GetHit(3);
  ASSERT_EQ(p->HP, 1);
  p->GetHitVesper({0, 0, 5});
  EXPECT_EQ(p->HP, 3);
  EXPECT_EQ(StagesOf(w)->attempt, 2);
  EXPECT_FALSE(w.Find("Player/Interface")->activeSelf());
}

TEST(Player, SwitchingStandingTwiceRestoresTheHeights) {
  TestWorld w;
  StartLevel(w);
  Player* p = PlayerOf(w);
  auto* cc = w.Find("Player")->GetComponent<CharacterController>();
  nw::Transform& head = w.Find("Player/Body/Head")->transform();
  // Both heights are read before the first switch, as they are the values the second switch has to
  // bring back. Crouching sets capsule and head alike to 0.4.
  const float headY = head.localPosition().y, ccHeight = cc->height();
  p->SwitchStanding();
  EXPECT_FALSE(p->isStanding);
  EXPECT_NEAR(cc->height(), 0.4f, 1e-5);
  EXPECT_NEAR(head.localPosition().y, 0.4f, 1e-5);
  p->SwitchStanding();
  EXPECT_TRUE(p->isStanding);
  EXPECT_NEAR(cc->height(), ccHeight, 1e-5);
  EXPECT_NEAR(head.localPosition().y, headY, 1e-5);
}

TEST(Player, SetNewPositionStandsThePlayerOnTheFloorBelow) {
  TestWorld w;
  StartLevel(w);
  Player* p = PlayerOf(w);
  auto* cc = w.Find("Player")->GetComponent<CharacterController>();
  // Clearing the log here means the word "Floor" found below can only come from SetNewPosition.
  w.log().Clear();
  p->SetNewPosition({4, 10, 4}, false);
  const Vec3 at = w.Find("Player")->transform().position();
  EXPECT_NEAR(at.x, 4, 1e-4);
  // The position is the capsule's centre, so it ends half the height plus the skin above a floor
  // at zero. A height of 1.8 would give 0.9 plus the skin.
  EXPECT_NEAR(at.y, cc->height() * 0.5f + cc->skinWidth(), 1e-3);
  EXPECT_TRUE(w.log().Contains("Floor"));
  // Nothing below: the height stays as given.
  p->SetNewPosition({400, 10, 400}, true);
  EXPECT_NEAR(w.Find("Player")->transform().position().y, 10, 1e-4);
}

TEST(Player, TeleportWithLockedMovementKeepsControlsOff) {
  for (bool lock : {false, true}) {
    TestWorld w;
    StartLevel(w);
    GameObject* target = w.Create("Target");
    target->transform().SetPositionAndRotation({2, 3, -2}, math::Euler(0, 180, 0));
    PlayerOf(w)->Teleport(&target->transform(), false, false, 0.4f, lock);
    // The teleport runs over time, so its results are read after a second has passed.
    w.StepSeconds(1);
    const Vec3 at = w.Find("Player")->transform().position();
    EXPECT_NEAR(at.x, 2, 1e-4);
    EXPECT_NEAR(at.z, -2, 1e-4);
    // The target's turn of 180 degrees is looked for on the head's local rotation, not on the
    // player's root.
    EXPECT_NEAR(w.Find("Player/Body/Head")->transform().localEulerAngles().y, 180, 1e-2);
    EXPECT_EQ(PlayerOf(w)->isMoving, !lock);
  }
}

TEST(Player, CreatedWithControlsOffAndTheCapsuleDisabled) {
  TestWorld w;
  // LoadLevel is called directly because the second that StartLevel waits would already have
  // switched the controls on.
  LoadLevel(w, {.stage = -1});
  EXPECT_FALSE(w.Find("Player")->GetComponent<CharacterController>()->enabled());
  EXPECT_FALSE(w.Find("Player/Interface")->activeSelf());
  EXPECT_FALSE(PlayerOf(w)->isMoving);
}

}  // namespace
}  // namespace nw::test
