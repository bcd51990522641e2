// Focusing with the view ray and using what is in focus: reach by input mode, the lock and what
// it costs, the gaze auto-click, and the order in which one use reaches the behaviours.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/xr/XRManager.h"
#include "game/flow/Management.h"
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
namespace {

// One row of the reach table. The name also becomes part of the gtest test name, so it may hold
// only letters, digits and underscores.
struct ReachCase {
  const char* name;
  std::string settings;  // empty: developer mode without the settings object
  const char* tag;
  float distance;
  bool focused;
};

class ReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachTest, FocusesWithinReachOfTheMode) {
  const ReachCase& c = GetParam();
  TestWorld w;
  LevelOptions o;
  if (!c.settings.empty()) {
    o.withSettings = true;
    o.settingsFields = c.settings;
  }
  // An enemy gets no Interactable component, so those rows show that the tag is enough for it to
  // be focused.
  const std::string body = std::string(c.tag) == "Interactable" ? R"({ "component": "Interactable" })" : "";
  LoadLevel(w, InteractionLevel(BoxAhead("Target", c.distance, c.tag, body), o));
  w.Step(3);
  Interactions* ix = ControllerOf(w);
  ASSERT_NE(ix, nullptr);
  // Comparing the match with the expected flag checks both directions: a target within reach must
  // be focused, and one beyond reach must not be.
  EXPECT_EQ(ix->lastRecognized.get() == w.Find("Target"), c.focused) << c.name;
}

