// What the player hears from the device backend, measured on rendered samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "tests/audio_openal/Loopback.h"

namespace nw {
namespace {

using testing_audio::LoopbackTest;
using testing_audio::Output;
using testing_audio::Sine;

// Starts voices on the backend directly, with no engine, renders what the device would play, and
// compares loudness, tone and left-right balance with the settings, next to the State and Time the
// backend reports. While the fixture owns the backend, Render both fetches samples and moves the
// voices' clock, whereas Advance moves the clock alone; some tests use that to pull the two apart.
// A short Render whose result is dropped lets a start, a stop or a new level settle before the
// measured one. The last tests create the backend as the game does and check its silent fallback.
constexpr double kAudible = 0.05;   // a sine at half scale renders at about 0.25 RMS
// Not an exact zero, so a tiny remainder in the floating-point output still passes as silence.
constexpr double kSilent = 1e-4;

// The tests lean on these defaults: full volume, pitch 1, no loop and no placement in space.
VoiceSettings Flat() { return VoiceSettings{}; }

// A fully positioned voice. With the default distances its level is 1 / distance from 1 m on, so 4
// m away gives a quarter.
VoiceSettings At(Vec3 position, float minDistance = 1, float maxDistance = 500) {
  VoiceSettings s;
  s.spatialBlend = 1;
  s.position = position;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  return s;
}

using OpenALBackendTest = LoopbackTest;

TEST_F(OpenALBackendTest, PlayingVoiceSoundsAndStoppedVoiceIsSilent) {
  EXPECT_LT(Render(0.05).rms(), kSilent);
  const VoiceId voice = backend().Start(Sine("Hum", 440, 1), Flat());
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(backend().State(voice), VoiceState::Playing);
  // A pure sine has an amplitude of its RMS times the square root of 2. Distortion would raise the
  // RMS without raising the tone at 440 Hz, and so break the equality. The 0.1 s hold 44 whole
  // periods, which keeps the tone measurement exact.
  const Output playing = Render(0.1);
  EXPECT_GT(playing.rms(), kAudible);
  // What sounds is the clip's tone, undistorted, and the same in both ears.
  EXPECT_NEAR(playing.Tone(440), playing.rms() * std::numbers::sqrt2, 0.01 * playing.rms());
  EXPECT_NEAR(playing.leftRms(), playing.rightRms(), 0.01 * playing.rms());
  backend().Stop(voice);
  EXPECT_EQ(backend().State(voice), VoiceState::Stopped);
  Render(0.02);
  EXPECT_LT(Render(0.1).rms(), kSilent);
}

TEST_F(OpenALBackendTest, ListenerVolumeScalesEverything) {
  auto hum = Sine("Hum", 440, 1);
  double full = 0;
  // Full volume has to come first: it sets the level the other three are compared with.
  for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
    SCOPED_TRACE(volume);
    backend().SetListener(Vec3{0.0f}, math::Identity(), volume);
    const VoiceId voice = backend().Start(hum, Flat());
    Render(0.02);
    const double level = Render(0.1).rms();
    if (volume == 1) full = level;
    EXPECT_NEAR(level, full * volume, full * 0.03);
    backend().Stop(voice);
  }
}

TEST_F(OpenALBackendTest, VoiceVolumeScalesItsOwnSound) {
  auto hum = Sine("Hum", 440, 1);
  VoiceSettings settings = Flat();
  const VoiceId voice = backend().Start(hum, settings);
  Render(0.02);
  const double full = Render(0.1).rms();
  settings.volume = 0.3f;
  // Changes the voice while it plays; it is not started again.
  backend().Update(voice, settings);
  Render(0.02);
  EXPECT_NEAR(Render(0.1).rms(), full * 0.3, full * 0.03);
}

TEST_F(OpenALBackendTest, LoopingVoiceKeepsGoingPastItsLength) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    VoiceSettings settings = Flat();
    settings.loop = loop;
    const VoiceId voice = backend().Start(Sine("Drone", 440, 0.2), settings);
    Render(0.45);
    const Output late = Render(0.1);  // two and a half lengths in
    if (loop) {
      EXPECT_GT(late.rms(), kAudible);
      EXPECT_EQ(backend().State(voice), VoiceState::Playing);
      // 0.45 + 0.1 = 0.55 s have passed. Two rounds of 0.2 s are taken off, which leaves 0.15.
      EXPECT_NEAR(backend().Time(voice), 0.15, 0.01);
    } else {
      EXPECT_LT(late.rms(), kSilent);
      EXPECT_EQ(backend().State(voice), VoiceState::Stopped);
    }
    // In the second round the voice has already ended, so this also stops a voice that is over.
    backend().Stop(voice);
  }
}

