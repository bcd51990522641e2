/*
 * Decodes WAV bytes into samples and supplies the folder of generated clips that the tests read.
 * The parser checks the RIFF header, then walks the chunks until the first "data" chunk, which
 * needs a "fmt " chunk before it to be understood. A refusal leaves its reason in the caller's
 * error string. The clips are generated on the first request for the folder and shared by every
 * later one, so tests should leave them unchanged.
 */
#include "tests/soundgen/WavReader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "tools/soundgen/Generate.h"

namespace nightwake::soundgen::testing {

namespace {
// Puts the lowest byte first: 0x44 0xAC becomes 0xAC44, which is 44100. There is no bounds check,
// so callers must already know that the bytes exist, and size may be at most 4.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}
bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
  return bytes.size() >= at + 4 && std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}
}  // namespace

std::vector<double> WavFile::Channel(int index) const {
  std::vector<double> out;
  out.reserve(Frames());
  // Starts at the channel's own offset and skips whole frames: channel 1 of a stereo file takes
  // samples 1, 3, 5 and so on.
  for (std::size_t i = static_cast<std::size_t>(index); i < samples.size(); i += channels)
    out.push_back(samples[i] / 32768.0);
  return out;
}

std::optional<WavFile> ParseWav(const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return std::optional<WavFile>{};
  };
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) return fail("not a RIFF/WAVE file");
  // The stored size leaves out the first 8 bytes, so a 48-byte file says 40. The tag check at
  // offset 8 has already ensured there are 12 bytes to read.
  if (Little(bytes, 4, 4) + 8 != bytes.size()) return fail("RIFF size does not match the file");
  WavFile wav;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Little(bytes, at + 4, 4);
    // Every read inside a chunk below relies on this check.
    if (at + 8 + size > bytes.size()) return fail("chunk runs past the end");
    if (TagAt(bytes, at, "fmt ")) {
      // The last field read ends 24 bytes from the chunk's start, which is the 8-byte chunk header
      // plus these 16.
      if (size < 16 || Little(bytes, at + 8, 2) != 1) return fail("not integer PCM");
      wav.channels = static_cast<int>(Little(bytes, at + 10, 2));
      wav.rate = static_cast<int>(Little(bytes, at + 12, 4));
      wav.bitsPerSample = static_cast<int>(Little(bytes, at + 22, 2));
      // Both fields follow from the others at two bytes a sample: 22050 Hz stereo needs 88200
      // bytes a second and blocks of 4.
      if (Little(bytes, at + 16, 4) != static_cast<std::uint32_t>(wav.rate * wav.channels * 2) ||
          Little(bytes, at + 20, 2) != static_cast<std::uint32_t>(wav.channels * 2))
        return fail("byte rate or block size inconsistent");
      haveFormat = true;
    } else if (TagAt(bytes, at, "data")) {
      if (!haveFormat) return fail("data before fmt");
      if (wav.bitsPerSample != 16 || size % (2 * wav.channels) != 0) return fail("not whole 16-bit frames");
      for (std::uint32_t i = 0; i < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(Little(bytes, at + 8 + i, 2)));
      return wav;
    }
    // Chunks are padded to an even length, and the padding is not in their size: a chunk of 5
    // bytes moves the position by 14.
    at += 8 + size + (size & 1);
  }
  return fail("no data chunk");
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

namespace {
// Owns the generated clips for the life of the object. The process id in the name keeps test
// programs running at the same time out of each other's folder.
struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder()
      : path(std::filesystem::temp_directory_path() /
             ("nightwake_soundgen_test_" + std::to_string(::getpid()))) {
    const std::string error = WriteAllClips(path);
    if (!error.empty()) throw std::runtime_error(error);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
}  // namespace

const std::filesystem::path& GeneratedFolder() {
  // Built on the first call and destroyed at program exit. If the generator fails, the constructor
  // throws and the next call tries again.
  static const TemporaryFolder folder;
  return folder.path;
}

}  // namespace nightwake::soundgen::testing