// Rows come in pairs on either side of a limit. Touch reach ends between 1.84 and 1.86, headset
// reach between 2.25 and 2.35, and an enemy's between 14 and 16. A change to one reach therefore
// breaks the pair for that mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReachTest,
    ::testing::Values(
        ReachCase{"touch_in", R"("useVR": false)", "Interactable", 1.84f, true},
        ReachCase{"touch_out", R"("useVR": false)", "Interactable", 1.86f, false},
        ReachCase{"headset_in", R"("useVR": true, "useVRTouch": true)", "Interactable", 2.25f, true},
        ReachCase{"headset_out", R"("useVR": true, "useVRTouch": true)", "Interactable", 2.35f, false},
        ReachCase{"enemy_in", "", "Enemy", 14.0f, true},
        ReachCase{"enemy_out", "", "Enemy", 16.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The lock -------------------------------------------------------------------------------

struct LockCase {
  // Used as the test name's suffix and printed when an expectation fails.
  const char* name;
  std::string fields;     // of the Interactable
  int stage;              // the level's stage
  bool carried;           // the inventory holds "Key"
  int uses;               // Action calls
  // State of the lock after the last use, not after the first one.
  bool lockedAfter;
  int interacts;          // "Interactable:Action" lines
  int itemUses;           // what the lock spent
};

class LockTest : public ::testing::TestWithParam<LockCase> {};

// The door stands at (5, 1, 5) and is used by calling Action on it directly, so neither the view
// ray nor focus plays a part. What is tested is the lock's own decision: whether it opens, whether
// the use goes through, and what it takes from the inventory.
TEST_P(LockTest, OpensOnlyWithEveryRequirementAndSpendsOnlyThen) {
  const LockCase& c = GetParam();
  TestWorld w;
  LevelOptions o;
  o.stage = c.stage;
  LoadLevel(w, InteractionLevel(
                   R"({ "name": "Door", "position": [5, 1, 5], "components": [
                        { "component": "BoxCollider" }, { "component": "Interactable", )" +
                   c.fields + R"( } ] })", o));
  w.Step(2);
  Interactable* door = InteractableOn(w, "Door");
  ASSERT_NE(door, nullptr);
  // The stub stands in for the real inventory and counts in its uses field how often the lock
  // spent an item.
  auto* inventory = PlayerOf(w)->gameObject().AddComponent<ItemHolderStub>();
  if (c.carried) inventory->items = {"Key"};
  // The door is given its holders by hand here; the second one, null, means there is no other
  // place to find the key.
  door->SetItemHolders(inventory, nullptr);
  // Cleared after the set-up, so the count below covers just the calls in the loop.
  w.log().Clear();
  for (int i = 0; i < c.uses; ++i) door->Action();
  EXPECT_EQ(door->locked(), c.lockedAfter) << c.name;
  EXPECT_EQ(w.log().Count("Interactable:Action"), c.interacts) << c.name;
  EXPECT_EQ(inventory->uses, c.itemUses) << c.name;
}

// The rows with three uses show the difference between the unlock kinds. A permanent unlock spends
// one item and lets all three uses through; with _PermanentUnlock false, one item is spent and
// just the first use goes through, though the object no longer counts as locked. A refused use
// must leave both counts at 0, even when the key is carried.
INSTANTIATE_TEST_SUITE_P(
    Table, LockTest,
    ::testing::Values(
        LockCase{"key_door_without_key", R"("itemName": "Key")", 1, false, 1, true, 0, 0},
        LockCase{"key_door_with_key", R"("itemName": "Key")", 1, true, 1, false, 1, 1},
        LockCase{"permanent_unlock_needs_key_once", R"("itemName": "Key", "_UseUpItem": true)", 1, true, 3, false, 3, 1},
        LockCase{"single_use_then_nothing", R"("itemName": "Key", "_PermanentUnlock": false)", 1, true, 3, false, 1, 1},
        LockCase{"stage_lock_matching", R"("stageNumber": 2)", 2, false, 1, false, 1, 0},
        LockCase{"stage_lock_not_matching", R"("stageNumber": 2)", 1, false, 1, true, 0, 0},
        // The key is carried but the moment has not come: refused, and the key is kept.
        LockCase{"item_and_stage_wrong_stage_keeps_key", R"("itemName": "Key", "stageNumber": 5, "_UseUpItem": true)", 4, true, 2, true, 0, 0},
        LockCase{"event_locked_always_refused", R"("locked": true)", 1, true, 2, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Three keys are carried so that the later uses cannot fail for want of one. If the object did not
// remember being used, the count would go past 1.
TEST(Lock, AUsedSingleUseObjectSpendsNoFurtherItems) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(R"({ "name": "Box", "position": [5, 1, 5], "components": [
      { "component": "BoxCollider" },
      { "component": "Interactable", "itemName": "Key", "_PermanentUnlock": false } ] })"));
  w.Step(2);
  Interactable* box = InteractableOn(w, "Box");
  auto* inventory = PlayerOf(w)->gameObject().AddComponent<ItemHolderStub>();
  inventory->items = {"Key", "Key", "Key"};
  box->SetItemHolders(inventory, nullptr);
  box->Action();
  box->Action();
  box->Action();
  EXPECT_TRUE(box->used());
  EXPECT_EQ(inventory->uses, 1);
}

// The caption and reticle promise a use only when the use will succeed.
struct FocusLockCase {
  // Test name suffix, as in the tables above, so no spaces or punctuation.
  const char* name;
  std::string fields;
  int stage;
  bool carried;
  std::string caption;
  // The reticle status as a number: 1 is Negative and 2 is Positive.
  int status;
};

class FocusLockTest : public ::testing::TestWithParam<FocusLockCase> {};

// Unlike the lock table, this goes through the controller: the door is in view 1 m ahead, and the
// caption, reticle and presented item all follow from focusing it. No use is made, so the display
// has to predict the outcome.
TEST_P(FocusLockTest, ShowsUnlockOnlyWhenTheUseWillOpenIt) {
  const FocusLockCase& c = GetParam();
  TestWorld w;
  LevelOptions o;
  o.stage = c.stage;
  LoadLevel(w, InteractionLevel(
                   BoxAhead("Door", 1.0f, "Interactable", R"({ "component": "Interactable", )" + c.fields + " }"), o));
  // The controller is looked up only after a frame has run; the inventory is then handed to it,
  // and the two further frames let the focus display take it into account.
  w.Step(1);
  auto* inventory = PlayerOf(w)->gameObject().AddComponent<ItemHolderStub>();
  if (c.carried) inventory->items = {"Key"};
  ControllerOf(w)->inventory = inventory;
  w.Step(2);
  auto* caption = w.scene().FindObjectOfType<Underline>(true);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->tex->text, c.caption) << c.name;
  EXPECT_EQ(static_cast<int>(SpriteOf(w)->status), c.status) << c.name;
  // The key is presented only if it is carried and the use would open the door. With the wrong
  // stage the key stays put, and a door that needs no key presents nothing either, though its
  // status is 2.
  EXPECT_EQ(inventory->presented, c.status == 2 && c.carried ? "Key" : "") << c.name;
}

// "Unlock" appears only when a lock is about to be opened. The last row has no lock, so its
// caption is the bare name, with _Name taking the place of the object's own name "Door".
INSTANTIATE_TEST_SUITE_P(
    Table, FocusLockTest,
    ::testing::Values(FocusLockCase{"with_key", R"("itemName": "Key")", 1, true, "Unlock Door", 2},
                      FocusLockCase{"without_key", R"("itemName": "Key")", 1, false, "Door", 1},
                      FocusLockCase{"key_but_wrong_stage", R"("itemName": "Key", "stageNumber": 3)", 1, true, "Door", 1},
                      FocusLockCase{"event_locked_at_stage_0", R"("locked": true)", 0, true, "Door", 1},
                      FocusLockCase{"named", R"("_Name": "Wardrobe")", 1, false, "Wardrobe", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The focus does not change between the two checks; only the inventory does. The status must
// therefore be worked out again while the object stays in focus, not just when focus begins.
TEST(Focus, TheKeyArrivingWhileLookingTurnsTheReticlePositiveWithinAFrame) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(BoxAhead("Door", 1.0f, "Interactable", R"({ "component": "Interactable", "itemName": "Key" })")));
  w.Step(1);
  auto* inventory = PlayerOf(w)->gameObject().AddComponent<ItemHolderStub>();
  ControllerOf(w)->inventory = inventory;
  w.Step(2);
  EXPECT_EQ(SpriteOf(w)->status, ReticleSprite::Status::Negative);
  inventory->items = {"Key"};
  w.Step(1);
  EXPECT_EQ(SpriteOf(w)->status, ReticleSprite::Status::Positive);
}

// In developer mode the use key and a left click both use what is in focus.
class ActionButtonTest : public ::testing::TestWithParam<KeyCode> {};

// A press is counted once by its start: the key stays down for three frames, yet both the
// controller and the object log a single action.
TEST_P(ActionButtonTest, UsesTheFocusedObjectOncePerPressAndNothingInFocusIsLogged) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(BoxAhead("Lamp", 1.0f, "Interactable", R"({ "component": "Interactable" })")));
  w.Step(3);
  w.input().state().keys[static_cast<size_t>(GetParam())] = true;
  w.Step(3);  // held: one use
  EXPECT_EQ(w.log().Count("Interactions:Action"), 1);
  EXPECT_EQ(w.log().Count("Interactable:Action"), 1);
  // Released and stepped, so the button cannot add a use while the focus is being emptied.
  w.input().state().keys[static_cast<size_t>(GetParam())] = false;
  w.Step(1);
  // Switching the lamp off empties the focus; the next frame's ray finds nothing and clears
  // lastRecognized.
  w.Find("Lamp")->SetActive(false);
  w.Step(1);
  EXPECT_EQ(ControllerOf(w)->lastRecognized.get(), nullptr);
  ControllerOf(w)->Action();
  EXPECT_TRUE(w.log().Contains("No Object in focus"));
}