TEST_F(OpenALBackendTest, PitchChangesHowLongAVoiceLasts) {
  struct Case {
    float pitch;
    double after;
    VoiceState state;
    double time;
  };
  // Time is the place in the clip, so it runs at the pitch: 0.15 s at pitch 2 is 0.3, and 0.7 s at
  // pitch 0.5 is 0.35. In the third row 0.25 * 2 = 0.5 is past the clip's 0.4 s, so the voice has
  // stopped and its time is not compared.
  const Case cases[] = {
      {1, 0.3, VoiceState::Playing, 0.3}, {2, 0.15, VoiceState::Playing, 0.3},
      {2, 0.25, VoiceState::Stopped, 0},  {0.5, 0.7, VoiceState::Playing, 0.35},
  };
  auto clip = Sine("Cry", 440, 0.4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " after " << c.after);
    VoiceSettings settings = Flat();
    settings.pitch = c.pitch;
    const VoiceId voice = backend().Start(clip, settings);
    Render(c.after);
    EXPECT_EQ(backend().State(voice), c.state);
    if (c.state == VoiceState::Playing) {
      EXPECT_NEAR(backend().Time(voice), c.time, 0.005);
    }
    backend().Stop(voice);
  }
}

TEST_F(OpenALBackendTest, PausedVoiceHoldsItsPlaceAndResumes) {
  const VoiceId voice = backend().Start(Sine("Hum", 440, 1), Flat());
  Render(0.2);
  backend().SetPaused(voice, true);
  EXPECT_EQ(backend().State(voice), VoiceState::Paused);
  const double pausedAt = backend().Time(voice);
  EXPECT_NEAR(pausedAt, 0.2, 0.005);
  Render(0.02);
  EXPECT_LT(Render(0.3).rms(), kSilent);
  // Exactly equal, although the two renders moved the backend's clock on by 0.32 s: a paused voice
  // takes no part in it. That is why the time after resuming is 0.2 + 0.1 and no more.
  EXPECT_DOUBLE_EQ(backend().Time(voice), pausedAt);
  backend().SetPaused(voice, false);
  EXPECT_EQ(backend().State(voice), VoiceState::Playing);
  EXPECT_GT(Render(0.1).rms(), kAudible);
  EXPECT_NEAR(backend().Time(voice), 0.3, 0.005);
}

// The game sees a voice by the frames' clock, not by how far the device got, so a session with a
// sound device plays the same game as its replay without one.
TEST_F(OpenALBackendTest, TheGameSeesAVoiceByTheFramesClock) {
  const VoiceId voice = backend().Start(Sine("Knock", 440, 0.2), Flat());
  backend().Advance(0.15);  // frames went by; the device has played nothing yet
  EXPECT_EQ(backend().State(voice), VoiceState::Playing);
  EXPECT_DOUBLE_EQ(backend().Time(voice), 0.15);
  // 0.15 + 0.1 = 0.25 s is past the clip's 0.2 s, so the voice is over by the clock. The device
  // still has the whole clip to play, and the backend must stop it there too.
  backend().Advance(0.1);
  EXPECT_EQ(backend().State(voice), VoiceState::Stopped);
  EXPECT_LT(Render(0.1).rms(), kSilent) << "an ended voice stops sounding too";
}

TEST_F(OpenALBackendTest, EndedVoiceIsNotRestartedByUnpausing) {
  const VoiceId voice = backend().Start(Sine("Tick", 440, 0.05), Flat());
  Render(0.1);
  ASSERT_EQ(backend().State(voice), VoiceState::Stopped);
  // In OpenAL, playing a stopped source starts it again from the beginning, so lifting a pause
  // must leave an ended voice alone.
  backend().SetPaused(voice, true);
  backend().SetPaused(voice, false);
  EXPECT_EQ(backend().State(voice), VoiceState::Stopped);
  EXPECT_LT(Render(0.05).rms(), kSilent);
}

