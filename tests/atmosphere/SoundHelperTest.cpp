// The house's ambient sound helpers: volume fades, random clips, the gong, loops held out of step.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/atmosphere/AudioLatencyStart.h"
#include "game/atmosphere/AutoGong.h"
#include "game/atmosphere/RandomSFX.h"
#include "game/atmosphere/SFX_Music.h"
#include "game/events/Event_SFX.h"
#include "tests/atmosphere/AtmosphereWorld.h"

namespace nw {
namespace {

// Puts one object, "Sounds", in a fresh world. The source entry is pasted straight in front of the
// helper's, so it must end with its own comma. An empty entry gives an object without an
// AudioSource, and `source` is then null.
struct SoundWorld {
  TestWorld w;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
  explicit SoundWorld(const std::string& helper, const std::string& sourceEntry = R"({ "component": "AudioSource", "playOnAwake": false },)",
                      uint64_t seed = 1)
      : w(seed) {
    // The clips are made before the scene loads, because its entries refer to them by name. Tests
    // below count on these lengths.
    for (auto [name, length] : {std::pair{"Creak1", 1.0}, {"Creak2", 1.5}, {"Wind", 3.0}, {"Gong", 2.0}, {"RoomTone", 8.0}})
      Clip(w, name, length);
    std::string error;
    EXPECT_TRUE(w.LoadScene(R"({ "objects": [ { "name": "Sounds", "components": [ )" + sourceEntry + helper + " ] } ] }", &error))
        << error;
    object = w.Find("Sounds");
    source = object ? object->GetComponent<AudioSource>() : nullptr;
  }
};

TEST(SFX_Music, FadesOneStepShortOfItsTargetAndANewFadeTakesOver) {
  SoundWorld s(R"({ "component": "SFX_Music" })");
  auto* music = s.object->GetComponent<SFX_Music>();
  s.w.Step();
  music->FadeAudio(0, 2);
  s.w.StepSeconds(1);
  // A frame is 1/64 s, so a fade from 1 to 0 over 2 s falls by 1/128 each frame and stands at 0.5
  // after 64 of them.
  EXPECT_NEAR(s.source->volume(), 0.5f, 1e-5f);
  s.w.StepSeconds(1.5);
  EXPECT_NEAR(s.source->volume(), 1 / 128.0f, 1e-5f) << "the target itself is never written";

  // The last fade left the volume at 1/128, so it is put back to full before the next one.
  s.source->SetVolume(1);
  music->FadeAudio(0, 1);
  s.w.StepSeconds(0.5);
  const float reached = s.source->volume();
  // Had the first fade kept running, both would write the volume and the checks below would miss.
  // From 0.5, for example, the first frame gives 0.5 + 0.5/64, and the fade ends one step short of
  // 1, at about 0.992.
  music->FadeAudio(1, 1);  // starts from where the first had got to
  EXPECT_FLOAT_EQ(s.source->volume(), reached);
  s.w.Step();
  EXPECT_NEAR(s.source->volume(), reached + (1 - reached) / 64, 1e-5f);
  s.w.StepSeconds(2);
  EXPECT_GT(s.source->volume(), 0.98f);

  s.source->SetVolume(0.3f);
  music->FadeAudio(1, 0);
  s.w.StepSeconds(1);
  EXPECT_FLOAT_EQ(s.source->volume(), 0.3f) << "a fade of no length leaves the volume";
}

TEST(RandomSFX, PlaysAClipAfterEachPauseAndTheClipsLengthNeverTheSameTwiceInARow) {
  // The third slot is left unset between the others, and equal limits make the pause exactly 2 s,
  // so the gaps can be checked to the frame.
  SoundWorld s(R"({ "component": "RandomSFX", "_SFX1": "Creak1", "_SFX2": "Creak2", "_SFX4": "Wind",
      "minSec": 2, "maxSec": 2 })");
  auto* random = s.object->GetComponent<RandomSFX>();
  std::vector<std::pair<double, std::string>> plays;
  bool was = false;
  for (int i = 0; i < 64 * 60; ++i) {
    s.w.Step();
    const bool is = s.source->isPlaying();
    // A play is counted on the frame where the source goes from silent to playing. This works
    // because the pause leaves silent frames between two clips.
    if (is && !was) plays.emplace_back(s.w.engine().time().time, random->lastClip()->name);
    was = is;
  }
  ASSERT_GE(plays.size(), 8u);
  std::map<std::string, int> count;
  std::map<std::string, double> length{{"Creak1", 1.0}, {"Creak2", 1.5}, {"Wind", 3.0}};
  for (size_t i = 0; i < plays.size(); ++i) {
    ++count[plays[i].second];
    // The first play has no earlier clip to be measured against, but it has already been counted.
    if (i == 0) continue;
    EXPECT_NE(plays[i].second, plays[i - 1].second) << "play " << i;
    // 2 s pause after the previous clip has sounded (one frame to notice it ended).
    EXPECT_NEAR(plays[i].first - plays[i - 1].first, length[plays[i - 1].second] + 2, 2.0 / 64);
  }
  EXPECT_EQ(count.size(), 3u) << "every set clip is heard";
}

// With a single clip the rule against repeats has nothing else to pick, so the same clip must be
// allowed again.
TEST(RandomSFX, WithOneClipRepeatsItAndWithoutASourceStaysSilent) {
  SoundWorld one(R"({ "component": "RandomSFX", "_SFX3": "Creak1", "minSec": 1, "maxSec": 1 })");
  one.w.StepSeconds(10);
  EXPECT_STREQ(one.object->GetComponent<RandomSFX>()->lastClip()->name.c_str(), "Creak1");
  SoundWorld none(R"({ "component": "RandomSFX", "_SFX1": "Creak1" })", "");
  none.w.Step();
  EXPECT_TRUE(none.w.log().Contains("Audio Source missing from RandomSFX"));
}

TEST(AutoGong, StrikesItsCountFourSecondsApartAfterItsTimerAndNeverAgain) {
  SoundWorld s(R"({ "component": "AutoGong", "_Timer": 60, "_GongAmount": 3 })",
               R"({ "component": "AudioSource", "clip": "Gong", "playOnAwake": false },)");
  std::vector<double> strikes;
  double last = -1;
  // 90 s covers the strikes due at 60, 64 and 68 s and leaves over 20 s in which a fourth would
  // show up.
  for (int i = 0; i < 64 * 90; ++i) {
    s.w.Step();
    // A strike is a frame where the gong has only just begun to sound. The check on `last` keeps
    // two neighbouring frames from counting as two strikes.
    if (s.source->isPlaying() && s.source->time() < 1.5 / 64 && s.w.engine().time().time - last > 1) {
      last = s.w.engine().time().time;
      strikes.push_back(last);
    }
  }
  ASSERT_EQ(strikes.size(), 3u);
  // The timer runs from the first frame, which ends at 1/64 s.
  const double start = 1.0 / 64;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(strikes[i] - start, 60 + 4 * i, 1.5 / 64);
}

TEST(AudioLatencyStart, HoldsALoopBackForItsWait) {
  SoundWorld fixed(R"({ "component": "AudioLatencyStart", "_waitSec": 1.5, "_randomTime": false })",
                   R"({ "component": "AudioSource", "clip": "RoomTone", "loop": true },)");
  fixed.w.Step();
  EXPECT_FALSE(fixed.source->isPlaying()) << "held back from playing at once";
  // With the first frame this comes to 1.5 - 1/64 s, just short of the wait. The two frames after
  // it go to 1.5 + 1/64 s, where the loop must be heard.
  fixed.w.StepSeconds(1.5 - 2.0 / 64);
  EXPECT_FALSE(fixed.source->isPlaying());
  fixed.w.StepSeconds(2.0 / 64);
  EXPECT_TRUE(fixed.source->isPlaying());

  // Several copies of one loop start at different moments within the wait.
  std::vector<double> starts;
  // Each seed gives its own random wait, so four worlds stand in for four copies. The 4 s limit is
  // longer than the longest wait of 3 s, so a loop that fails to start ends the test instead of
  // hanging it.
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SoundWorld r(R"({ "component": "AudioLatencyStart", "_waitSec": 3 })",
                 R"({ "component": "AudioSource", "clip": "RoomTone", "loop": true },)", seed);
    r.w.Step();
    for (int i = 0; i < 64 * 4 && !r.source->isPlaying(); ++i) r.w.Step();
    ASSERT_TRUE(r.source->isPlaying());
    starts.push_back(r.w.engine().time().time);
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_GT(starts.back() - starts.front(), 0.1);

  SoundWorld bare(R"({ "component": "AudioLatencyStart" })", "");
  bare.w.Step(2);
  EXPECT_TRUE(bare.w.log().Contains("Audio Source missing on Sounds"));
  // Without a source the helper also takes itself off its object.
  EXPECT_EQ(bare.object->GetComponent<AudioLatencyStart>(), nullptr);
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

// The event sits on another object and reaches the fade through its `sfx` reference. Halfway
// through a 1 s fade from 1 to 0 the volume is 0.5.
TEST(SFX_Music, IsTheFadeASoundEventReaches) {
  SoundWorld s(R"({ "component": "SFX_Music" })");
  GameObject* trigger = s.w.Create("Trigger");
  auto* event = trigger->AddComponent<Event_SFX>();
  event->sfx = s.object;
  event->volume = 0;
  event->time = 1;
  s.w.Step();
  event->Action();
  s.w.StepSeconds(0.5);
  EXPECT_NEAR(s.source->volume(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace nw
