/*
 * Runs the game with a picture, either in a window at real frame times or into an offscreen target
 * at fixed ones. Both runs set up in the same order: the window or context, the options and the
 * PlaySession that configures them, the engine built from those options, the renderer, and last
 * the session's start. Each turn of a loop steps the session and then draws. After the loop the
 * session is finished before the engine is told to quit. Setup failures leave through Fail with
 * exit code 2, while a failing input script gives 1.
 */
#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include "app/DesignerTools.h"
#include "app/FrameClock.h"
#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/GameWindow.h"
#include "engine/window/OffscreenContext.h"
#include "engine/xr/XRManager.h"

namespace nw {

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int Fail(const std::string& message) {
  std::cerr << "nightwake: " << EscapeControls(message) << '\n';  // names from files, shown not obeyed
  return 2;
}

// Leaves the input unset, as the two runs supply it differently.
RuntimeOptions EngineOptions(const RunOptions& o) {
  RuntimeOptions ro;
  ro.contentDir = o.contentDir;
  ro.dataDir = o.dataDir;
  ro.seed = o.seed;
  return ro;
}

}  // namespace

int RunWindowed(const RunOptions& o, const ScreenOptions& so) {
  LogToStdout logSink(o.logContext);
  std::string error;
  auto window = GameWindow::Create("Nightwake", so.width, so.height, &error);
  // The missing display is told apart first, because the general test below would catch it too and
  // give the less exact advice.
  if (!window && error == GameWindow::kNoDisplay)
    return Fail(error + "; run without one with --headless, or draw pictures with --offscreen --screenshot FILE");
  if (!window) return Fail("cannot open the window: " + error + " (try --offscreen or --headless)");
  auto input = std::make_unique<SdlInput>();
  // Taken before the pointer is moved into the session: the loop still has to reach the devices
  // when `input` is empty.
  SdlInput& devices = *input;
  RuntimeOptions ro = EngineOptions(o);
  PlaySession session(o, so.quality);
  if (!session.Configure(ro, std::move(input), error)) return Fail(error);
  ro.deviceAudio = true;  // the desktop game is heard; offscreen and headless runs stay silent
  // The options are moved away here, so whatever the session or this function sets in them has to
  // be set above.
  auto engine = CreateEngine(std::move(ro));
  FrameClock& clock = engine->Install(std::make_unique<FrameClock>());
  auto renderer = gl::GlRenderer::Create(*engine, &error);
  if (!renderer) return Fail("the renderer does not start: " + error);
  RenderWorld& world = *RenderWorld::Of(*engine);
  if (so.quality >= 0) world.quality().HoldLevel(so.quality);
  window->SyncScreen(world.screen());
  HudText hud;
  bool hudShown = false;
  DesignerTools tools(*engine, *window, so.watchContent);
  window->onKey = [&](SDL_Scancode key) {
    if (key == SDL_SCANCODE_F3) hudShown = !hudShown;
    tools.OnKey(key);
    session.OnKey(key);
  };
  window->onEvent = [&](const SDL_Event& e) { return tools.TakesEvent(e); };

  if (!session.Start(*engine, error)) return Fail(error);

  auto last = Clock::now();
  while (!engine->quitRequested()) {
    // In headset play on the desktop the mouse and the space bar stand in for the headset.
    const XRManager* xr = XRManager::Of(*engine);
    devices.SetHeadsetMode(xr && xr->subsystemsRunning());
    if (const Input* in = Input::Of(*engine)) window->SetCaptureWanted(in->pointerCaptured() && !tools.panelOpen());
    // The input tells the engine when the window loses the player: the game holds until then.
    if (!window->PumpEvents(devices)) break;
    window->SyncScreen(world.screen());
    const auto start = Clock::now();
    // A long stall (a dragged window, a breakpoint) counts as one slow frame, not a leap.
    const double dt = std::clamp(std::chrono::duration<double>(start - last).count(), 1e-5, 0.25);
    // Frame time runs from start to start, so drawing, the swap and the pacing of one frame count
    // in the next frame's dt. After a 3 second stall the game steps 0.25 s and the rest is
    // dropped.
    last = start;
    const double now = std::chrono::duration<double>(start.time_since_epoch()).count();
    tools.BeforeFrame(now);
    session.Step(dt);
    const auto updated = Clock::now();
    // The assignment discards the previous frame's lines; the HUD's and the tools' lines are then
    // added behind the session's.
    renderer->hudLines = session.StatusLines();
    if (hudShown) for (std::string& line : hud.Lines()) renderer->hudLines.push_back(std::move(line));
    for (const std::string& line : tools.Notices(now)) renderer->hudLines.push_back(line);
    renderer->hudVisible = !renderer->hudLines.empty();
    renderer->Render(0, window->drawableWidth(), window->drawableHeight());
    tools.Draw();
    window->Swap();
    const auto drawn = Clock::now();
    // The last figure covers the drawing, the tools and the swap, so any wait inside Swap shows up
    // as draw time.
    hud.AddFrame(dt * 1000.0, Ms(start, updated), clock.physicsMs(), Ms(updated, drawn));
    session.Pace(start);
  }
  session.Finish();
  engine->SendApplicationQuit();
  return 0;
}

