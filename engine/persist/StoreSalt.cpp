/*
 * Stores a salt as a fixed-size file of magic, salt and checksum, and reads it back. Writing
 * builds the whole image in memory before one atomic write; reading checks size, magic and
 * checksum, in that order. Both sides hash magic and salt together, so a change of layout must be
 * made in both.
 */
#include "engine/persist/StoreSalt.h"

#include <algorithm>
#include <array>

#include "engine/persist/AtomicFile.h"

namespace nw {
namespace {

constexpr std::array<uint8_t, 8> kMagic = {'N', 'W', 'S', 'A', 'L', 'T', 0, 1};
constexpr size_t kChecksumSize = 16;
constexpr size_t kFileSize = kMagic.size() + crypto_pwhash_SALTBYTES + kChecksumSize;

// A checksum tells a damaged salt from a good one; a damaged salt would quietly derive a key
// that opens nothing.
std::array<uint8_t, kChecksumSize> Checksum(const uint8_t* bytes, size_t size) {
  std::array<uint8_t, kChecksumSize> sum{};
  crypto_generichash(sum.data(), sum.size(), bytes, size, nullptr, 0);
  return sum;
}

}  // namespace

SaltReadResult ReadStoreSalt(const std::filesystem::path& file, StoreSalt& salt, std::string* error) {
  std::vector<uint8_t> bytes;
  switch (ReadWholeFile(file, kFileSize, bytes, error)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: return SaltReadResult::Missing;
    case ReadResult::TooLarge: return SaltReadResult::Damaged;
    case ReadResult::Failed: return SaltReadResult::Failed;
  }
  // The size test comes first: comparing the magic and the offsets below rely on all 40 bytes (8 +
  // 16 + 16) being there.
  if (bytes.size() != kFileSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    return SaltReadResult::Damaged;
  const size_t body = kMagic.size() + salt.size();
  auto sum = Checksum(bytes.data(), body);
  if (!std::equal(sum.begin(), sum.end(), bytes.begin() + body)) return SaltReadResult::Damaged;
  // Copied only after every check has passed, so on any other result the caller's salt keeps its
  // old value.
  std::copy(bytes.begin() + kMagic.size(), bytes.begin() + body, salt.begin());
  return SaltReadResult::Ok;
}

bool WriteStoreSalt(const std::filesystem::path& file, const StoreSalt& salt, std::string* error) {
  std::vector<uint8_t> bytes(kMagic.begin(), kMagic.end());
  bytes.insert(bytes.end(), salt.begin(), salt.end());
  auto sum = Checksum(bytes.data(), bytes.size());
  bytes.insert(bytes.end(), sum.begin(), sum.end());
  return WriteFileAtomically(file, bytes, error);
}

}  // namespace nw
