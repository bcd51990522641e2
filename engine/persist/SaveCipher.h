#pragma once
// The sealed form of a save file: a short plain header (magic, format version, key-derivation
// setting, the store salt the key came from, a fresh nonce), then the record encrypted and
// authenticated with XChaCha20-Poly1305. The header is authenticated too, so no byte of the
// file can change without the file being refused. From format 2 on, the key the record is kept
// under ("Savegame_1/Player") is authenticated with it: a record copied to another file name or
// slot is refused. Format 1 files (before that) are still read, unbound, and are written anew in
// format 2 at their next save.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sodium.h>

namespace nw {

// How much work turning the password into a key costs. Interactive keeps a derivation well
// under a second on a phone; Minimal is for tests, which create many stores.
enum class KeyDerivationCost : uint8_t { Interactive = 1, Minimal = 2 };

using StoreSalt = std::array<uint8_t, crypto_pwhash_SALTBYTES>;

// The key lives in memory that libsodium locks and wipes.
class SaveKeyMaterial {
 public:
  SaveKeyMaterial();
  ~SaveKeyMaterial();
  SaveKeyMaterial(const SaveKeyMaterial&) = delete;
  SaveKeyMaterial& operator=(const SaveKeyMaterial&) = delete;
  bool valid() const { return bytes_ != nullptr; }
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  static constexpr size_t kSize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

 private:
  uint8_t* bytes_;
};

bool DeriveSaveKey(std::string_view password, const StoreSalt& salt, KeyDerivationCost cost, SaveKeyMaterial& key);

struct SaveFileHeader {
  uint8_t version = 0;
  KeyDerivationCost cost = KeyDerivationCost::Interactive;
  StoreSalt salt{};
};

constexpr uint8_t kSaveFormatVersion = 2;
constexpr uint8_t kUnboundSaveFormatVersion = 1;
constexpr size_t kSaveHeaderSize = 4 + 1 + 1 + 2 + crypto_pwhash_SALTBYTES + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kSaveSealOverhead = kSaveHeaderSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;

std::vector<uint8_t> SealSave(std::span<const uint8_t> plain, const SaveFileHeader& header, const SaveKeyMaterial& key,
                              std::string_view boundKey);

// Reads the plain header; a reason when the bytes are not a save this build can open.
std::optional<std::string> PeekSaveHeader(std::span<const uint8_t> file, SaveFileHeader& header);

// Checks and decrypts a file whose header PeekSaveHeader accepted, kept under `boundKey`.
bool OpenSave(std::span<const uint8_t> file, const SaveKeyMaterial& key, std::string_view boundKey,
              std::vector<uint8_t>& plain);

}  // namespace nw
