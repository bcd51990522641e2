/*
 * Reads a recording and either writes it out as an input script, with no engine created, or sets
 * up an engine from it and steps that to the recording's end or, when checking, to the first
 * difference.
 */
#include "app/SessionRecording.h"

#include <fstream>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SessionReplay.h"

namespace nw {

namespace {

int Fail(const std::string& message) {
  std::cerr << "nightwake: " << EscapeControls(message) << '\n';
  return 2;
}

}  // namespace

std::string ReplayDifference(const RunOptions& o, const std::string& difference) {
  return "the replay differs from " + o.replayPath + " " + difference;
}

int RunReplay(const RunOptions& o) {
  const std::string content = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
  ReplaySession replay;
  std::string error;
  // A conversion passes an empty scene name, since it starts no scene.
  if (!replay.Read(o.replayPath, content, o.toScriptPath.empty() ? o.scene : "", error)) return Fail(error);
  if (!o.toScriptPath.empty()) {
    std::ofstream out(o.toScriptPath);
    if (!(out << RecordingToScript(replay.recording()))) return Fail("cannot write " + o.toScriptPath);
    return 0;
  }

  LogToStdout log;
  RuntimeOptions ro;
  replay.Configure(ro);
  auto engine = CreateEngine(std::move(ro));
  if (!replay.Start(*engine, error)) return Fail("scene refused: " + error);
  while (replay.Step()) {
    if (o.replayCheck && replay.difference()) break;
  }
  // Asked again after the loop, which also ends when Step returns false. Exit code 1 tells a
  // difference from the 2 of a refusal.
  if (o.replayCheck && replay.difference()) {
    // Pushes out buffered log lines so that they come before the message.
    std::cout.flush();
    std::cerr << "nightwake: " << ReplayDifference(o, *replay.difference()) << '\n';  // lines the log wrote
    return 1;
  }
  engine->SendApplicationQuit();
  if (!o.dumpPath.empty() && !WriteDump(*engine, o.dumpPath, error)) return Fail(error);
  return 0;
}

}  // namespace nw
