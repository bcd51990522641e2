// Cost of a frame of a scripted input that has a million changes of one key due at one moment:
// the key changes once a frame, and the frame costs what it changes, not what still waits.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/ScriptedInput.h"

namespace nw::bench {

void ScriptFrameWithAMillionWaitingChanges(benchmark::State& state) {
  std::string script;
  script.reserve(14u << 20);
  for (int i = 0; i < 1000000; ++i) script += i % 2 ? "0 release W\n" : "0 hold W\n";
  ScriptedInput input;
  std::string error;
  if (!input.Parse(script, "many.txt", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  DeviceState device;
  double t = 0;
  input.Poll(device, t);  // the frame they all fall due
  for (auto _ : state) {
    t += 1.0 / 60.0;
    input.Poll(device, t);
    benchmark::DoNotOptimize(device);
  }
}
BENCHMARK(ScriptFrameWithAMillionWaitingChanges)->Unit(benchmark::kMicrosecond);

}  // namespace nw::bench
