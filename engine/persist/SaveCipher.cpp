#include "engine/persist/SaveCipher.h"

#include <algorithm>
#include <cstring>

namespace nw {
namespace {

constexpr uint8_t kMagic[4] = {'N', 'W', 'S', 'V'};
constexpr size_t kSaltAt = 8;
constexpr size_t kNonceAt = kSaltAt + crypto_pwhash_SALTBYTES;

// What is authenticated besides the record: the header, and (format 2) the key the file belongs to.
std::vector<uint8_t> AssociatedData(std::span<const uint8_t> file, uint8_t version, std::string_view boundKey) {
  const size_t bound = version == kUnboundSaveFormatVersion ? 0 : boundKey.size();
  std::vector<uint8_t> ad(kSaveHeaderSize + bound);
  std::memcpy(ad.data(), file.data(), kSaveHeaderSize);
  if (bound) std::memcpy(ad.data() + kSaveHeaderSize, boundKey.data(), bound);
  return ad;
}

}  // namespace

SaveKeyMaterial::SaveKeyMaterial() : bytes_(static_cast<uint8_t*>(sodium_malloc(kSize))) {}
SaveKeyMaterial::~SaveKeyMaterial() {
  if (bytes_) sodium_free(bytes_);
}

bool DeriveSaveKey(std::string_view password, const StoreSalt& salt, KeyDerivationCost cost, SaveKeyMaterial& key) {
  if (!key.valid()) return false;
  const bool cheap = cost == KeyDerivationCost::Minimal;
  const unsigned long long ops = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  return crypto_pwhash(key.data(), SaveKeyMaterial::kSize, password.data(), password.size(), salt.data(), ops, mem,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

std::vector<uint8_t> SealSave(std::span<const uint8_t> plain, const SaveFileHeader& header, const SaveKeyMaterial& key,
                              std::string_view boundKey) {
  std::vector<uint8_t> file(kSaveSealOverhead + plain.size());
  std::copy(std::begin(kMagic), std::end(kMagic), file.begin());
  file[4] = kSaveFormatVersion;
  file[5] = static_cast<uint8_t>(header.cost);
  file[6] = file[7] = 0;
  std::copy(header.salt.begin(), header.salt.end(), file.begin() + kSaltAt);
  // A random 24-byte nonce per save: with XChaCha20 random nonces never realistically repeat.
  randombytes_buf(file.data() + kNonceAt, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  unsigned long long sealedSize = 0;
  const std::vector<uint8_t> ad = AssociatedData(file, kSaveFormatVersion, boundKey);
  crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + kSaveHeaderSize, &sealedSize, plain.data(), plain.size(),
                                             ad.data(), ad.size(), nullptr, file.data() + kNonceAt, key.data());
  file.resize(kSaveHeaderSize + sealedSize);
  return file;
}

std::optional<std::string> PeekSaveHeader(std::span<const uint8_t> file, SaveFileHeader& header) {
  if (file.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
    return "not a save file";
  if (file.size() < kSaveSealOverhead) return "the file is truncated";
  header.version = file[4];
  if (header.version != kSaveFormatVersion && header.version != kUnboundSaveFormatVersion)
    return "saved in format " + std::to_string(header.version) + ", this build reads format " +
           std::to_string(kSaveFormatVersion);
  if (file[5] != static_cast<uint8_t>(KeyDerivationCost::Interactive) &&
      file[5] != static_cast<uint8_t>(KeyDerivationCost::Minimal))
    return "the file names an unknown key derivation";
  header.cost = static_cast<KeyDerivationCost>(file[5]);
  std::copy(file.begin() + kSaltAt, file.begin() + kNonceAt, header.salt.begin());
  return std::nullopt;
}

bool OpenSave(std::span<const uint8_t> file, const SaveKeyMaterial& key, std::string_view boundKey,
              std::vector<uint8_t>& plain) {
  const size_t sealed = file.size() - kSaveHeaderSize;
  plain.resize(sealed - crypto_aead_xchacha20poly1305_ietf_ABYTES);
  unsigned long long plainSize = 0;
  const std::vector<uint8_t> ad = AssociatedData(file, file[4], boundKey);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainSize, nullptr, file.data() + kSaveHeaderSize,
                                                 sealed, ad.data(), ad.size(), file.data() + kNonceAt,
                                                 key.data()) != 0) {
    plain.clear();
    return false;
  }
  plain.resize(plainSize);
  return true;
}

}  // namespace nw