// Left-handed world: X is right, Z forward; a yaw of 90 faces +X.
TEST_F(OpenALBackendTest, PositionedVoiceIsHeardOnItsSide) {
  enum Side { Left, Right, Centre };
  struct Case {
    const char* what;
    Vec3 listener;
    float listenerYaw;
    Vec3 source;
    Side side;
  };
  // OpenAL's own coordinates are right-handed, so the listener's pose and the voice's position
  // have to be converted to match. The turned listeners catch a conversion that fits only the
  // unturned one: facing +X, the right hand points to -Z. The listeners standing elsewhere show
  // that the side depends on the difference of the positions, not on the source's own X.
  const Case cases[] = {
      {"right of a listener facing +Z", {0, 0, 0}, 0, {3, 0, 0}, Right},
      {"left of a listener facing +Z", {0, 0, 0}, 0, {-3, 0, 0}, Left},
      {"in front", {0, 0, 0}, 0, {0, 0, 3}, Centre},
      {"+X behind a listener turned round", {0, 0, 0}, 180, {3, 0, 0}, Left},
      {"+Z for a listener facing +X", {0, 0, 0}, 90, {0, 0, 3}, Left},
      {"-Z for a listener facing +X", {0, 0, 0}, 90, {0, 0, -3}, Right},
      {"right of a listener standing elsewhere", {10, 0, 5}, 0, {12, 0, 5}, Right},
      {"left of a listener standing elsewhere", {10, 0, 5}, 0, {8, 0, 5}, Left},
  };
  auto hum = Sine("Hum", 440, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend().SetListener(c.listener, math::Euler(0, c.listenerYaw, 0), 1);
    const VoiceId voice = backend().Start(hum, At(c.source));
    Render(0.02);
    const Output out = Render(0.1);
    // A lower bar than usual, because a voice 3 m away plays at about a third of its level.
    EXPECT_GT(out.rms(), kAudible / 10);
    switch (c.side) {
      case Right: EXPECT_GT(out.rightRms(), 2 * out.leftRms()); break;
      case Left: EXPECT_GT(out.leftRms(), 2 * out.rightRms()); break;
      case Centre: EXPECT_NEAR(out.leftRms(), out.rightRms(), 0.02 * out.rightRms()); break;
    }
    backend().Stop(voice);
  }
}

TEST_F(OpenALBackendTest, PositionedVoiceRollsOffFromItsMinDistance) {
  struct Case {
    float distance, minDistance, maxDistance;
    double gain;  // against the same voice at 1 m with a min distance of 1 m
  };
  // The gain is the min distance divided by the distance, with the distance first held between min
  // and max: 0.5 m counts as 1 m and gives 1, 4 m with a min of 2 gives 2/4, and 50 m with a max
  // of 10 gives 1/10.
  const Case cases[] = {
      {0.5f, 1, 500, 1},    // nearer than the min distance: full volume
      {4, 1, 500, 0.25},    // inverse distance
      {4, 2, 500, 0.5},
      {50, 1, 10, 0.1},     // no quieter than at the max distance
  };
  auto hum = Sine("Hum", 440, 1);
  auto level = [&](const VoiceSettings& s) {
    // A new voice for each measurement, stopped afterwards so that it is not mixed into the next
    // one.
    const VoiceId voice = backend().Start(hum, s);
    Render(0.02);
    const double rms = Render(0.1).rms();
    backend().Stop(voice);
    return rms;
  };
  // Straight ahead, as are the cases below, so panning is the same in all of them and only
  // distance changes the level.
  const double reference = level(At({0, 0, 1}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, min " << c.minDistance << ", max "
                                    << c.maxDistance);
    EXPECT_NEAR(level(At({0, 0, c.distance}, c.minDistance, c.maxDistance)), reference * c.gain,
                reference * 0.03);
  }
}

