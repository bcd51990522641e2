// The mouse settings in the settings record: kept through a save, and defaults for a record
// written before they existed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/persist/SaveStore.h"
#include "game/flow/SaveTypeSettings.h"
#include "game/flow/Settings.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

// Uses the encoded bytes rather than the record object, so a key or type lost by Encode or Decode
// fails here as well as one that ToRecord or FromRecord handles differently.
TEST(SettingsRecord, MouseSettingsSurviveTheRecordsBytes) {
  SaveTypeSettings s;
  s.difficulty = 3;
  s.mouseSensitivity = 2.5f;
  s.invertMouseY = true;
  SaveRecord decoded;
  const auto bytes = s.ToRecord().Encode();
  ASSERT_TRUE(SaveRecord::Decode(bytes, decoded));
  const SaveTypeSettings back = SaveTypeSettings::FromRecord(decoded);
  EXPECT_EQ(back.difficulty, 3);
  EXPECT_FLOAT_EQ(back.mouseSensitivity, 2.5f);
  EXPECT_TRUE(back.invertMouseY);
}

TEST(SettingsRecord, AnOlderRecordWithoutMouseSettingsLoadsTheDefaults) {
  SaveRecord old;  // what builds before the mouse settings wrote
  old.Set("_Difficulty", 4);
  old.Set("_Graphics", 0);
  old.Set("_World", 2);
  SaveRecord decoded;
  ASSERT_TRUE(SaveRecord::Decode(old.Encode(), decoded));
  const SaveTypeSettings s = SaveTypeSettings::FromRecord(decoded);
  EXPECT_EQ(s.difficulty, 4);
  EXPECT_EQ(s.graphics, 0);
  EXPECT_EQ(s.world, 2);
  // Compared with a freshly built SaveTypeSettings, not with a number, so the check holds if the
  // default is ever changed.
  EXPECT_FLOAT_EQ(s.mouseSensitivity, SaveTypeSettings{}.mouseSensitivity);
  EXPECT_FALSE(s.invertMouseY);
}

TEST(SettingsRecord, AnImpossibleSensitivityFallsBackWithOneLine) {
  // NaN is in the list because it compares false with everything: a check for "below the least or
  // above the most" would let it through.
  for (float bad : {0.0f, -1.0f, 1000.0f, std::nanf(""), 3.4e38f}) {
    // A new world for each value, so the count below starts without the lines of the values
    // before.
    TestWorld world;
    SaveRecord r;
    r.Set("_MouseSensitivity", bad);
    EXPECT_FLOAT_EQ(SaveTypeSettings::FromRecord(r).mouseSensitivity, 1.0f) << bad;
    int lines = 0;
    for (const std::string& line : world.log().lines()) lines += line.find("_MouseSensitivity") != std::string::npos;
    EXPECT_EQ(lines, 1) << bad;
    // Written out in full, 3.4e38 takes 39 digits before the decimal point.
    for (const std::string& line : world.log().lines()) EXPECT_LT(line.size(), 100u) << "numbers print short";
  }
}

TEST(SettingsRecord, TheSettingsObjectSavesAndLoadsTheMouseSettings) {
  const std::string scene = R"({ "objects": [ { "name": "Settings", "tag": "Settings",
      "components": [ { "component": "Settings" } ] } ] })";
  TestWorld world;
  ASSERT_TRUE(world.LoadScene(scene));
  world.Step();
  Settings* s = Settings::instance();
  ASSERT_NE(s, nullptr);
  s->mouseSensitivity = 0.5f;
  s->invertMouseY = true;
  s->SaveSettings();
  // Both fields are changed between save and load, so 0.5 and true can only come back from what
  // was saved.
  s->mouseSensitivity = 1;
  s->invertMouseY = false;
  s->LoadSettings();
  EXPECT_FLOAT_EQ(s->mouseSensitivity, 0.5f);
  EXPECT_TRUE(s->invertMouseY);
}

}  // namespace
}  // namespace nw::test
