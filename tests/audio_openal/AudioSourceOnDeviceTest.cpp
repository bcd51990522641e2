// Audio sources and the listener in a running engine, heard through the device backend.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "tests/audio_openal/Loopback.h"

namespace nw {
namespace {

using testing_audio::Output;
using testing_audio::Sine;

// Runs an engine whose audio system holds the loopback backend, and measures what sources and the
// listener sound like. Once SetUp has handed the backend over, engine steps move the voices' clock
// and Render only fetches samples, so a frame needs both, the step first, as Run does it.
class AudioSourceOnDeviceTest : public testing_audio::LoopbackTest {
 protected:
  void SetUp() override {
    LoopbackTest::SetUp();
    // A skip in the base SetUp returns from that function only. Without this check the audio
    // system would be given a null backend.
    if (IsSkipped()) return;
    engine.Install(std::make_unique<AudioSystem>(engine, "", TakeBackend()));
    camera = engine.scene().CreateGameObject("Camera");
    camera->AddComponent<AudioListener>();
    object = engine.scene().CreateGameObject("Radio");
    source = object->AddComponent<AudioSource>();
  }

  // Frames of the engine, each followed by the samples the device plays meanwhile.
  Output Run(double seconds) {
    Output all;
    // Rounds to whole frames: Run(0.3) is 19.2 and so makes 19 steps.
    for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) {
      engine.Step(kDt);
      Output frame = Render(kDt);
      all.left.insert(all.left.end(), frame.left.begin(), frame.left.end());
      all.right.insert(all.right.end(), frame.right.begin(), frame.right.end());
    }
    return all;
  }

  // A power of two, so frame times add up without rounding error.
  static constexpr double kDt = 1.0 / 64;
  Engine engine;
  GameObject* camera = nullptr;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceOnDeviceTest, OneShotOverlapsTheMainClipAndIsPlayingFollowsBoth) {
  engine.SetTimeScale(0);  // the pause menu: sound goes on in real time
  source->SetClip(Sine("Hum", 300, 0.5));
  source->Play();
  source->PlayOneShot(Sine("Bell", 1000, 1.0), 0.5f);
  const Output both = Run(0.25);
  EXPECT_GT(both.Tone(300), 0.2);
  EXPECT_NEAR(both.Tone(1000), both.Tone(300) * 0.5, 0.01);  // the one-shot's volume scale
  Run(0.25);
  const Output bellOnly = Run(0.25);
  EXPECT_LT(bellOnly.Tone(300), 0.01);
  EXPECT_NEAR(bellOnly.Tone(1000), both.Tone(1000), 0.01);
  EXPECT_TRUE(source->isPlaying());
  // 48 frames have gone by, and 19 more make 67, past the bell's 64.
  Run(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(Run(0.1).rms(), 1e-4);
}

TEST_F(AudioSourceOnDeviceTest, SourceFollowsItsObjectAndTheListenerItsCamera) {
  source->SetClip(Sine("Hum", 440, 2));
  source->SetSpatialBlend(1);
  object->transform().SetPosition({3, 0, 0});
  source->Play();
  const Output right = Run(0.2);
  EXPECT_GT(right.rightRms(), 2 * right.leftRms());
  camera->transform().SetRotation(math::Euler(0, 180, 0));  // turned round: now on the left
  // Rendered and dropped, so the measured stretch begins after the turn has taken effect.
  Run(0.05);
  const Output left = Run(0.2);
  EXPECT_GT(left.leftRms(), 2 * left.rightRms());
}

TEST_F(AudioSourceOnDeviceTest, ListenerVolumeFadesTheGame) {
  // The hum lasts 2 s and the test takes about 0.75 s, so the silence at the end comes from the
  // volume and not from the clip running out.
  source->SetClip(Sine("Hum", 440, 2));
  source->Play();
  Run(0.05);
  const double full = Run(0.2).rms();
  AudioListener::SetVolume(0.5f);
  Run(0.05);
  EXPECT_NEAR(Run(0.2).rms(), full * 0.5, full * 0.03);
  AudioListener::SetVolume(0);
  Run(0.05);
  EXPECT_LT(Run(0.2).rms(), 1e-4);
}

}  // namespace
}  // namespace nw
