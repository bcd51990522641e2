// The reticle on the surface looked at, its look easing between states, and the floating icons.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/InteractionIcon.h"
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
namespace {

Reticle* ReticleOf(TestWorld& w) { return w.scene().FindObjectOfType<Reticle>(true); }

// One row of the placement table. A wall distance above 0.1 has its position and scale checked, 0
// means nothing is ahead, and the values between (0.05 here) are too close for that and have just
// their visibility checked.
struct PlacementCase {
  const char* name;
  float wall;  // distance of a plain wall along the view ray; 0 for none
  bool headset;
  bool positive;
  bool shown;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Each row gets its own world, with its wall placed before the level loads. The headset flag and
// the positive state are set before the two frames run, so the placement and visibility read
// afterwards were worked out with them.
TEST_P(PlacementTest, SitsOnTheSurfaceAtConstantApparentSize) {
  const PlacementCase& c = GetParam();
  TestWorld w;
  LoadLevel(w, InteractionLevel(c.wall > 0 ? BoxAhead("Wall", c.wall, "Untagged") : ""));
  Reticle* r = ReticleOf(w);
  ASSERT_NE(r, nullptr);
  r->vrMode = c.headset;
  if (c.positive) r->reticleSprite->PositiveReticle();
  w.Step(2);
  const Vec3 pos = r->transform().localPosition();
  const float scale = r->transform().localScale().x;
  // Apparent size is size over distance, so the scale has to grow in step with the distance. The
  // wall at 1.5 expects z = 1.5 and 1.5 times the idle scale, which looks as large as the idle
  // scale does at distance 1.
  if (c.wall > 0.1f) {
    EXPECT_NEAR(pos.z, c.wall, 1e-3) << c.name;
    EXPECT_NEAR(scale, r->idleScale.x * c.wall, 1e-3) << c.name;
  } else if (c.wall == 0) {
    // With nothing hit the reticle goes back to its original place but is scaled as if the surface
    // lay at the ray's full length.
    EXPECT_EQ(pos, r->originalPosition) << c.name;
    EXPECT_NEAR(scale, r->idleScale.x * r->maxRayDistance, 1e-4) << c.name;
  }
  EXPECT_EQ(r->reticleSprite->renderer->enabled(), c.shown) << c.name;
}

// The three rows at 0.05 differ by one flag each: a close wall hides the reticle when it is idle
// and no headset is used, while the positive state or headset play keeps it drawn.
INSTANTIATE_TEST_SUITE_P(Table, PlacementTest,
                         ::testing::Values(PlacementCase{"wall_at_1_5", 1.5f, false, false, true},
                                           PlacementCase{"nothing_ahead", 0, false, false, true},
                                           PlacementCase{"close_wall_hides_idle", 0.05f, false, false, false},
                                           PlacementCase{"close_wall_keeps_positive", 0.05f, false, true, true},
                                           PlacementCase{"close_wall_headset", 0.05f, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Going idle does not swap the picture at once. The active sprite stays while the reticle shrinks,
// and the idle one is due when the scale is back within 0.004 of its idle size.
TEST(ReticleSprite, TheIdlePictureReturnsOnlyOnceTheReticleHasShrunkBack) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(""));
  w.Step(1);
  ReticleSprite* s = SpriteOf(w);
  s->PositiveReticle();
  w.StepSeconds(1.0);
  EXPECT_EQ(s->renderer->sprite, s->activeSprite);
  s->IdleReticle();
  w.Step(1);
  // One frame after the call the active sprite must still be there; swapping it inside IdleReticle
  // would fail here.
  EXPECT_EQ(s->renderer->sprite, s->activeSprite);
  w.StepSeconds(1.5);
  EXPECT_LE(s->transform().localScale().x, s->idleScale.x + 0.004f);
  EXPECT_EQ(s->renderer->sprite, s->idleSprite);
}

// Runs the same easing in two fresh worlds, the second with the speed divided by 3.5, and compares
// how far the colour got. It checks which one is ahead, not the exact ratio.
TEST(ReticleSprite, GazeEasingIsThreeAndAHalfTimesSlower) {
  float reached[2];
  for (int slow = 0; slow < 2; ++slow) {
    TestWorld w;
    LoadLevel(w, InteractionLevel(""));
    w.Step(1);
    ReticleSprite* s = SpriteOf(w);
    if (slow) s->speed /= 3.5f;
    s->NegativeReticle();
    // The count has to stay small: once both runs had reached the target colour their greens would
    // be equal and the strict comparison below would fail.
    w.Step(8);
    reached[slow] = s->CurrentColor().g;  // green falls from idle white towards red
  }
  // Less green means closer to red, so the full-speed run must show the smaller value.
  EXPECT_LT(reached[0], reached[1]);
}

// ---- Icons ----------------------------------------------------------------------------------

class IconTest : public ::testing::Test {
 protected:
  // Loads a chest whose icon is made from an inactive template, then runs two frames, by which
  // time the chest must hold its icon. The assertions stop a test before it uses a null chest or
  // an icon without its picture.
  void SetUp() override {
    LoadLevel(w, InteractionLevel(R"(
      { "prefab": "InteractionIcon", "name": "IconTemplate", "active": false },
      { "name": "Chest", "position": [6, 0.5, 0], "components": [
          { "component": "BoxCollider" },
          { "component": "Interactable", "_IconPrefab": "IconTemplate", "_IconPosition": [0, 0.6, 0] } ] })"));
    w.Step(2);
    chest = InteractableOn(w, "Chest");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->icon());
    icon = chest->icon();
    ASSERT_TRUE(icon->icon);
  }
  float Alpha() { return icon->iconRenderer->color.a; }
  // The player's capsule entering and leaving the icon's volume.
  void PlayerNear(bool near) {
    // The trigger callbacks are called directly with the player's own collider, so the tests need
    // not walk the player to the chest at x = 6. The frame after them lets the icon take up the
    // change.
    Collider& capsule = *PlayerOf(w)->GetComponent<CharacterController>();
    if (near)
      icon->OnTriggerEnter(capsule);
    else
      icon->OnTriggerExit(capsule);
    w.Step(1);
  }
  TestWorld w;
  Interactable* chest = nullptr;
  InteractionIcon* icon = nullptr;
};

TEST_F(IconTest, FloatsOverItsObjectUnderTheIconsHome) {
  EXPECT_EQ(icon->gameObject().parent(), w.Find("Objects/InteractableIcons"));
  EXPECT_EQ(icon->owner.get(), w.Find("Chest"));
  // The chest's height of 0.5 plus the icon offset of 0.6 puts the icon at 1.1 in the world.
  EXPECT_NEAR(icon->transform().position().y, 0.5f + 0.6f, 1e-3);
  EXPECT_FALSE(icon->icon->activeSelf());
}

TEST_F(IconTest, ShownAtSeventyPercentNearThePlayerAndHiddenAway) {
  // Expected alphas are fractions of the colour the icon keeps as its original, so the test holds
  // whatever alpha the template has.
  const float original = icon->originalIconColor.a;
  PlayerNear(true);
  EXPECT_TRUE(icon->icon->activeSelf());
  EXPECT_NEAR(Alpha(), original * 0.7f, 1e-4);
  PlayerNear(false);
  EXPECT_FALSE(icon->icon->activeSelf());
}

TEST_F(IconTest, FocusLightsAndGrowsItDefocusRestores) {
  const float original = icon->originalIconColor.a;
  PlayerNear(true);
  chest->ReticleFocus();
  // The size jumps by 8 % inside the call, with no frame in between, while the alpha eases up over
  // the following steps.
  EXPECT_NEAR(icon->icon->transform().localScale().x, icon->originalIconScale.x * 1.08f, 1e-5);
  w.StepSeconds(0.2);
  EXPECT_LT(Alpha(), original);
  w.StepSeconds(0.2);
  EXPECT_NEAR(Alpha(), original, 0.07f);
  // The relative bound is the stricter one for faint icons: with an original alpha of 0.5 the
  // tolerance above would accept 0.43, while this asks for more than 0.45.
  EXPECT_GT(Alpha(), original * 0.9f);
  chest->ReticleDeFocus();
  w.StepSeconds(0.5);
  // The player is still near, so losing the focus brings the alpha back to 70 % and does not hide
  // the icon.
  EXPECT_NEAR(Alpha(), original * 0.7f, 0.05f);
  EXPECT_NEAR(icon->icon->transform().localScale().x, icon->originalIconScale.x, 1e-5);
}

TEST_F(IconTest, ARemovedObjectTakesItsIconAlong) {
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. The chest
  // is merely switched off, and one frame later its icon must be destroyed, not just hidden.
  Ref<GameObject> iconObject = &icon->gameObject();
  w.Find("Chest")->SetActive(false);
  w.Step(1);
  EXPECT_FALSE(iconObject);
}

// The template carries the icon component but no picture. The message names the owner and the
// icon, and either form of the icon's name is accepted, with or without the clone suffix.
TEST(Icon, WithoutItsPictureItReportsItsOwnerAndStaysOutOfView) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(R"(
      { "name": "BrokenIcon", "active": false, "components": [ { "component": "InteractionIcon" } ] },
      { "name": "Crate", "position": [6, 0.5, 0], "components": [
          { "component": "BoxCollider" }, { "component": "Interactable", "_IconPrefab": "BrokenIcon" } ] })"));
  w.Step(2);
  EXPECT_TRUE(w.log().Contains("Icon & Text missing on: Crate/BrokenIcon(Clone)") ||
              w.log().Contains("Icon & Text missing on: Crate/BrokenIcon"));
  Interactable* crate = InteractableOn(w, "Crate");
  // No expectation follows: these calls pass by returning, since focusing an object whose icon has
  // no picture must not crash.
  crate->ReticleFocus();
  crate->ReticleDeFocus();
}

}  // namespace
}  // namespace nw::test