TEST_F(OpenALBackendTest, SpatialBlendBelowHalfPlaysFlatAtTheListener) {
  auto hum = Sine("Hum", 440, 1);
  auto play = [&](float blend) {
    // 100 m to the right, where the two ways of playing are easy to tell apart: flat is loud and
    // centred, positioned is about a hundredth as loud and on the right.
    VoiceSettings s = At({100, 0, 0});
    s.spatialBlend = blend;
    const VoiceId voice = backend().Start(hum, s);
    Render(0.02);
    const Output out = Render(0.1);
    backend().Stop(voice);
    return out;
  };
  const double flat = play(0).rms();
  EXPECT_GT(flat, kAudible);
  for (float blend : {0.0f, 0.4f}) {
    SCOPED_TRACE(blend);
    const Output out = play(blend);
    EXPECT_NEAR(out.rms(), flat, flat * 0.01);
    EXPECT_NEAR(out.leftRms(), out.rightRms(), flat * 0.01);
  }
  // The blend acts as a switch and not as a mix: at 0.6 a mix would still let 40 percent of the
  // flat sound through, far above the 5 percent allowed here.
  for (float blend : {0.6f, 1.0f}) {
    SCOPED_TRACE(blend);
    const Output out = play(blend);
    EXPECT_LT(out.rms(), flat * 0.05);  // 100 m away
    EXPECT_GT(out.rightRms(), 2 * out.leftRms());
  }
}

TEST_F(OpenALBackendTest, StereoClipKeepsItsChannels) {
  // The right channel of this clip holds zeros, so sound there would mean the channels had been
  // mixed together.
  const VoiceId voice = backend().Start(Sine("LeftOnly", 440, 1, true), Flat());
  ASSERT_NE(voice, 0u);
  Render(0.02);
  const Output out = Render(0.1);
  EXPECT_GT(out.leftRms(), kAudible);
  EXPECT_LT(out.rightRms(), out.leftRms() * 0.05);
}

TEST_F(OpenALBackendTest, VoicesOverlapAndEndOnTheirOwn) {
  const VoiceId low = backend().Start(Sine("Low", 300, 1), Flat());
  const VoiceId high = backend().Start(Sine("High", 1000, 0.3), Flat());
  const Output both = Render(0.2);
  EXPECT_GT(both.Tone(300), 0.2);
  EXPECT_NEAR(both.Tone(1000), both.Tone(300), 0.01);
  // Brings the time to 0.4 s, past the end of the high voice at 0.3. The next render must hold the
  // low tone at its old level, undisturbed by the other voice's end.
  Render(0.2);
  const Output one = Render(0.2);
  EXPECT_NEAR(one.Tone(300), both.Tone(300), 0.01);
  EXPECT_LT(one.Tone(1000), 0.01);
  EXPECT_EQ(backend().State(low), VoiceState::Playing);
  EXPECT_EQ(backend().State(high), VoiceState::Stopped);
}

TEST_F(OpenALBackendTest, EndedVoicesGiveBackTheirSources) {
  auto step = Sine("Step", 440, 0.01);
  // Far more voices over time than the device has sources at once.
  for (int round = 0; round < 8; ++round) {
    for (int i = 0; i < 100; ++i) ASSERT_NE(backend().Start(step, Flat()), 0u) << round;
    // Twice the clip's 10 ms, so each hundred voices are over before the next hundred ask for
    // sources.
    Render(0.02);
    backend().Advance(0.02);
  }
  // All 800 voices used one upload, and it stays because `step` still holds the clip.
  EXPECT_EQ(backend().bufferCount(), 1u);
}

TEST_F(OpenALBackendTest, ClipIsUploadedOnceAndReleasedWithItsLastVoice) {
  auto clip = Sine("Knock", 440, 0.05);
  const VoiceId first = backend().Start(clip, Flat());
  const VoiceId second = backend().Start(clip, Flat());
  EXPECT_NE(first, second);
  EXPECT_EQ(backend().bufferCount(), 1u);
  clip.reset();  // the voices still hold it
  // Moves no time on, but gives the backend the chance to drop clips nobody holds. The two voices
  // share ownership, so the buffer has to survive.
  backend().Advance(0);
  EXPECT_EQ(backend().bufferCount(), 1u);
  EXPECT_GT(Render(0.03).rms(), kAudible);
  Render(0.05);
  // 0.03 + 0.05 = 0.08 s have already gone by, more than the clip's 0.05. Both voices are over,
  // nothing owns the clip any longer, and its buffer goes with it.
  backend().Advance(0.08);
  EXPECT_EQ(backend().bufferCount(), 0u);
}

