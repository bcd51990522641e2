// The fades and screen texts, stepped at 1/64 s so step counts are exact.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"
#include "game/player/Player.h"
#include "game/ui/FadeTextAndPanel.h"
#include "game/ui/FadeToImage.h"
#include "game/ui/ImageFade.h"
#include "game/ui/LoadingText.h"
#include "game/ui/TimerText.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// Samples the alpha after each frame to check the curve of the fade as well as its end: steep at
// the start, never falling, and settled at 1 after one second. The red channel shows that the
// colour itself is left alone.
TEST(ImageFadeTest, RisesFastAtFirstAndSettlesAtTheTarget) {
  TestWorld w;
  GameObject* g = w.Create("Damage1");
  auto* image = g->AddComponent<Image>();
  image->color = Color(0.5f, 0, 0, 0);
  auto* fade = g->AddComponent<ImageFade>();
  fade->FadeIn();
  // Alpha after n frames of the 1 s fade: quick at first, never past the target.
  std::vector<float> seen;
  for (int i = 0; i < 64; ++i) {
    w.Step();
    seen.push_back(image->color.a);
  }
  // Index 10 is the 11th frame, about 0.17 s in. A linear fade would stand near 0.17 there, so a
  // value above 0.4 proves the quick start.
  EXPECT_GT(seen[10], 0.4f);   // a sixth of the way in, already clearly visible
  EXPECT_GT(seen[20], 0.95f);
  EXPECT_NEAR(seen.back(), 1.0f, 1e-4f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(image->color.r, 0.5f);
  // A new fade replaces the running one: out to 0 from wherever it stands.
  fade->FadeOut();
  w.Step(64);
  EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
}

// The alpha is compared exactly, so the fade has to end by setting its target and not merely come
// close. One second takes 64 frames and one more to land; a time of 0 must also work, within two
// frames.
TEST(FadeToImageTest, LandsExactlyOnTheTargetAndKeepsTheColour) {
  struct Case { float time; int frames; };
  for (Case c : {Case{1, 65}, Case{0, 2}}) {
    TestWorld w;
    GameObject* g = w.Create("Panel");
    auto* image = g->AddComponent<Image>();
    image->color = Color(0.1f, 0.2f, 0.3f, 0.8f);
    auto* fade = g->AddComponent<FadeToImage>();
    fade->targetImage = image;
    fade->time = c.time;
    // One frame before the call lets the component start with its image and time already set.
    w.Step();
    fade->setMinAlpha();
    w.Step(c.frames);
    EXPECT_EQ(image->color.a, 0.0f) << c.time;
    EXPECT_FLOAT_EQ(image->color.b, 0.3f);
  }
}

// The panel is the parent's image and follows the text. A first, short show is left to finish,
// then a two-second show is interrupted by a hide.
TEST(FadeTextAndPanelTest, AHideDuringALongShowIsNotUndoneWhenTheShowEnds) {
  TestWorld w;
  GameObject* box = w.Create("Box");
  auto* panel = box->AddComponent<Image>();
  GameObject* g = w.Create("Line", &box->transform());
  auto* text = g->AddComponent<Text>();
  text->color = Color(1, 1, 1, 0);
  auto* fade = g->AddComponent<FadeTextAndPanel>();
  fade->ShowtTxt(0.5f);
  w.StepSeconds(0.5 + 2.0 / 64);
  EXPECT_EQ(text->color.a, 1.0f);
  EXPECT_EQ(panel->color, text->color);  // the panel takes the text's colour
  fade->ShowtTxt(2);
  w.StepSeconds(0.5);
  // The hide begins 0.5 s into the show and is done at 1 s. The wait then runs to 3 s, past the
  // show's own end at 2 s, so a show still running would have brought the alpha back to 1.
  fade->HideTxt(0.5f);
  w.StepSeconds(2.5);
  EXPECT_EQ(text->color.a, 0.0f);
  EXPECT_EQ(panel->color.a, 0.0f);
}

TEST(LoadingTextTest, CountsDotsAndDoesNotKeepThemWhenShownAgain) {
  TestWorld w;
  GameObject* g = w.Create("Loading");
  // The object is built while inactive so that its text is already "Loading" when LoadingText
  // first wakes and takes it as the text to add dots to.
  g->SetActive(false);
  auto* text = g->AddComponent<Text>();
  text->text = "Loading";
  g->AddComponent<LoadingText>();
  g->SetActive(true);
  w.StepSeconds(1 + 1.0 / 64);
  EXPECT_EQ(text->text, "Loading.");
  // One dot a second, each step a frame longer.
  w.StepSeconds(3 + 3.0 / 64);
  EXPECT_EQ(text->text, "Loading....");
  // After four dots the count begins again at one instead of growing to five.
  w.StepSeconds(1 + 2.0 / 64);
  EXPECT_EQ(text->text, "Loading.");
  // Switched off with one dot showing. If that text were taken as the new base, a second later it
  // would read "Loading..".
  g->SetActive(false);
  g->SetActive(true);
  w.StepSeconds(1 + 1.0 / 64);
  EXPECT_EQ(text->text, "Loading.");
}

TEST(TimerTextTest, ShowsMinutesPastTheHourAndSeconds) {
  struct Case { float playTime; const char* shown; };
  // 3725 s is 1 h 2 min 5 s and shows the same as 125 s because whole hours are dropped. 59.9996
  // must round up before it is split, giving 01:00 and not 00:59 or 00:60.
  for (Case c : {Case{125, "time 02:05"}, Case{3725, "time 02:05"}, Case{0, "time 00:00"}, Case{59.9996f, "time 01:00"}}) {
    TestWorld w;
    GameObject* s = w.Create("Settings");
    s->SetTag("Settings");
    s->AddComponent<Settings>()->playTime = c.playTime;
    GameObject* g = w.Create("Time");
    auto* text = g->AddComponent<Text>();
    g->AddComponent<TimerText>();
    w.Step();
    EXPECT_EQ(text->text, c.shown) << c.playTime;
  }
  TestWorld w;  // without the settings object the text stays
  GameObject* g = w.Create("Time");
  auto* text = g->AddComponent<Text>();
  text->text = "time";
  g->AddComponent<TimerText>();
  w.Step();
  EXPECT_EQ(text->text, "time");
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

TEST(DamageOverlayTest, AHitFadesTheFirstOverlayIn) {
  TestWorld w;
  // Uses the real level and the player's own overlay, so this covers the wiring from a hit to the
  // fade. The overlay must still be clear after six seconds, or the later alpha would prove
  // nothing.
  ASSERT_TRUE(w.engine().scenes().LoadSceneNow("Level_1"));
  w.StepSeconds(6);
  auto* player = w.scene().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  auto* overlay = w.Find("Player/Body/Head/Eyes/Main Camera/FXCanvas/Damage1")->GetComponent<Image>();
  EXPECT_EQ(overlay->color.a, 0.0f);
  player->GetHit(1);
  w.StepSeconds(0.6);
  EXPECT_GT(overlay->color.a, 0.9f);
}

}  // namespace
}  // namespace nw

#include "game/ui/CreditsText.h"

namespace nw {
namespace {

TEST(CreditsTextTest, ListsTheImportedModelsOrSaysWhereTheyAre) {
  const std::string none = CreditsText::Compose("");
  EXPECT_NE(none.find("Furniture models: see the README"), std::string::npos);
  // The list has four fields separated by tabs. The line starting with # is skipped, and the
  // credit is made from title, creator and licence; the last field does not appear in the expected
  // text.
  const std::string some = CreditsText::Compose("# title\tcreator\tlicence\tcatalog\nBed\tAnna\tCC BY 3.0\tdefault\n");
  EXPECT_NE(some.find("  Bed by Anna (CC BY 3.0)\n"), std::string::npos);
  EXPECT_EQ(some.find("# title"), std::string::npos);
  std::string many;
  // Fifteen models with 7 left for the README means eight are listed by name.
  for (int i = 0; i < 15; ++i) many += "Chair " + std::to_string(i) + "\tBob\tCC BY 4.0\tx\n";
  EXPECT_NE(CreditsText::Compose(many).find("and 7 more, listed in the README"), std::string::npos);
}

}  // namespace
}  // namespace nw