// Each button runs as its own test, named after its key.
INSTANTIATE_TEST_SUITE_P(Buttons, ActionButtonTest, ::testing::Values(KeyCode::E, KeyCode::Mouse0),
                         [](const auto& info) { return KeyCodeName(info.param); });

// The reticle still turns Positive, so the player sees the object as usable, but the action must
// not reach it: an object with interactOnCollision set is not used this way.
TEST(Action, AWalkInObjectIsPositiveWithoutTheActionAndIgnoresIt) {
  TestWorld w;
  LoadLevel(w, InteractionLevel(
                   BoxAhead("Mat", 1.0f, "Interactable", R"({ "component": "Interactable", "interactOnCollision": true })")));
  w.Step(3);
  EXPECT_EQ(SpriteOf(w)->status, ReticleSprite::Status::Positive);
  ControllerOf(w)->Action();
  EXPECT_EQ(w.log().Count("Interactable:Action"), 0);
}

// ---- Gaze auto-click ------------------------------------------------------------------------

class GazeTest : public ::testing::Test {
 protected:
  // Both boxes lie at the same spot 1 m ahead, so at most one may be active at a time or they
  // would hide each other from the ray.
  void SetUp() override {
    LoadLevel(w, InteractionLevel(
                     BoxAhead("Radio", 1.0f, "Interactable", R"({ "component": "Interactable" })", "Tool") + "," +
                     BoxAhead("Safe", 1.0f, "Interactable", R"({ "component": "Interactable", "locked": true })")));
    // Both are off during the first frame, so no gaze can start before the mode is set.
    w.Find("Safe")->SetActive(false);
    w.Find("Radio")->SetActive(false);
    w.Step(1);
    ix = ControllerOf(w);
    // The gaze mode is set directly on the controller; no headset is started in this fixture.
    ix->SetInputMode(InputMode::HeadsetGaze);
    ix->VRMode = true;
    // Switched on last, with no frame stepped afterwards, so the gaze begins with the first frame
    // of the test itself.
    w.Find("Radio")->SetActive(true);
  }
  TestWorld w;
  Interactions* ix = nullptr;
};

