// The stage runner: start-up, stage dispatch, the audio helpers, and the death and respawn
// sequences with their timing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/physics/CharacterController.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {
namespace {

constexpr double kDt = TestWorld::kDt;

// Steps until `seconds` of game time have passed since `from`.
void StepUntil(TestWorld& w, double from, double seconds) {
  while (w.engine().time().time < from + seconds - 1e-9) w.Step();
}

TEST(Stages, NextStageDispatchesAndLogs) {
  TestWorld w;
  LoadLevel(w, {.stage = -1});
  w.Step();
  Stages* s = StagesOf(w);
  w.log().Clear();
  s->NextStage(0);
  s->NextStage(-1);
  EXPECT_TRUE(w.log().entries().empty());
  s->NextStage(7);  // no routine of its own: the counter moves and the line is still written
  EXPECT_TRUE(w.log().Contains("Go To Stage 7"));
}

TEST(Stages, StartupFadesTheListenerInAndHandsOverControlAtPointSeven) {
  TestWorld w;
  AudioListener::SetVolume(0.3f);
  LoadLevel(w, {.stage = -1});
  const double t0 = w.engine().time().time;
  w.Step();
  EXPECT_LT(AudioListener::volume(), 0.2f);  // set to 0, fading in
  auto* cc = w.Find("Player")->GetComponent<CharacterController>();
  EXPECT_FALSE(cc->enabled());
  StepUntil(w, t0, 0.25);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(cc->enabled());
  StepUntil(w, t0, 0.75);
  // Outside "Level_1" the start-up hands over control at once, without the wake-up.
  EXPECT_TRUE(cc->enabled());
  EXPECT_TRUE(PlayerOf(w)->isMoving);
}

TEST(Stages, StartAudioTable) {
  TestWorld w;
  LoadLevel(w, {.stage = -1});
  w.Step();
  Stages* s = StagesOf(w);
  AudioSource* lose = SourceOf(w, "Lose");

  w.log().Clear();
  s->StartRoutine(s->StartAudio("Nothing", 0));
  EXPECT_TRUE(w.log().Contains("Cant find Audio GameObject"));
  s->StartRoutine(s->StartAudio("Floor", 0));
  EXPECT_TRUE(w.log().Contains("GameObject has no AudioSource"));

  s->StartRoutine(s->StartAudio("Lose", 0));
  EXPECT_TRUE(lose->isPlaying());
  EXPECT_FLOAT_EQ(lose->volume(), 0.9f);

  w.log().Clear();
  lose->SetVolume(0.5f);
  s->StartRoutine(s->StartAudio("Lose", 0));  // already playing: untouched
  EXPECT_TRUE(w.log().Contains("GameObject has no AudioSource"));
  EXPECT_FLOAT_EQ(lose->volume(), 0.5f);
  lose->Stop();
  lose->SetVolume(0.9f);

  // A fade of one second climbs toward the volume and ends one step short of it.
  s->StartRoutine(s->StartAudio("Lose", 1));
  EXPECT_FLOAT_EQ(lose->volume(), 0.0f);
  w.StepSeconds(0.5);
  EXPECT_NEAR(lose->volume(), 0.45f, 0.03f);
  w.StepSeconds(0.6);
  EXPECT_LT(lose->volume(), 0.9f);
  EXPECT_GT(lose->volume(), 0.85f);
}

TEST(Stages, StopAudioFadesThenStopsAndRestoresTheVolume) {
  for (float fade : {0.5f, 3.0f}) {
    SCOPED_TRACE(fade);
    TestWorld w;
    LoadLevel(w, {.stage = -1});
    w.Step();
    Stages* s = StagesOf(w);
    AudioSource* wake = SourceOf(w, "WakeUp2");
    wake->SetLoop(true);
    wake->Play();
    const double t0 = w.engine().time().time;
    s->StartRoutine(s->StopAudio("WakeUp2", fade));
    const double stopAt = std::max(2.0, static_cast<double>(fade));
    StepUntil(w, t0, std::min(fade + 0.05, stopAt - 0.1));
    EXPECT_LT(wake->volume(), 0.05f);
    EXPECT_TRUE(wake->isPlaying());
    StepUntil(w, t0, stopAt + 0.05);
    EXPECT_FALSE(wake->isPlaying());
    w.StepSeconds(0.5);  // no fade may still be writing
    EXPECT_FLOAT_EQ(wake->volume(), 0.8f);
  }
}

struct CatchCase {
  int catchNumber;
  const char* corpse;
  Vec3 point;
  float yaw;
  const char* sound;
};

TEST(Stages, RespawnTableByCatch) {
  const CatchCase cases[] = {
      {1, "Corpse1", {5, 2, 0}, 90, "WakeUp2"},
      {2, "Corpse2", {-5, 2, 0}, 270, "WakeUp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catchNumber);
    TestWorld w;
    LoadLevel(w, {.stage = -1});
    w.StepSeconds(1);
    Stages* s = StagesOf(w);
    s->attempt = c.catchNumber;  // the catches before this one
    GameObject* player = w.Find("Player");
    player->transform().SetPosition({3, 0.9f, 3});
    PlayerOf(w)->GetHitVesper({0, 0, 0});
    const double t0 = w.engine().time().time;
    AudioSource* sound = SourceOf(w, c.sound);
    StepUntil(w, t0, 6.4);
    EXPECT_FALSE(sound->isPlaying());
    StepUntil(w, t0, 6.6);
    EXPECT_TRUE(sound->isPlaying());
    // The corpse lies where the player was caught, on the floor.
    const Vec3 corpse = w.Find(std::string("Objects/") + c.corpse)->transform().position();
    EXPECT_NEAR(corpse.x, 3, 1e-3);
    EXPECT_NEAR(corpse.y, 0, 1e-3);
    // The player stands at the respawn point, facing the point's yaw.
    const Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, c.point.x, 1e-3);
    EXPECT_NEAR(p.z, c.point.z, 1e-3);
    const float headYaw = w.Find("Player/Body/Head")->transform().localEulerAngles().y;
    EXPECT_NEAR(headYaw, c.yaw, 1e-2);
    EXPECT_EQ(PlayerOf(w)->HP, 3);
    EXPECT_TRUE(PlayerOf(w)->alive);
  }
}

// Every wait of the respawn (1.6, 2.4, 1.0, 0.5, 1.0 s) ends on a frame boundary at these rates,
// where summed frame times round: the player is placed on the frame that reaches catch + 5.0 s
// and the wake-up sound starts on the frame that reaches + 6.5 s, not a frame or three later.
TEST(Stages, TheRespawnKeepsItsSecondsAtFrameRatesItsWaitsDivide) {
  for (const double dt : {0.02, 1.0 / 60.0, 0.05, 0.01}) {
    SCOPED_TRACE(dt);
    TestWorld w;
    LoadLevel(w, {.stage = -1});
    w.StepSeconds(1, dt);
    Stages* s = StagesOf(w);
    s->attempt = 1;
    GameObject* player = w.Find("Player");
    player->transform().SetPosition({3, 0.9f, 3});
    PlayerOf(w)->GetHitVesper({0, 0, 0});
    AudioSource* sound = SourceOf(w, "WakeUp2");
    int placed = 0, woke = 0;
    for (int f = 1; f <= static_cast<int>(7.0 / dt) && !woke; ++f) {
      w.Step(1, dt);
      if (!placed && std::abs(player->transform().position().x - 5) < 1e-3f) placed = f;
      if (!woke && sound->isPlaying()) woke = f;
    }
    EXPECT_EQ(placed, static_cast<int>(std::lround(5.0 / dt)));
    EXPECT_EQ(woke, static_cast<int>(std::lround(6.5 / dt)));
  }
}

TEST(Stages, ACorpseStaysWhenTheCatchIsOnTheStairsOrInTheAir) {
  for (Vec3 caught : {Vec3{40, 0.9f, 0}, Vec3{3, 5, 3}}) {
    TestWorld w;
    LoadLevel(w, {.stage = -1});
    w.StepSeconds(1);
    w.Find("Player")->transform().SetPosition(caught);
    PlayerOf(w)->GetHitVesper({0, 0, 0});
    w.StepSeconds(7);
    const Vec3 corpse = w.Find("Objects/Corpse1")->transform().position();
    EXPECT_NEAR(corpse.x, 20, 1e-3) << caught.x;
    EXPECT_NEAR(corpse.z, 20, 1e-3);
  }
}

TEST(Stages, TheThirdCatchEndsTheGameAfterSixSeconds) {
  struct Case {
    bool settings;
    const char* fields;
    bool sceneEnd;
  } cases[] = {
      {false, "", true},                   // developer mode: the death scene
      {true, "\"useVR\": true", true},     // headset play: the death scene
      {true, "", false},                   // touch play: the death menu (none here: a log line)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    TestWorld w;
    w.engine().scenes().RegisterScene("Level_End_Death", R"({ "objects": [ { "name": "TheEnd" } ] })");
    LoadLevel(w, {.withSettings = c.settings, .settingsFields = c.fields, .stage = -1});
    w.StepSeconds(1);
    StagesOf(w)->attempt = 3;
    PlayerOf(w)->GetHitVesper({0, 0, 0});
    const double t0 = w.engine().time().time;
    StepUntil(w, t0, 4.2);
    EXPECT_TRUE(SourceOf(w, "Lose")->isPlaying());  // heard before the listener fades out
    EXPECT_GT(AudioListener::volume(), 0.5f);
    StepUntil(w, t0, 5.9);
    EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level_Test");
    StepUntil(w, t0, 6.15);
    if (c.sceneEnd) {
      EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level_End_Death");
    } else {
      EXPECT_EQ(w.engine().scenes().activeSceneName(), "Level_Test");
      EXPECT_TRUE(w.log().Contains("No TouchMenu below the player: no death menu"));
    }
  }
}

TEST(Stages, RespawnWithoutRespawnPointsKeepsThePlayerAndSaysSo) {
  TestWorld w;
  LoadLevel(w, {.stage = -1});
  w.StepSeconds(1);
  w.scene().Destroy(w.Find("RespawnPosition"));
  w.Step();
  w.Find("Player")->transform().SetPosition({2, 0.9f, 2});
  PlayerOf(w)->GetHitVesper({0, 0, 0});
  w.StepSeconds(7);
  EXPECT_TRUE(w.log().Contains("RespawnPosition needs three children: the player stays where the ghost left them"));
  EXPECT_NEAR(w.Find("Player")->transform().position().x, 2, 1e-3);
}

TEST(Stages, DeathInTouchPlayFadesTheListenerOverTwoSeconds) {
  TestWorld w;
  LoadLevel(w, {.withSettings = true, .stage = -1});
  w.StepSeconds(1);
  PlayerOf(w)->GetHit(10);
  EXPECT_FALSE(PlayerOf(w)->alive);
  const double t0 = w.engine().time().time;
  StepUntil(w, t0, 1.0 + 1.0);
  const float mid = AudioListener::volume();
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.7f);
  StepUntil(w, t0, 3.05);
  EXPECT_LT(AudioListener::volume(), 0.05f);
  EXPECT_TRUE(SourceOf(w, "Lose")->isPlaying());
}

}  // namespace
}  // namespace nw::test
