// The audio semantics the stages, the player, the doors and the event trigger rely on.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// Steps an AudioSource through engine frames and checks both what the game reads from it and which
// voices reach the backend. SetUp needs the SilentAudioBackend, since the tests look into its
// voices and their settings. A step is 1/64 s of real time, so the three clips last 64, 32 and 128
// frames, and the tests stop one frame before or right on an end. Settings and positions are
// changed first and read back from the backend after a step.
class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    audio = world.engine().Get<AudioSystem>();
    backend = dynamic_cast<SilentAudioBackend*>(&audio->backend());
    ASSERT_NE(backend, nullptr);
    heartbeat = audio->RegisterClip("Heartbeat", 1.0);
    cry = audio->RegisterClip("Cry", 0.5);
    roar = audio->RegisterClip("Roar", 2.0);
    object = world.Create("Player");
    source = object->AddComponent<AudioSource>();
  }
  TestWorld world;
  AudioSystem* audio = nullptr;
  SilentAudioBackend* backend = nullptr;
  std::shared_ptr<const AudioClip> heartbeat, cry, roar;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, MainClipPlaysForItsLength) {
  source->SetClip(heartbeat);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // One frame short of the end: 63/64 s of a 1 s clip. The 64th frame ends it.
  world.Step(63);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 63.0 / 64, 1e-6);
  world.Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClip) {
  source->SetClip(heartbeat);
  source->Play();
  world.Step(48);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  // 48 + 48 = 96 frames would run past the clip's 64, so it still plays only because the second
  // Play went back to zero. The single voice shows that the first one was replaced, not
  // overlapped.
  world.Step(48);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(backend->voiceCount(), 1u);
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsThatOutlastTheMainClip) {
  source->SetClip(cry);
  source->Play();
  source->PlayOneShot(roar, 0.5f);
  source->PlayOneShot(heartbeat);
  world.Step(64);  // the cry and the heartbeat are over, the roar is not
  EXPECT_TRUE(source->isPlaying());
  // 64 + 63 = 127 of the roar's 128 frames, so the next step ends the last voice.
  world.Step(63);
  EXPECT_TRUE(source->isPlaying());
  world.Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotWithoutAMainClipAndMissingClipIgnored) {
  // A null clip starts no voice at all, while a real one-shot counts as playing even though no
  // main clip was set.
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend->voiceCount(), 0u);
  source->PlayOneShot(cry, 0.4f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopCutsOneShots) {
  source->SetClip(roar);
  source->Play();
  source->PlayOneShot(roar);
  source->PlayOneShot(roar);
  // One frame into three 2 s voices, so only Stop can be what ends them.
  world.Step();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndUnPauseGoesOn) {
  source->SetClip(heartbeat);
  source->Play();
  source->PlayOneShot(cry);
  world.Step(16);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // 200 frames are longer than either clip, so both would have ended if a pause let their time
  // run. The time afterwards is still 16/64 = 0.25 s.
  world.Step(200);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, PlaybackRunsInRealTimeWhileTheGameIsPaused) {
  // At this scale the 64 frames add up to a millionth of a second of game time, so the clip can
  // reach its end only by real time.
  world.engine().SetTimeScale(1e-6);
  source->SetClip(heartbeat);
  source->Play();
  world.Step(64);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipLastsAndLoopsDoNotEnd) {
  source->SetClip(heartbeat);
  source->SetPitch(2);
  source->Play();
  // At pitch 2 the 1 s clip is over in half a second, which is 32 frames.
  world.Step(32);
  EXPECT_FALSE(source->isPlaying());

  source->SetPitch(1);
  source->SetLoop(true);
  source->Play();
  // Five whole rounds and 16 frames: the position wraps, so time() gives 16/64 = 0.25 and not
  // 5.25.
  world.Step(64 * 5 + 16);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-5f);
}

