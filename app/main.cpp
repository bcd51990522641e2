// nightwake: the game. With --headless it runs a scene without a window (see README.md).
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Runner.h"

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
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (*secondsOpt) o.seconds = seconds;
  if (*framesOpt) o.frames = frames;
  if (*dtOpt) o.dt = dt;

  if (!headless) {
    std::cerr << "nightwake: the window comes with the playable build; run with --headless for now\n";
    return 2;
  }
  if (o.scene.empty()) {
    std::cerr << "nightwake: --headless needs --scene NAME\n";
    return 2;
  }
  return nw::RunHeadless(o);
}