int RunOffscreen(const RunOptions& o, const ScreenOptions& so, const std::string& screenshot, double atSeconds) {
  LogToStdout logSink(o.logContext);
  std::string error;
  auto context = OffscreenContext::Create(&error);
  if (!context) return Fail("no offscreen OpenGL context: " + error);
  RuntimeOptions ro = EngineOptions(o);
  ScriptedInput* script = nullptr;
  if (!o.inputScript.empty()) {
    auto loaded = LoadInputScript(o.inputScript, error);
    if (!loaded) return Fail(error);
    // Ownership moves on to the options and then to the session; this plain pointer stays behind
    // to ask the script whether it failed, and is null without a script.
    script = loaded.get();
    ro.input = std::move(loaded);
  }
  PlaySession session(o, so.quality);
  if (!session.Configure(ro, std::move(ro.input), error)) return Fail(error);
  auto engine = CreateEngine(std::move(ro));
  auto renderer = gl::GlRenderer::Create(*engine, &error);
  if (!renderer) return Fail("the renderer does not start: " + error);
  RenderWorld& world = *RenderWorld::Of(*engine);
  world.screen().SetResolution(so.width, so.height, false);
  if (so.quality >= 0) world.quality().HoldLevel(so.quality);
  gl::OffscreenTarget target(so.width, so.height);

  if (!session.Start(*engine, error)) return Fail(error);
  // Fixed frames up to the screenshot's time, or a recording's frames up to it or to their end.
  const auto frames = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(atSeconds / o.dt - 1e-9)));
  // The count above rounds up, and the 1e-9 absorbs division noise: 5 s at 1/60 gives 300 frames,
  // not 301, and 0 s still gives one. A replay ignores the count and goes by game time, as its
  // frames bring their own lengths.
  std::string failed;
  for (int64_t i = 0; (o.replayPath.empty() ? i < frames && !engine->quitRequested()
                                            : session.replaying() && engine->time().unscaledTime < atSeconds) &&
                      failed.empty();
       ++i) {
    session.Step(o.dt);
    // A failure ends the loop only at its next test, so the failing frame is still drawn.
    failed = ScriptFailure(script, false);
    // The game may ask for another resolution; the picture follows it as a window would.
    target.Resize(world.screen().width(), world.screen().height());
    renderer->Render(target.framebuffer(), target.width(), target.height());
  }
  session.Finish();
  if (failed.empty()) failed = ScriptFailure(script, true);
  engine->SendApplicationQuit();
  // Fail is called for its message alone; its 2 is dropped because a failed script exits with 1.
  // No screenshot or dump is written then.
  if (!failed.empty()) {
    Fail(failed);
    return 1;
  }
  if (!gl::WritePng(screenshot, target.ReadPixels(), target.width(), target.height()))
    return Fail("cannot write " + screenshot);
  // Written after the quit was sent, so the dump shows the state the quit left behind.
  if (!o.dumpPath.empty() && !WriteDump(*engine, o.dumpPath, error)) return Fail(error);
  return 0;
}

}  // namespace nw
