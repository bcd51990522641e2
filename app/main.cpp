// nightwake: the game. In a window by default; with --headless it runs a scene without a window and
// with --offscreen it draws one without a display and writes a screenshot (see README.md).
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/Runner.h"
#include "app/SessionRecording.h"
#include "app/WindowedRunner.h"
#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
  CLI::App app{"Nightwake, a first-person horror game"};
  nw::RunOptions o;
  bool headless = false;
  double seconds = 0, dt = 0;
  int64_t frames = 0;
  app.add_flag("--headless", headless, "Run without a window, printing the engine log");
  app.add_option("--scene", o.scene, "Scene to start (a name from content/scenes)");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Seconds of game to run (headless)")
                         ->check(CLI::PositiveNumber);
  auto* framesOpt = app.add_option("--frames", frames, "Frames to run (headless)")->check(CLI::PositiveNumber);
  secondsOpt->excludes(framesOpt);
  auto* dtOpt = app.add_option("--dt", dt, "Fixed frame time in seconds (headless)")
                    ->check(CLI::Range(1e-5, 1.0));
  app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_option("--input", o.inputScript, "Input script to play (headless)")->check(CLI::ExistingFile);
  app.add_option("--data-dir", o.dataDir, "Folder for save games and settings");
  app.add_option("--content-dir", o.contentDir, "Folder with scenes, prefabs, sounds and pictures")
      ->check(CLI::ExistingDirectory);
  app.add_option("--dump", o.dumpPath, "Write the final state of every object as JSON (headless)");
  app.add_option("--record", o.recordPath, "Write a recording of the run (every frame's length and input)");
  auto* replayOpt = app.add_option("--replay", o.replayPath, "Play a recording back, frame for frame (headless)")
                        ->check(CLI::ExistingFile);
  app.add_flag("--replay-check", o.replayCheck, "Exit 1 at the first frame whose log differs from the recording")
      ->needs(replayOpt);
  app.add_option("--to-script", o.toScriptPath, "Write the recording as an input script instead of playing it")
      ->needs(replayOpt);
  replayOpt->excludes(app.get_option("--record"))->excludes(app.get_option("--input"));
  bool offscreen = false;
  std::string screenshot;
  double at = 5.0;
  nw::ScreenOptions so;
  auto* offscreenOpt = app.add_flag("--offscreen", offscreen, "Draw without a display and write a screenshot");
  app.add_option("--screenshot", screenshot, "PNG file the offscreen run writes")->needs(offscreenOpt);
  app.add_option("--at", at, "Game seconds after which the screenshot is taken (offscreen)")
      ->check(CLI::NonNegativeNumber)
      ->needs(offscreenOpt);
  app.add_option("--width", so.width, "Window or screenshot width in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--height", so.height, "Window or screenshot height in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--quality", so.quality, "Graphics level, 0 (very low) to 4 (ultra)")->check(CLI::Range(0, 4));
  offscreenOpt->excludes(app.get_option("--headless"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (*secondsOpt) o.seconds = seconds;
  if (*framesOpt) o.frames = frames;
  if (*dtOpt) o.dt = dt;

  if (!o.replayPath.empty()) {
    if (!headless && !o.toScriptPath.size()) {
      std::cerr << "nightwake: --replay plays headless (add --headless) or writes --to-script\n";
      return 2;
    }
    return nw::RunReplay(o);
  }
  if (headless) {
    if (o.scene.empty()) {
      std::cerr << "nightwake: --headless needs --scene NAME\n";
      return 2;
    }
    return nw::RunHeadless(o);
  }
  if (offscreen) {
    if (o.scene.empty() || screenshot.empty()) {
      std::cerr << "nightwake: --offscreen needs --scene NAME and --screenshot FILE\n";
      return 2;
    }
    return nw::RunOffscreen(o, so, screenshot, at);
  }
  if (o.scene.empty()) {
    // The house the player wakes in, once it exists.
    const std::string content = o.contentDir.empty() ? nw::DefaultContentDir() : o.contentDir;
    if (!std::filesystem::exists(content + "/scenes/Level_1.json")) {
      std::cerr << "nightwake: there is no Level_1 scene yet; start one with --scene NAME\n";
      return 2;
    }
    o.scene = "Level_1";
  }
  return nw::RunWindowed(o, so);
}
