// What the inspector shows and edits, without a window: the scene tree and the fields.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/devtools/FieldEditor.h"
#include "engine/devtools/SceneOutline.h"
#include "tests/devtools/DevtoolsFixture.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// Fridge is inactive yet must still be listed. Gadget's offset is left out on purpose, so it shows
// the default of zeros.
constexpr const char* kHouse = R"({ "objects": [
  { "name": "House", "children": [
      { "name": "Kitchen", "children": [ { "name": "Stove" }, { "name": "Fridge", "active": false } ] },
      { "name": "Hall", "children": [ { "name": "Clock" } ] } ] },
  { "name": "Player", "components": [
      { "component": "Gadget", "power": 2, "label": "torch", "steps": [1, 2], "partner": "House/Hall/Clock" } ] } ] })";

class Inspector : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.LoadScene(kHouse, &error)) << error;
    world.Step();
    gadget = world.Find("Player")->GetComponent<Gadget>();
    ASSERT_NE(gadget, nullptr);
  }
  // "name@depth" per row.
  std::vector<std::string> Rows(const OutlineOptions& o = {}) {
    std::vector<std::string> out;
    // A trailing + marks a row with children: House at the root reads "House@0+", and Stove two
    // levels down reads "Stove@2".
    for (const OutlineRow& r : SceneOutline(world.scene(), o))
      out.push_back(r.object->name() + "@" + std::to_string(r.depth) + (r.hasChildren ? "+" : ""));
    return out;
  }
  // Asks FieldsOf again on each call, so it shows the value after an edit. A name that matches
  // nothing gives "(no field)", which the NoSuchField case expects.
  std::string Shown(const char* field) {
    for (const FieldView& f : FieldsOf(*gadget))
      if (f.name == field) return f.value;
    return "(no field)";
  }
  TestWorld world;
  Gadget* gadget = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(Inspector, OutlineFollowsTheTree) {
  EXPECT_EQ(Rows(), (Names{"House@0+", "Kitchen@1+", "Stove@2", "Fridge@2", "Hall@1+", "Clock@2", "Player@0"}));
  OutlineOptions kitchenShut;
  // Collapsing hides what is below Kitchen but keeps its own row, and the + with it.
  kitchenShut.collapsed = [](const GameObject& g) { return g.name() == "Kitchen"; };
  EXPECT_EQ(Rows(kitchenShut), (Names{"House@0+", "Kitchen@1+", "Hall@1+", "Clock@2", "Player@0"}));

  // A filter finds in any case, through collapsed parents, and leaves out the branches without.
  OutlineOptions find = kitchenShut;
  // Kitchen is still collapsed in this copy of the options. Fridge matches, and House and Kitchen
  // stay as the way down to it, while Stove, Hall and Player go.
  find.filter = "fRIDGE";
  EXPECT_EQ(Rows(find), (Names{"House@0+", "Kitchen@1+", "Fridge@2"}));
  find.filter = "nothing like it";
  EXPECT_TRUE(Rows(find).empty());

  // An object on its way out is no longer listed, nor its children.
  world.scene().Destroy(world.Find("House/Kitchen"));
  // No Step runs after Destroy, so the rows must vanish at once, not at the end of a frame.
  EXPECT_EQ(Rows(), (Names{"House@0+", "Hall@1+", "Clock@2", "Player@0"}));
}

// The indexes follow the order in Gadget::Describe: power, label, offset, steps, partner. Adding
// or moving a field there shifts them.
TEST_F(Inspector, FieldsShowAsTheSceneFileWritesThem) {
  const std::vector<FieldView> fields = FieldsOf(*gadget);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].name, "power");
  EXPECT_EQ(fields[0].value, "2.0");
  EXPECT_FALSE(fields[0].isText);
  EXPECT_EQ(fields[1].value, "torch");
  EXPECT_TRUE(fields[1].isText);
  EXPECT_EQ(fields[3].value, "[1,2]");
  EXPECT_EQ(fields[4].value, "House/Hall/Clock");
}

struct Edit {
  const char* name;
  const char* field;
  const char* typed;
  const char* shownAfter;  // what the field shows after the edit
  bool taken;
};

class FieldEdit : public Inspector, public testing::WithParamInterface<Edit> {};

TEST_P(FieldEdit, SetsGoodValuesAndRefusesBadOnesWithoutHarm) {
  const Edit& e = GetParam();
  // EditField returns the reason for a refusal, or nothing when the value was taken, hence the
  // negation below.
  const auto refusal = EditField(*gadget, e.field, e.typed);
  EXPECT_EQ(!refusal.has_value(), e.taken) << refusal.value_or("");
  if (refusal) {
    EXPECT_FALSE(refusal->empty());
  }
  // Checked for refused edits too: there the expected text is the value from before, such as "2.0"
  // for power.
  EXPECT_EQ(Shown(e.field), e.shownAfter);
}

// The field's type decides how typed text is read, not its look: 42 stays text in label, while
// "strong" is refused for power. In the bad list, 3 is a good item ahead of the bad one, so a
// half-read list would show as [3] instead of [1,2].
INSTANTIATE_TEST_SUITE_P(
    Values, FieldEdit,
    testing::Values(Edit{"Number", "power", "5.5", "5.5", true},
                    Edit{"NumberFromText", "power", "strong", "2.0", false},
                    Edit{"Text", "label", "lamp 2", "lamp 2", true},
                    Edit{"TextLooksLikeNumber", "label", "42", "42", true},
                    Edit{"Position", "offset", "[0, 1.5, 0.1]", "[0.0,1.5,0.1]", true},
                    Edit{"PositionTooShort", "offset", "[1]", "[0.0,0.0,0.0]", false},
                    Edit{"List", "steps", "[3, 4, 5]", "[3,4,5]", true},
                    // The list codec clears before it reads: the old list must come back whole.
                    Edit{"ListWithABadItem", "steps", "[3, \"x\"]", "[1,2]", false},
                    Edit{"Reference", "partner", "House/Kitchen/Stove", "House/Kitchen/Stove", true},
                    Edit{"ReferenceToNothing", "partner", "House/Attic", "House/Hall/Clock", false},
                    Edit{"NoSuchField", "colour", "1", "(no field)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the component's members directly, where FieldEdit compares only the shown text. An empty
// entry is a value as well: it clears a reference to null and makes a text empty, and neither
// counts as a refusal.
TEST_F(Inspector, AnEditIsWhatTheComponentHolds) {
  ASSERT_FALSE(EditField(*gadget, "power", "4").has_value());
  EXPECT_FLOAT_EQ(gadget->power, 4);
  ASSERT_FALSE(EditField(*gadget, "partner", "House/Kitchen").has_value());
  EXPECT_EQ(gadget->partner.get(), world.Find("House/Kitchen"));
  ASSERT_FALSE(EditField(*gadget, "partner", "").has_value());
  EXPECT_EQ(gadget->partner.get(), nullptr);
  ASSERT_FALSE(EditField(*gadget, "label", "").has_value());
  EXPECT_EQ(gadget->label, "");
}

}  // namespace
}  // namespace nw::test
