// nightwake: the game. In a window by default; with --headless it runs a scene without a window and
// with --offscreen it draws one without a display and writes a screenshot (see README.md).
#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/OptionChecks.h"
#include "app/Runner.h"
#include "app/SessionRecording.h"
#include "app/WindowedRunner.h"
#include "engine/core/ComponentReference.h"
#include "engine/runtime/CrashReport.h"
#include "engine/runtime/Runtime.h"

// Works in stages: parse, answer the requests that need no run, refuse options that don't suit the
// chosen run, install the crash handler, then hand over to one runner whose result is the exit
// code. Refusals made here exit with 2.
int main(int argc, char** argv) {
  CLI::App app{"Nightwake, a first-person horror game"};
  nw::RunOptions o;
  bool headless = false;
  // These are parsed into locals and copied into `o` only when given, so the zeros here never
  // stand for a real length or frame time.
  double seconds = 0, dt = 0;
  int64_t frames = 0;
  app.add_flag("--headless", headless, "Run without a window, printing the engine log");
  app.add_option("--scene", o.scene, "Scene to start (a name from content/scenes)");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Seconds of game to run (headless)")
                         ->check(nw::options::FiniteIn(1e-9, nw::options::kMaxSeconds));
  auto* framesOpt = app.add_option("--frames", frames, "Frames to run (headless)")
                        ->check(nw::options::FiniteIn(1, nw::options::kMaxFrames));
  // Both set the length of the run, so only one may be given.
  secondsOpt->excludes(framesOpt);
  auto* dtOpt = app.add_option("--dt", dt, "Fixed frame time in seconds (headless, offscreen)")
                    ->check(nw::options::FiniteIn(1e-5, 1.0));
  app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_option("--input", o.inputScript, "Input script to play (headless, offscreen)")->check(CLI::ExistingFile);
  app.add_option("--data-dir", o.dataDir, "Folder for save games and settings")->check(nw::options::NotEmpty());
  app.add_option("--content-dir", o.contentDir, "Folder with scenes, prefabs, sounds and pictures")
      ->check(CLI::ExistingDirectory);
  app.add_option("--dump", o.dumpPath, "Write the final state of every object as JSON (headless, offscreen)");
  app.add_option("--record", o.recordPath, "Write a recording of the run (every frame's length and input)");
  auto* replayOpt = app.add_option("--replay", o.replayPath, "Play a recording back, frame for frame")
                        ->check(CLI::ExistingFile);
  app.add_flag("--replay-check", o.replayCheck, "Exit 1 at the first frame whose log differs from the recording")
      ->needs(replayOpt);
  app.add_option("--to-script", o.toScriptPath, "Write the recording as an input script instead of playing it")
      ->needs(replayOpt);
  // A replay brings its own input, so a script beside it would compete with the recorded one, and
  // a run is either recorded or played back.
  replayOpt->excludes(app.get_option("--record"))->excludes(app.get_option("--input"));
  bool offscreen = false;
  std::string screenshot;
  // At the default frame time this is 300 frames. A replay without --at replaces it below;
  // otherwise it would stop at 5 seconds.
  double at = 5.0;
  nw::ScreenOptions so;
  auto* offscreenOpt = app.add_flag("--offscreen", offscreen, "Draw without a display and write a screenshot");
  app.add_option("--screenshot", screenshot, "PNG file the offscreen run writes")->needs(offscreenOpt);
  app.add_option("--at", at, "Game seconds after which the screenshot is taken (offscreen)")
      ->check(nw::options::FiniteIn(0, nw::options::kMaxSeconds))
      ->needs(offscreenOpt);
  app.add_option("--width", so.width, "Window or screenshot width in pixels")->check(CLI::Range(16, 8192));
  app.add_option("--height", so.height, "Window or screenshot height in pixels")->check(CLI::Range(16, 8192));
  // The range is checked only on a value that was typed, so the default of -1 survives as the sign
  // that no level was asked for.
  app.add_option("--quality", so.quality, "Graphics level, 0 (very low) to 4 (ultra)")->check(CLI::Range(0, 4));
  app.add_flag("--watch", so.watchContent, "Reload the scene when a file under the content folder changes (window)");
  // With both refused at parsing, the choices below between headless, offscreen and windowed can't
  // be ambiguous.
  offscreenOpt->excludes(app.get_option("--headless"));
  // A level started as the menu would start it, and the log naming who wrote each line.
  nw::options::AddLaunchOptions(app, o.launch);
  app.add_flag("--log-context", o.logContext, "Put the path of the writing object before each log line");
  bool components = false, check = false;
  app.add_flag("--components", components, "Print every component with its fields and operations (Markdown)");
  app.add_flag("--check", check, "Check --scene: print every refusal and warning, exit 1 on a refusal");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as an exception too; exit prints the text and returns 0 for it. Its
    // various error codes all become 2, the code used for refusals here.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (components) {
    std::cout << nw::ComponentReference();
    return 0;
  }
  // Like --components, this returns before the options are matched to a way of running, so --check
  // isn't refused for an option such as --width.
  if (check) {
    if (o.scene.empty()) {
      std::cerr << "nightwake: --check needs --scene NAME\n";
      return 2;
    }
    return nw::RunCheck(o);
  }
  // Each way of running takes its own options; one given to a run that has no use for it is
  // refused rather than silently ignored.
  const char* mode = headless ? "a headless" : offscreen ? "an offscreen" : "a windowed";
  // For example, --dt 0.01 without --headless or --offscreen picks the last list and ends with
  // "--dt has no use in a windowed run". A new option that suits only some runs belongs in the
  // lists of the others.
  const std::vector<const char*> notTaken =
      headless    ? std::vector<const char*>{"--screenshot", "--at", "--width", "--height", "--quality", "--watch"}
      : offscreen ? std::vector<const char*>{"--seconds", "--frames", "--replay-check", "--watch"}
                  : std::vector<const char*>{"--seconds", "--frames", "--dt", "--input", "--dump", "--replay-check"};
  for (const char* name : notTaken) {
    // The count looks the option up by name and throws for an unknown one, outside the try above,
    // so these names must match the registered ones exactly.
    if (app.count(name) > 0) {
      std::cerr << "nightwake: " << name << " has no use in " << mode << " run\n";
      return 2;
    }
  }
  // The second argument tells the check that the run is recorded or replayed; an empty answer
  // means the launch options are accepted.
  if (const std::string why = nw::options::LaunchProblem(o.launch, !o.recordPath.empty() || !o.replayPath.empty());
      !why.empty()) {
    std::cerr << "nightwake: " << why << '\n';
    return 2;
  }
  // Without these options seconds and frames stay empty, which differs from zero, and dt keeps its
  // 1/60.
  if (*secondsOpt) o.seconds = seconds;
  if (*framesOpt) o.frames = frames;
  if (*dtOpt) o.dt = dt;

  // Installed once the options have passed and before a runner starts, with the default data
  // folder when none was named.
  nw::crash::Install(o.dataDir.empty() ? nw::DefaultDataDir() : o.dataDir);
  // A conversion comes here whichever way of running was chosen, since it plays nothing. Offscreen
  // and windowed replays go on to their own runners, which draw them.
  if (!o.toScriptPath.empty() || (headless && !o.replayPath.empty())) return nw::RunReplay(o);
  if (headless) {
    if (o.scene.empty()) {
      std::cerr << "nightwake: --headless needs --scene NAME\n";
      return 2;
    }
    return nw::RunHeadless(o);
  }
  if (offscreen) {
    // The recording can stand in for the scene name, but the screenshot path is required either
    // way.
    if ((o.scene.empty() && o.replayPath.empty()) || screenshot.empty()) {
      std::cerr << "nightwake: --offscreen needs --scene NAME (or --replay FILE) and --screenshot FILE\n";
      return 2;
    }
    // A replay is drawn to its end unless --at says when to stop.
    if (!o.replayPath.empty() && app.count("--at") == 0) at = nw::options::kMaxSeconds;
    return nw::RunOffscreen(o, so, screenshot, at);
  }
  // The game opens on its main menu.
  if (o.scene.empty() && o.replayPath.empty()) o.scene = "MainMenu";
  // With a replay the scene may still be empty here, and the session gets the recording's path
  // through `o`.
  return nw::RunWindowed(o, so);
}
