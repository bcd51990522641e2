#pragma once
// 16-bit PCM WAV encoding: the canonical 44-byte RIFF header followed by interleaved samples.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace nightwake::soundgen {

// One buffer per channel, all the same length, samples in -1..1 (clamped when outside).
std::vector<std::uint8_t> EncodeWav(const std::vector<Samples>& channels, int rate);

}  // namespace nightwake::soundgen
