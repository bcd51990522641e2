// Hints for a lost player: they come after a while in their stage, wait again when repeating,
// and stop for good once what they watch is solved; and the end screen's play time.
#include <gtest/gtest.h>

#include "game/events/StoryTimer.h"
#include "game/flow/PlayTimeText.h"
#include "game/interaction/Interactable.h"
#include "tests/events/EventWorld.h"

namespace nw::test {
namespace {

// A hint that writes "hint" into the record through a recording action's trigger.
std::string Hint(const std::string& fields) {
  return R"({ "name": "Key", "components": [ { "component": "BoxCollider" } ] },
    { "name": "Door", "components": [ { "component": "BoxCollider" }, { "component": "Interactable", "locked": true } ] },
    { "name": "Said", "components": [ { "component": "Eventer", "_Repeat": true },
                                     { "component": "RecordingAction", "label": "hint", "kind": 10 } ] },
    { "name": "Hint", "components": [ { "component": "StoryTimer", "_Delay": 10, )" + fields + R"(,
        "_Hint": [ { "target": "Said", "component": "Eventer", "op": "Action" } ] } ] })";
}

size_t Hints() { return RecordingAction::record().size(); }

TEST(StoryTimer, HintsAfterAWhileInItsStageAndAgainWhenRepeating) {
  EventWorld e(2, Hint(R"("atStage": 2, "_Repeat": true, "_SolvedWhenUnlocked": "Door")"));
  e.w.StepSeconds(8.9);
  EXPECT_EQ(Hints(), 0u);
  e.w.StepSeconds(0.2);
  EXPECT_EQ(Hints(), 1u);
  e.w.StepSeconds(10);
  EXPECT_EQ(Hints(), 2u);
  e.w.Find("Door")->GetComponent<Interactable>()->SetLocked(false);  // solved
  e.w.StepSeconds(20);
  EXPECT_EQ(Hints(), 2u);
}

TEST(StoryTimer, CountsOnlyTheTimeSpentInItsStage) {
  EventWorld e(1, Hint(R"("atStage": 2)"));
  e.w.StepSeconds(30);
  EXPECT_EQ(Hints(), 0u);
  ManagementOf(e.w)->GoToStage(2);
  e.w.StepSeconds(10.1);
  EXPECT_EQ(Hints(), 1u);
  e.w.StepSeconds(30);
  EXPECT_EQ(Hints(), 1u) << "once, when not repeating";
}

TEST(StoryTimer, AnObjectThatGoesAwaySolvesIt) {
  EventWorld e(1, Hint(R"("_SolvedWhenGone": "Key")"));
  e.w.StepSeconds(5);
  e.w.Find("Key")->SetActive(false);  // picked up
  e.w.StepSeconds(10);
  EXPECT_EQ(Hints(), 0u);
}

TEST(PlayTimeText, MinutesAndSecondsOfTheRun) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {59.6f, "1:00"}, {61, "1:01"}, {1234, "20:34"}, {3725, "62:05"}, {-3, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(PlayTimeText::Format(c.seconds), c.text);
}

}  // namespace
}  // namespace nw::test