// The two checks bracket the click time: nothing at 1.25 s, exactly one click by 1.35 s, and that
// click reaches the object as an ordinary use.
TEST_F(GazeTest, LookingForTheClickTimeUsesTheObject) {
  w.StepSeconds(1.25);
  EXPECT_EQ(w.log().Count("AutoClick!"), 0);
  w.StepSeconds(0.1);
  EXPECT_EQ(w.log().Count("AutoClick!"), 1);
  EXPECT_EQ(w.log().Count("Interactable:Action"), 1);
}

// The two waits add up to 2 s, beyond the click time, so a countdown that kept running after the
// object vanished would be caught here.
TEST_F(GazeTest, LookingAwayBeforeTheClickCancelsIt) {
  w.StepSeconds(1.0);
  w.Find("Radio")->SetActive(false);
  w.StepSeconds(1.0);
  EXPECT_EQ(w.log().Count("AutoClick!"), 0);
}

// The wait is more than twice the click time, so a click that was merely late would show up too.
TEST_F(GazeTest, ALockedObjectNeverClicks) {
  w.Find("Radio")->SetActive(false);
  w.Find("Safe")->SetActive(true);
  w.StepSeconds(3.0);
  EXPECT_EQ(w.log().Count("AutoClick!"), 0);
}

TEST_F(GazeTest, UnderThePauseTimeScaleTheClickTakesTheSameRealTime) {
  // The pause menu's buttons lie on "Tool", which the paused ray still sees.
  w.engine().SetTimeScale(0.000001);
  // At a scale of 0.000001 the 1.4 s waited below make only 1.4 millionths of a second of scaled
  // time, so a countdown in plain scaled time would not finish. The click must still fall between
  // 1.2 s and 1.4 s.
  ix->ModForPauseEnter();
  w.StepSeconds(1.2);
  EXPECT_EQ(w.log().Count("AutoClick!"), 0);
  w.StepSeconds(0.2);
  EXPECT_EQ(w.log().Count("AutoClick!"), 1);
  ix->ModForPauseExit();
  // Leaving the pause must put speed back to 1, or the gaze timing would stay adjusted after the
  // game resumes.
  EXPECT_FLOAT_EQ(ix->speed, 1.0f);
}

// ---- Gaze with a turned head ----------------------------------------------------------------

// In headset play the head, not the body, decides what is looked at: a box ahead of the body and
// one to its right, at eye height, 1 m from the eyes; the head turns the camera to one or the
// other. The level starts the headset itself.
class TurnedHeadTest : public ::testing::Test {
 protected:
  // The settings choose the mode: useVR alone gives gaze clicks, and with useVRTouch the touch
  // controls. The five frames give the headset time to start, which the assertion then confirms
  // before a test relies on head rotation.
  void Load(const std::string& settings) {
    LevelOptions o;
    o.withSettings = true;
    o.settingsFields = settings;
    LoadLevel(w, InteractionLevel(Box("Ahead", {0, kEyeY, 1.2f}) + "," + Box("Right", {1.2f, kEyeY, 0}), o));
    w.Step(5);
    ASSERT_TRUE(XRManager::Of(w.engine())->subsystemsRunning());
  }
  // Each box is 0.4 wide with its centre 1.2 from the eyes, so the near face is at 1.2 - 0.2 = 1
  // m.
  static std::string Box(const char* name, Vec3 at) {
    return R"({ "name": ")" + std::string(name) + R"(", "tag": "Interactable", "position": [)" +
           std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
           R"(], "components": [ { "component": "BoxCollider", "size": [0.4, 0.4, 0.4] },
                                 { "component": "Interactable" } ] })";
  }
  // Sets only the simulated input. The camera follows on a later frame, so a Step has to come
  // between this call and a check.
  void Head(float pitch, float yaw) { w.input().state().headRotation = math::Euler(pitch, yaw, 0); }
  GameObject* Focused() { return ControllerOf(w)->lastRecognized.get(); }
  TestWorld w;
};

