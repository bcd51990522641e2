#pragma once
// The checks every run's options pass before any runner starts, headless, offscreen or in a
// window: a NaN or an absurd time would run no frames or never end, an empty folder name would
// quietly mean the default one.
#include <CLI/CLI.hpp>
#include <string>

namespace nw::options {

// A finite number from `lo` to `hi` ("nan", "inf" and 1e30 seconds are refused).
CLI::Validator FiniteIn(double lo, double hi);
// A text that is not empty (a folder or file name).
CLI::Validator NotEmpty();

// Longest run the runners take: about eleven days of game, a billion frames.
constexpr double kMaxSeconds = 1e6;
constexpr double kMaxFrames = 1e9;

}  // namespace nw::options
