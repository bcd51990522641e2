// Why a use came to nothing, as the interaction code tells the inspector: nothing in front, out
// of reach, locked, a missing item, the wrong moment of the story, spent.
#include <gtest/gtest.h>

#include "engine/devtools/UseReports.h"
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
namespace {

struct RefusalCase {
  const char* name;
  float distance;      // of the box ahead; 0: nothing ahead
  std::string fields;  // of its Interactable
  bool carried;        // the player carries "Key"
  int uses;
  std::optional<UseRefusal> reason;  // empty: the use went through
  const char* said;                  // Describe() of the refusal
};

class RefusedUseTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedUseTest, TheInspectorLearnsWhy) {
  const RefusalCase& c = GetParam();
  TestWorld w;
  const std::string box =
      c.distance > 0 ? BoxAhead("Chest", c.distance, "Interactable", R"({ "component": "Interactable" )" +
                                                                          (c.fields.empty() ? "" : ", " + c.fields) + " }")
                     : "";
  LoadLevel(w, InteractionLevel(box));
  w.Step(2);
  if (Interactable* chest = InteractableOn(w, "Chest")) {
    auto* inventory = PlayerOf(w)->gameObject().AddComponent<ItemHolderStub>();
    if (c.carried) inventory->items = {"Key"};
    chest->SetItemHolders(inventory, nullptr);
  }
  UseReports* reports = UseReports::Of(w.engine());
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->lookedAt(), w.Find("Chest"));
  for (int i = 0; i < c.uses; ++i) {
    ControllerOf(w)->Action();
    w.Step();
  }
  const auto& refusal = reports->lastRefusal();
  ASSERT_EQ(refusal.has_value(), c.reason.has_value()) << (refusal ? Describe(*refusal) : "no refusal");
  if (!refusal) return;
  EXPECT_EQ(refusal->reason, *c.reason);
  EXPECT_EQ(Describe(*refusal), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, RefusedUseTest,
    testing::Values(
        RefusalCase{"NothingAhead", 0, "", false, 1, UseRefusal::NothingInFocus, "nothing in focus"},
        RefusalCase{"OutOfReach", 2.5f, "", false, 1, UseRefusal::OutOfReach,
                    "Chest: out of reach (2.5 m, the player reaches 1.85 m)"},
        RefusalCase{"NeedsItem", 1, R"("itemName": "Key")", false, 1, UseRefusal::NeedsItem, "Chest: needs item Key"},
        RefusalCase{"WrongStage", 1, R"("stageNumber": 3)", true, 1, UseRefusal::WrongStage,
                    "Chest: opens at stage 3 (now 1)"},
        RefusalCase{"Locked", 1, R"("locked": true)", true, 1, UseRefusal::Locked, "Chest: locked"},
        RefusalCase{"Spent", 1, R"("itemName": "Key", "_PermanentUnlock": false)", true, 2, UseRefusal::AlreadyUsed,
                    "Chest: already used"},
        RefusalCase{"Opened", 1, R"("itemName": "Key")", true, 1, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nw::test
