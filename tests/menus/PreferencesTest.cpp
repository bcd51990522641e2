// The PC settings: kept in the settings record with defaults for records written before them,
// and in effect the moment they change (the keys of keyboard play, the view, the volumes).
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/events/Subtitle.h"
#include "game/flow/SaveTypeSettings.h"
#include "game/flow/Settings.h"
#include "game/ui/MainMenu.h"
#include "tests/menus/MenuFixture.h"

namespace nw::menus {
namespace {

TEST(PreferencesRecordTest, OldRecordsLoadDefaultsAndBadValuesFallBack) {
  SaveRecord old;
  old.Set("_Difficulty", 3);
  const SaveTypeSettings fromOld = SaveTypeSettings::FromRecord(old);
  EXPECT_EQ(fromOld.difficulty, 3);
  EXPECT_EQ(fromOld.prefs.fieldOfView, 60);
  EXPECT_EQ(fromOld.prefs.keyForward, static_cast<int>(KeyCode::W));
  EXPECT_TRUE(fromOld.prefs.subtitles);

  LogCapture log;
  SaveRecord bad;
  bad.Set("_FieldOfView", 500.0f);
  bad.Set("_MasterVolume", -1.0f);
  bad.Set("_KeyUse", 9999);
  bad.Set("_Brightness", 1.5f);
  const SettingsPreferences p = SaveTypeSettings::FromRecord(bad).prefs;
  EXPECT_EQ(p.fieldOfView, 60);
  EXPECT_EQ(p.masterVolume, 1);
  EXPECT_EQ(p.keyUse, static_cast<int>(KeyCode::E));
  EXPECT_EQ(p.brightness, 1.5f);
  EXPECT_TRUE(log.Contains("Settings: _FieldOfView 500 is out of range, using 60"));

  SaveTypeSettings s;
  s.prefs.keyRun = static_cast<int>(KeyCode::LeftControl);
  s.prefs.musicVolume = 0.25f;
  s.prefs.subtitles = false;
  const SettingsPreferences back = SaveTypeSettings::FromRecord(s.ToRecord()).prefs;
  EXPECT_EQ(back.keyRun, static_cast<int>(KeyCode::LeftControl));
  EXPECT_EQ(back.musicVolume, 0.25f);
  EXPECT_FALSE(back.subtitles);
}

TEST(PreferencesTest, AReboundKeyWalksAtOnceAndTheViewAndSoundFollowTheSliders) {
  MenuWorld w;
  w.Load("MainMenu");
  w.Step();
  w.Find("Menu")->GetComponent<MainMenu>();
  w.ClickOn("Menu/Canvas/StartMenu/Buttons/Settings");
  w.ClickOn("Menu/Canvas/SettingsMenu/Buttons/Preferences");
  const std::string page = "Menu/Canvas/PreferencesMenu/";
  w.ClickOn(page + "Keys/Forward/Key");
  EXPECT_EQ(w.Find(page + "Keys/Forward/Key/Value")->GetComponent<Text>()->text, "press a key");
  w.Tap(KeyCode::I);
  EXPECT_EQ(w.Find(page + "Keys/Forward/Key/Value")->GetComponent<Text>()->text, "I");
  Settings& s = *Settings::instance();
  EXPECT_EQ(s.keyForward, static_cast<int>(KeyCode::I));
  // Escape while listening keeps the key and stays on the page.
  w.ClickOn(page + "Keys/Use/Key");
  w.Tap(KeyCode::Escape);
  EXPECT_EQ(s.keyUse, static_cast<int>(KeyCode::E));
  EXPECT_TRUE(w.Shown(page));
  w.Find(page + "Sound/MusicVolume/Slider")->GetComponent<Slider>()->SetValue(0.5f);
  w.Find(page + "Sound/MasterVolume/Slider")->GetComponent<Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(w.engine().Get<AudioSystem>()->GroupVolume(true), 0.25f);
  EXPECT_FLOAT_EQ(w.engine().Get<AudioSystem>()->GroupVolume(false), 0.5f);
  w.Find(page + "Look/FieldOfView/Slider")->GetComponent<Slider>()->SetValue(80);
  EXPECT_EQ(w.Find(page + "Look/FieldOfView/Value")->GetComponent<Text>()->text, "80");
  w.Tap(KeyCode::Escape);  // back: saved
  EXPECT_TRUE(w.Shown("Menu/Canvas/SettingsMenu"));

  // In the level, keyboard play walks with the new key and sees with the new field of view.
  s.keyForward = static_cast<int>(KeyCode::W);
  s.LoadSettings();
  EXPECT_EQ(s.keyForward, static_cast<int>(KeyCode::I));
  w.Load("Level_1");
  w.StepSeconds(7);
  EXPECT_FLOAT_EQ(Camera::main(w.engine())->fieldOfView, 80);
  GameObject* player = w.scene().FindWithTag("Playr");
  const Vec3 start = player->transform().position();
  w.input().state().keys[static_cast<size_t>(KeyCode::I)] = true;
  w.StepSeconds(1);
  w.input().state().keys[static_cast<size_t>(KeyCode::I)] = false;
  EXPECT_GT(glm::length(player->transform().position() - start), 0.5f);
}

// The subtitles' switch and size and the view-bob strength hold in the level the moment they are
// set: the next line is shown (or not) at its size, the next step bobs the view (or not).
TEST(PreferencesTest, SubtitlesAndViewBobFollowTheSettingsInTheLevel) {
  struct Case {
    bool subtitles;
    float size, viewBob;
    bool lineShown;
    int fontSize;
  };
  // The same walk each time: the view's largest sway, full strength first.
  float fullSway = 0;
  for (const Case c : {Case{true, 1.0f, 1.0f, true, 25}, Case{true, 1.6f, 0.0f, true, 40},
                       Case{false, 1.0f, 0.5f, false, 25}}) {
    SCOPED_TRACE(testing::Message() << "subtitles " << c.subtitles << " size " << c.size << " bob " << c.viewBob);
    MenuWorld w;
    w.Load("MainMenu");
    w.Step();
    w.Load("Level_1");
    w.StepSeconds(7);
    Settings& s = *Settings::instance();
    s.subtitles = c.subtitles;
    s.subtitleSize = c.size;
    s.viewBob = c.viewBob;

    Subtitle* subtitle = w.scene().FindObjectOfType<Subtitle>();
    ASSERT_NE(subtitle, nullptr);
    subtitle->NewSubtitle("Who is there?");
    w.StepSeconds(1);
    EXPECT_EQ(subtitle->alpha() > 0.5f, c.lineShown);
    EXPECT_EQ(subtitle->GetComponent<Text>()->fontSize, c.fontSize);

    GameObject* eyes = w.Find("Player/Body/Head/Eyes");
    ASSERT_NE(eyes, nullptr);
    float largest = 0;
    w.input().state().keys[static_cast<size_t>(s.keyForward)] = true;
    for (int i = 0; i < 90; ++i) {
      w.Step();
      largest = std::max(largest, glm::length(eyes->transform().localPosition()));
    }
    w.input().state().keys[static_cast<size_t>(s.keyForward)] = false;
    if (c.viewBob == 1) fullSway = largest;
    EXPECT_GT(fullSway, 0.002f);
    EXPECT_NEAR(largest, c.viewBob * fullSway, 0.1f * fullSway);
  }
}

}  // namespace
}  // namespace nw::menus
