#pragma once
// Every clip the game addresses that has no recording: its file name, length, whether it loops,
// its format and level, what it is for, and the recipe that synthesises it.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace nightwake::soundgen {

// What a recipe gets to work with. Loops render `renderSeconds`: the loop length plus a tail
// that the generator cross-fades into the head, so recipes lay out their events with period
// `seconds` and just keep going to the end of the buffer.
struct ClipContext {
  Random rng;
  int rate;
  double seconds;
  double renderSeconds;
};

using Channels = std::vector<Samples>;
using Recipe = Channels (*)(ClipContext&);

struct ClipSpec {
  std::string_view name;  // file name without ".wav"
  double seconds;
  bool loop;
  int rate;
  int channels;
  double peakDb;  // level the finished clip is set to
  std::string_view purpose;
  Recipe render;
};

std::span<const ClipSpec> AllClips();

}  // namespace nightwake::soundgen
