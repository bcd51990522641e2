// A session played through the window's input path, recorded as the window records it, replays
// headless to the same end: SDL events pushed into the queue with the "dummy" video driver and
// handed to SdlInput as the window hands them, uneven frame lengths as a real display gives, the
// whole session kept and the file opened midway as F9 opens it, the window's own screen size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/runtime/SessionReplay.h"
#include "engine/window/SdlInput.h"
#include "tests/desktop/SdlEvents.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

class SdlRecordingTest : public SdlEventsTest {
 protected:
  void SetUp() override {
    SdlEventsTest::SetUp();
    dir = fs::temp_directory_path() / ("nightwake-sdl-recording-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The mouse moved by dx, dy from the window's middle.
  static void Look(int dx, int dy) { Motion(640 + dx, 360 + dy, dx, dy); }

  fs::path dir;
};

Json FinalState(Engine& engine) {
  Json state = SceneLoader::DumpScene(engine.scene());
  state["time"] = engine.time().time;
  state["frames"] = engine.time().frameCount;
  return state;
}

const Json* Find(const Json& nodes, const std::string& name) {
  for (const Json& n : nodes) {
    if (n.value("name", "") == name) return &n;
    if (n.contains("children"))
      if (const Json* found = Find(n["children"], name)) return found;
  }
  return nullptr;
}

TEST_F(SdlRecordingTest, ASessionPlayedInTheWindowReplaysHeadlessToTheSameState) {
  const std::string file = (dir / "played.nwrec").string();
  RuntimeOptions ro;
  ro.dataDir = (dir / "data").string();
  ro.seed = 3;
  auto sdl = std::make_unique<SdlInput>();
  SdlInput& devices = *sdl;
  ro.input = std::move(sdl);
  SessionRecorder recorder(true);
  recorder.Begin("Level_1", ro);
  ro.input = recorder.Wrap(std::move(ro.input));
  auto engine = CreateEngine(std::move(ro));
  recorder.Attach(*engine);
  RenderWorld::Of(*engine)->screen().SetResolution(1280, 720, false);  // the window as it opened
  std::string error;
  bool loaded = false;
  recorder.Listen([&] { loaded = engine->scenes().LoadSceneNow("Level_1", &error); });
  ASSERT_TRUE(loaded) << error;
  const Json start = FinalState(*engine);

  // Control comes after the wake-up; then the player walks, looks about, uses what is ahead,
  // sidesteps, and leaves the window for a moment. F9 is pressed in the middle of it.
  const double lengths[] = {1.0 / 60, 1.0 / 144, 0.031, 1.0 / 60 + 0.002, 0.0094};
  constexpr int kFrames = 900, kRecordFrom = 520;
  for (int f = 0; f < kFrames; ++f) {
    switch (f) {
      case 480: Key(SDL_SCANCODE_W, true); break;
      case 560: Look(40, -5); break;
      case 561: Look(-12, 3); Look(7, 0); break;
      case 640: Key(SDL_SCANCODE_W, false); break;
      case 650: Key(SDL_SCANCODE_E, true); Key(SDL_SCANCODE_E, false); break;  // a tap within one frame
      case 700: Key(SDL_SCANCODE_D, true); break;
      case 740: Key(SDL_SCANCODE_D, false); break;
      case 760: Focus(false); break;
      case 800: Focus(true); break;
      default: break;
    }
    if (f == kRecordFrom) {
      ASSERT_TRUE(recorder.Start(file, error)) << error;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices.HandleEvent(e);  // as the window pumps its events
    const double dt = lengths[f % std::size(lengths)];
    recorder.Step(dt);
  }
  recorder.Stop();
  const Json played = FinalState(*engine);
  const Json* playerAtStart = Find(start["objects"], "Player");
  const Json* playerAtEnd = Find(played["objects"], "Player");
  ASSERT_TRUE(playerAtStart && playerAtEnd);
  ASSERT_NE((*playerAtStart)["position"], (*playerAtEnd)["position"]) << "the pushed keys walked the player";

  ReplaySession replay;
  ASSERT_TRUE(replay.Read(file, DefaultContentDir(), "Level_1", error)) << error;
  EXPECT_EQ(replay.header().leadIn, static_cast<size_t>(kRecordFrom));
  ASSERT_EQ(replay.frames().size(), static_cast<size_t>(kFrames));
  RuntimeOptions again;
  replay.Configure(again);
  auto replayed = CreateEngine(std::move(again));
  ASSERT_TRUE(replay.Start(*replayed, error)) << error;
  while (replay.Step()) {
  }
  EXPECT_FALSE(replay.difference()) << *replay.difference();
  EXPECT_EQ(ScreenOf(*replayed), (ScreenState{1280, 720, false}));
  EXPECT_EQ(FinalState(*replayed), played);
}

}  // namespace
}  // namespace nw::test
