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

TEST(SettingsRecord, MouseSettingsSurviveTheRecordsBytes) {
  SaveTypeSettings s;
  s._Difficulty = 3;
  s._MouseSensitivity = 2.5f;
  s._InvertMouseY = true;
  SaveRecord decoded;
  const auto bytes = s.ToRecord().Encode();
  ASSERT_TRUE(SaveRecord::Decode(bytes, decoded));
  const SaveTypeSettings back = SaveTypeSettings::FromRecord(decoded);
  EXPECT_EQ(back._Difficulty, 3);
  EXPECT_FLOAT_EQ(back._MouseSensitivity, 2.5f);
  EXPECT_TRUE(back._InvertMouseY);
}

TEST(SettingsRecord, AnOlderRecordWithoutMouseSettingsLoadsTheDefaults) {
  SaveRecord old;  // what builds before the mouse settings wrote
  old.Set("_Difficulty", 4);
  old.Set("_Graphics", 0);
  old.Set("_World", 2);
  SaveRecord decoded;
  ASSERT_TRUE(SaveRecord::Decode(old.Encode(), decoded));
  const SaveTypeSettings s = SaveTypeSettings::FromRecord(decoded);
  EXPECT_EQ(s._Difficulty, 4);
  EXPECT_EQ(s._Graphics, 0);
  EXPECT_EQ(s._World, 2);
  EXPECT_FLOAT_EQ(s._MouseSensitivity, SaveTypeSettings{}._MouseSensitivity);
  EXPECT_FALSE(s._InvertMouseY);
}

TEST(SettingsRecord, AnImpossibleSensitivityFallsBackWithOneLine) {
  for (float bad : {0.0f, -1.0f, 1000.0f, std::nanf("")}) {
    TestWorld world;
    SaveRecord r;
    r.Set("_MouseSensitivity", bad);
    EXPECT_FLOAT_EQ(SaveTypeSettings::FromRecord(r)._MouseSensitivity, 1.0f) << bad;
    int lines = 0;
    for (const std::string& line : world.log().lines()) lines += line.find("_MouseSensitivity") != std::string::npos;
    EXPECT_EQ(lines, 1) << bad;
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
  s->mouseSensitivity = 1;
  s->invertMouseY = false;
  s->LoadSettings();
  EXPECT_FLOAT_EQ(s->mouseSensitivity, 0.5f);
  EXPECT_TRUE(s->invertMouseY);
}

}  // namespace
}  // namespace nw::test