TEST_F(AudioSourceTest, PlaysOnActivationAndDeactivationStopsIt) {
  GameObject* ambience = world.Create("Ambience");
  // Inactive before the component is added, so the clip, the loop and the play-on-awake flag are
  // all in place when the activation below acts on them.
  ambience->SetActive(false);
  auto* loop = ambience->AddComponent<AudioSource>();
  loop->SetClip(roar);
  loop->SetLoop(true);
  loop->SetPlayOnAwake(true);
  EXPECT_FALSE(loop->isPlaying());
  ambience->SetActive(true);
  EXPECT_TRUE(loop->isPlaying());
  // A one-shot of 32 frames, still sounding after the 10 below, so the deactivation has two voices
  // to cut.
  loop->PlayOneShot(cry);
  world.Step(10);
  ambience->SetActive(false);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(backend->voiceCount(), 0u);
  ambience->SetActive(true);  // from the start again
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FLOAT_EQ(loop->time(), 0.0f);
}

TEST_F(AudioSourceTest, ParentDeactivationStopsTheSourcesBelow) {
  GameObject* walk = world.Create("Walk", &object->transform());
  auto* steps = walk->AddComponent<AudioSource>();
  steps->SetClip(roar);
  steps->SetPlayOnAwake(false);
  steps->Play();
  source->SetClip(roar);
  source->Play();
  // Only the parent is switched off, and no frame has passed, so the child's source must stop
  // through the hierarchy and not by its clip ending.
  object->SetActive(false);
  EXPECT_FALSE(steps->isPlaying());
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_FALSE(steps->isPlaying());  // not set to play on awake
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlay) {
  source->SetClip(cry);
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(cry);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(world.log().Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, VoicesFollowTheSourceSettingsAndPosition) {
  source->SetClip(roar);
  source->SetVolume(0.5f);
  source->SetSpatialBlend(1);
  source->Play();
  source->PlayOneShot(roar, 0.5f);
  object->transform().SetPosition({3, 0, 4});
  source->SetVolume(0.8f);
  world.Step();
  // Voice ids count up from 1 in the order of starting: the main clip is 1 and the one-shot 2. The
  // one-shot keeps its own scale on top of the source's new volume, 0.8 * 0.5 = 0.4.
  const VoiceSettings* main = backend->settings(1);
  const VoiceSettings* once = backend->settings(2);
  ASSERT_TRUE(main && once);
  EXPECT_FLOAT_EQ(main->volume, 0.8f);
  EXPECT_FLOAT_EQ(once->volume, 0.4f);
  EXPECT_EQ(main->position, Vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(main->spatialBlend, 1.0f);
  source->SetMute(true);
  world.Step();
  EXPECT_FLOAT_EQ(backend->settings(1)->volume, 0.0f);
  // Out of range, so it is held at 1. The source is still muted here: muting silences the voices
  // and leaves volume() alone.
  source->SetVolume(7);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, ListenerVolumeIsGlobalAndTheListenerSitsOnTheCamera) {
  GameObject* camera = world.Create("MainCamera");
  camera->AddComponent<AudioListener>();
  camera->transform().SetPosition({1, 1.6f, 2});
  AudioListener::SetVolume(0.25f);
  // The step carries the listener's volume and the camera's position to the backend.
  world.Step();
  EXPECT_FLOAT_EQ(backend->listenerVolume(), 0.25f);
  EXPECT_EQ(backend->listenerPosition(), Vec3(1, 1.6f, 2));
  AudioListener::SetVolume(-1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::SetVolume(2);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, NewGameStartsAtFullListenerVolume) {
  // The volume is static and outlives a world, so creating the next game has to put it back to 1,
  // or a game left at silence would start the next one silent.
  AudioListener::SetVolume(0);
  TestWorld another;
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, SceneFieldsNameClipsAndAnUnknownNameRefusesTheScene) {
  std::string error;
  // The clip name is looked up among the clips SetUp registered, and the source gets that same
  // clip object.
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Door", "components": [
      { "component": "AudioSource", "clip": "Roar", "loop": true, "volume": 0.3,
        "spatialBlend": 1, "maxDistance": 12 } ] } ] })",
                              &error))
      << error;
  auto* door = world.Find("Door")->GetComponent<AudioSource>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->clip(), roar);
  EXPECT_TRUE(door->isPlaying());  // plays on awake by default
  EXPECT_FLOAT_EQ(door->maxDistance(), 12.0f);

  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "Door", "components": [
      { "component": "AudioSource", "clip": "Creak" } ] } ] })",
                               &error, "Broken"));
  EXPECT_NE(error.find("AudioSource.clip"), std::string::npos) << error;
  EXPECT_NE(error.find("no sound named 'Creak'"), std::string::npos) << error;
}

}  // namespace
}  // namespace nw
