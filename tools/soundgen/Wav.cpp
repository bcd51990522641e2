/*
 * Builds the whole file in one byte vector. Both size fields follow from the channel and frame
 * counts, so the header can go first without being patched later. Integers are split by shifts,
 * which keeps the output independent of the host's byte order.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>

namespace nightwake::soundgen {

namespace {
void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  // Lowest byte first: 44100 at size 4 becomes 44 AC 00 00 in hex.
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<Samples>& channels, int rate) {
  const std::uint32_t channelCount = static_cast<std::uint32_t>(channels.size());
  // The first channel sets the length, so the others must be at least as long. With no channels
  // the result is a bare header.
  const std::size_t frames = channels.empty() ? 0 : channels.front().size();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channelCount * 2);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);
  PutLittleEndian(bytes, 1, 2);  // integer PCM
  PutLittleEndian(bytes, channelCount, 2);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(rate) * channelCount * 2, 4);
  PutLittleEndian(bytes, channelCount * 2, 2);
  PutLittleEndian(bytes, 16, 2);
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataBytes, 4);
  for (std::size_t i = 0; i < frames; ++i) {
    for (const Samples& channel : channels) {
      const double clamped = std::clamp(static_cast<double>(channel[i]), -1.0, 1.0);
      const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
      // Going through the unsigned type keeps the two's complement bits, so -1 is stored as FF FF.
      PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }
  }
  return bytes;
}

}  // namespace nightwake::soundgen