// At 45 degrees the ray passes clear of both boxes: seen from the eyes, each reaches only about 11
// degrees to either side of its centre, from 0.2 sideways at 1 m.
TEST_F(TurnedHeadTest, TheHeadChoosesWhatIsFocused) {
  Load(R"("useVR": true, "useVRTouch": true)");
  EXPECT_EQ(Focused(), w.Find("Ahead"));
  Head(0, 90);
  w.Step(2);
  EXPECT_EQ(Focused(), w.Find("Right"));
  Head(0, 45);  // between the two: nothing
  w.Step(2);
  EXPECT_EQ(Focused(), nullptr);
}

// The box ahead of the body stays active during the first wait. A gaze that followed the body
// would click it within those 3 s, so a count of 0 shows that the head decides.
TEST_F(TurnedHeadTest, GazeClicksOnlyWhatTheHeadLooksAt) {
  Load(R"("useVR": true)");
  w.Find("Right")->SetActive(false);
  Head(0, 90);  // away from the box ahead of the body
  w.StepSeconds(3);
  EXPECT_EQ(w.log().Count("AutoClick!"), 0);
  w.Find("Right")->SetActive(true);
  w.StepSeconds(1.5);
  EXPECT_EQ(w.log().Count("AutoClick!"), 1);
  EXPECT_EQ(Focused(), w.Find("Right"));
}

TEST_F(TurnedHeadTest, TheReticleSitsOnWhatTheHeadLooksAt) {
  Load(R"("useVR": true, "useVRTouch": true)");
  // With the other box gone, the reticle has just one thing it can rest on.
  w.Find("Ahead")->SetActive(false);
  Reticle* reticle = w.scene().FindObjectOfType<Reticle>(true);
  ASSERT_NE(reticle, nullptr);
  Head(0, 90);
  w.Step(2);
  // On the right box's near face, 1 m from the eyes (the ray starts at the near plane).
  EXPECT_NEAR(reticle->transform().localPosition().z, 1.0f - kRayStartZ, 0.01f);
  // The same distance in world space: with the head turned by 90 degrees the camera's forward axis
  // is world +x, so the local z from above appears as x at eye height.
  EXPECT_NEAR(glm::distance(reticle->transform().position(), Vec3(1.0f - kRayStartZ, kEyeY, 0)), 0, 0.01f);
}

// ---- Fixed viewpoint ------------------------------------------------------------------------

TEST(FixedCam, TwoUsesReturnTheViewToWhereItWas) {
  // The view is moved and given back twice because a return that saved or restored the wrong pose
  // might only show on the second round.
  TestWorld w;
  LoadLevel(w, InteractionLevel(R"({ "name": "Viewpoint", "position": [3, 2, 3] })"));
  w.Step(2);
  Interactions* ix = ControllerOf(w);
  Transform& eyes = w.Find("Player/Body/Head/Eyes")->transform();
  // The pose is kept in local terms, relative to the head, which is what has to be restored when
  // the fixed view ends.
  const Vec3 pos = eyes.localPosition();
  const Quat rot = eyes.localRotation();
  for (int i = 0; i < 2; ++i) {
    // The eyes are at the viewpoint as soon as the call returns; no frame is stepped before the
    // check.
    ix->FixedCam(w.Find("Viewpoint"));
    EXPECT_NEAR(glm::distance(eyes.position(), Vec3(3, 2, 3)), 0, 1e-4);
    ix->FixedCamOff();
  }
  EXPECT_NEAR(glm::distance(eyes.localPosition(), pos), 0, 1e-5);
  EXPECT_LT(math::Angle(eyes.localRotation(), rot), 0.01f);
}

}  // namespace
}  // namespace nw::test
