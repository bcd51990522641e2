#pragma once
// Reads back what the generator writes, independently of its encoder: 16-bit PCM WAV with a
// RIFF header, a "fmt " chunk and a "data" chunk (other chunks skipped).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nightwake::soundgen::testing {

struct WavFile {
  int rate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // interleaved
  std::size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
  // One channel as -1..1 doubles.
  std::vector<double> Channel(int index) const;
};

std::optional<WavFile> ParseWav(const std::vector<std::uint8_t>& bytes, std::string* error);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// The generator run once per test program into a temporary folder, removed at exit.
const std::filesystem::path& GeneratedFolder();

}  // namespace nightwake::soundgen::testing