TEST_F(OpenALBackendTest, ClipWithoutSamplesKeepsTimeSilently) {
  // A clip with a length and no samples: there is nothing to upload, so its voice lives by the
  // clock alone.
  auto placeholder = std::make_shared<AudioClip>();
  placeholder->name = "Placeholder";
  placeholder->length = 0.5;
  VoiceSettings settings = Flat();
  settings.pitch = 2;
  const VoiceId voice = backend().Start(placeholder, settings);
  ASSERT_NE(voice, 0u);
  backend().Advance(0.1);
  EXPECT_EQ(backend().State(voice), VoiceState::Playing);
  EXPECT_NEAR(backend().Time(voice), 0.2, 1e-9);
  backend().SetPaused(voice, true);
  backend().Advance(1);
  EXPECT_EQ(backend().State(voice), VoiceState::Paused);
  backend().SetPaused(voice, false);
  // Before the pause the voice reached 0.1 * 2 = 0.2, and the second spent paused does not count.
  // 0.15 * 2 adds 0.3 and lands on the length of 0.5, which already counts as ended.
  backend().Advance(0.15);
  EXPECT_EQ(backend().State(voice), VoiceState::Stopped);
  EXPECT_LT(Render(0.05).rms(), kSilent);
}

TEST_F(OpenALBackendTest, NullClipAndUnknownVoicesAreHarmless) {
  // Zero is the id for no voice. Callers may keep an id longer than its voice lives, so an unknown
  // id is ignored and reads as stopped at time 0.
  EXPECT_EQ(backend().Start(nullptr, Flat()), 0u);
  backend().Update(12345, Flat());
  backend().SetPaused(12345, true);
  backend().Stop(12345);
  EXPECT_EQ(backend().State(12345), VoiceState::Stopped);
  EXPECT_EQ(backend().Time(12345), 0);
}

TEST(DeviceAudioBackend, FallsBackToSilenceWithOneLogLine) {
  LogCapture log;
  auto backend = CreateDeviceAudioBackend("Nightwake test: no such sound device");
  ASSERT_NE(backend, nullptr);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].text,
            "Audio: no sound device (cannot open 'Nightwake test: no such sound device'); "
            "playing silently");
  // The fallback still keeps time, so the game can wait for its sounds to end.
  const VoiceId voice = backend->Start(Sine("Hum", 440, 0.5), Flat());
  // 0.25 s is half of the clip; the 0.3 s that follow make 0.55 and end it.
  backend->Advance(0.25);
  EXPECT_EQ(backend->State(voice), VoiceState::Playing);
  backend->Advance(0.3);
  EXPECT_EQ(backend->State(voice), VoiceState::Stopped);
}

// A machine without sound gets the game's one line, not the sound libraries' own chatter on
// standard error.
TEST(DeviceAudioBackend, AMissingDeviceIsOneLineAndTheLibrariesKeepQuiet) {
  // A log level set in the environment could make OpenAL Soft print and spoil the check below.
  unsetenv("ALSOFT_LOGLEVEL");
  LogCapture log;
  testing::internal::CaptureStderr();
  auto backend = CreateDeviceAudioBackend();
  // Taken before the skip, so that standard error is given back on that path too.
  const std::string err = testing::internal::GetCapturedStderr();
  if (dynamic_cast<SilentAudioBackend*>(backend.get()) == nullptr) GTEST_SKIP() << "this machine has sound";
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  // OpenAL Soft reads its log level once, when it is first used: only a process of this test
  // alone (as ctest runs it) starts it here.
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
  }
}

TEST(DeviceAudioBackend, RuntimeOpensTheDeviceOnlyWhenAsked) {
  const std::string dataDir = testing::TempDir() + "nightwake-openal-runtime";
  for (bool deviceAudio : {false, true}) {
    SCOPED_TRACE(deviceAudio ? "device audio" : "headless");
    // Set up before the engine, because the line looked for is logged while the engine is being
    // created.
    LogCapture log;
    RuntimeOptions options;
    options.dataDir = dataDir;
    options.deviceAudio = deviceAudio;
    auto engine = CreateEngine(std::move(options));
    AudioBackend& backend = engine->Get<AudioSystem>()->backend();
    const int fallbackLines = log.Count(
        "Audio: no sound device (cannot open the default output); playing silently");
    if (!deviceAudio) {
      EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&backend), nullptr);
      EXPECT_EQ(fallbackLines, 0);
    } else if (dynamic_cast<OpenALBackend*>(&backend) == nullptr) {
      // This machine has no sound device: silence, said once.
      EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&backend), nullptr);
      EXPECT_EQ(fallbackLines, 1);
    }
  }
  // After the loop, when both engines are gone. With an error code the removal reports a failure
  // instead of throwing, so cleaning up cannot fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
}

}  // namespace
}  // namespace nw
