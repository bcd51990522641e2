// What the ghost sees, and what she does about it in the frame she sees it.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/adversaries/GhostWorld.h"

namespace nw::test {
namespace {

// The ghost stands at the origin facing +Z; her lower eye is 1.2 m up (agent height 2). The
// player's body (0.3 m from his centre to its face) is placed at her eye height, so the lower
// ray runs level and meets him `gap` metres out.
constexpr float kEye = 1.2f;
constexpr float kRadius = 0.3f;

class GhostSight : public GhostLevel {
 protected:
  void SetUp() override {
    GhostLevelOptions o;
    o.ghostAt = {0, 0, 0};
    o.walkable = false;
    o.objects = Block("Wall", {0, 1.2f, 6}, {2, 2.4f, 0.2f}) + "," +
                Block("IgnoredPane", {0, 1.2f, -1.5f}, {2, 2.4f, 0.05f}, "Ignore Raycast") + "," +
                Block("Curtain", {0, 1.2f, -1.0f}, {2, 2.4f, 0.05f}, "Default", true) + "," +
                Block("Beam", {0.6f, 1.37f, 0}, {0.05f, 0.06f, 2});
    Load(o);
    // A box in place of the capsule, so the distances her rays measure are exact to the
    // millimetre the 2 m rule needs.
    player->cc->SetEnabled(false);
    player->gameObject().AddComponent<BoxCollider>()->SetSize({2 * kRadius, 1.8f, 2 * kRadius});
  }
  // Where the lower ray meets the player `gap` metres out along `direction` (level).
  bool SeenAt(Vec3 direction, float gap) {
    PlacePlayer(Vec3(0, kEye, 0) + glm::normalize(direction) * (gap + kRadius));
    StepToHerLook();
    return ghost->rayvesper;
  }
};

TEST_F(GhostSight, RangeByDifficulty) {
  struct Case {
    int mode;
    float range;
  };
  const Case cases[] = {{0, 0.0f}, {1, 5.0f}, {2, 10.0f}, {3, 11.5f}, {4, 13.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.mode));
    ghost->UpdateMode(static_cast<Difficulty>(c.mode));
    EXPECT_FLOAT_EQ(ghost->useRayDistance, c.range);
    // Ahead, across the open side of the room (-X has no walls).
    if (c.range > 0) {
      EXPECT_TRUE(SeenAt({-1, 0, 0.001f}, c.range - 0.05f));
      EXPECT_NEAR(ghost->hit1.distance, c.range - 0.05f, 0.01f);
    }
    EXPECT_FALSE(SeenAt({-1, 0, 0.001f}, c.range + 0.05f));
  }
  ghost->UpdateMode(static_cast<Difficulty>(7));  // a number no difficulty has: nothing changes
  EXPECT_FLOAT_EQ(ghost->useRayDistance, 13.0f);
}

TEST_F(GhostSight, BehindAndBesideOnlyWithinTwoMetres) {
  ghost->UpdateMode(Difficulty::Medium);
  // Behind her, toward -Z, the ignored pane and the trigger curtain stand between: neither hides.
  EXPECT_TRUE(SeenAt({0, 0, -1}, 2.0f));
  EXPECT_NEAR(ghost->hit1.distance, 2.0f, 1e-3f);
  EXPECT_FALSE(SeenAt({0, 0, -1}, 2.01f));
  EXPECT_TRUE(SeenAt({0, 0, -1}, 1.2f));
  // Exactly beside her counts as behind.
  EXPECT_TRUE(SeenAt({-1, 0, 0}, 1.9f));
  EXPECT_FALSE(SeenAt({-1, 0, 0}, 2.5f));
  // A step to the front and she sees him far off.
  EXPECT_TRUE(SeenAt({-1, 0, 0.05f}, 2.5f));
}

TEST_F(GhostSight, ObstaclesBetween) {
  ghost->UpdateMode(Difficulty::Horror);
  // The wall 6 m ahead hides him from both eyes.
  EXPECT_FALSE(SeenAt({0, 0, 1}, 7.0f));
  EXPECT_TRUE(SeenAt({0, 0, 1}, 5.0f));
  // A beam that crosses only the upper eye's ray (0.6 m toward +X) hides him too.
  EXPECT_FALSE(SeenAt({1, 0, 0.2f}, 4.0f));
  EXPECT_FALSE(ghost->hit2.gameObject && ghost->hit2.gameObject->CompareTag("Playr"));
  EXPECT_TRUE(ghost->hit1.gameObject && ghost->hit1.gameObject->CompareTag("Playr"));
}

// The dispatch of one frame: the behaviour started (by its state and log line), from the
// ghost's state and what she sees.
TEST_F(GhostSight, DispatchTable) {
  struct Case {
    const char* what;
    bool alive;
    int stateBefore;
    bool seen;
    float distance;  // from her lower eye to the player's centre
    bool testMode;
    int stateAfter;
    const char* line;  // logged this frame, or null for none of the three
  };
  const Case cases[] = {
      {"not hunting: nothing", false, 0, true, 0.8f, false, 0, nullptr},
      {"attacking: nothing", true, 3, true, 5.0f, false, 3, nullptr},
      {"seen far: chase", true, 0, true, 5.0f, false, 2, "Vesper:Chase"},
      {"seen far while walking: chase", true, 1, true, 5.0f, false, 2, "Vesper:Chase"},
      {"seen far while chasing: no new chase", true, 2, true, 5.0f, false, 2, nullptr},
      {"seen at exactly the attack distance: attack", true, 0, true, 1.0f, false, 3, "Vesper:Attack"},
      {"seen close while chasing: attack", true, 2, true, 0.8f, false, 3, "Vesper:Attack"},
      {"test mode never attacks", true, 0, true, 0.8f, true, 2, "Vesper:Chase"},
      {"unseen: walk", true, 0, false, 5.0f, false, 1, nullptr},
      {"unseen while chasing: walk", true, 2, false, 5.0f, false, 1, nullptr},
      {"unseen close: walk, never an attack", true, 0, false, 0.8f, false, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ghost->Stop();
    ghost->UpdateMode(c.seen ? Difficulty::Medium : Difficulty::Ghost);
    ghost->alive = c.alive;
    ghost->attackDistance = c.testMode ? 0.0f : 1.0f;
    ghost->routineState = static_cast<Ghost::State>(c.stateBefore);
    player->alive = true;
    world.log().Clear();
    PlacePlayer(Vec3(0, kEye, 0) + Vec3(0, 0, -1) * c.distance);  // behind, within 2 m of her
    if (c.distance > 2) PlacePlayer(Vec3(0, kEye, c.distance));     // in front
    StepToHerLook();
    EXPECT_EQ(ghost->rayvesper, c.seen);
    EXPECT_EQ(static_cast<int>(ghost->routineState), c.stateAfter);
    for (const char* line : {"Vesper:Chase", "Vesper:Attack"})
      EXPECT_EQ(world.log().Contains(line), c.line && std::string(c.line) == line) << line;
  }
}

}  // namespace
}  // namespace nw::test
