#include "engine/persist/SaveStore.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/SaveKey.h"
#include "engine/persist/StoreSalt.h"

namespace nw {
namespace {

// Keys come from the game, but a refused one may hold anything: print it so that it cannot
// break the log into lines.
std::string Quoted(std::string_view key) {
  std::string out = "\"";
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool LoadFailed(std::string_view key, const std::string& reason) {
  Log::Warning("SaveStore: cannot load " + Quoted(key) + ": " + reason);
  return false;
}

bool SaveFailed(std::string_view key, const std::string& reason) {
  Log::Error("SaveStore: cannot save " + Quoted(key) + ": " + reason);
  return false;
}

// Each foreign salt costs a full key derivation; a folder of odd files must not stall the game.
constexpr size_t kMaxDerivedKeys = 4;

}  // namespace

std::string SaveStoreOptions::DefaultSavePassword() { return NIGHTWAKE_SAVE_PASSWORD; }

SaveStore::SaveStore(std::filesystem::path dataDir, SaveStoreOptions options)
    : dataDir_(std::move(dataDir)), options_(std::move(options)) {
  sodiumReady_ = sodium_init() >= 0;
  if (!sodiumReady_) Log::Error("SaveStore: the crypto library failed to start; saving is off");
}

SaveStore::~SaveStore() { sodium_memzero(options_.password.data(), options_.password.size()); }

SaveStore* SaveStore::Of(Engine& engine) { return engine.Get<SaveStore>(); }

std::filesystem::path SaveStore::PathOf(std::string_view key) const {
  return SaveKeyPath(dataDir_, key).value_or(std::filesystem::path());
}

void SaveStore::SetKeyDerivationCost(KeyDerivationCost cost) { options_.cost = cost; }

std::optional<std::filesystem::path> SaveStore::ResolveKey(std::string_view key, const char* action) const {
  if (auto problem = SaveKeyProblem(key)) {
    Log::Error(std::string("SaveStore: refused to ") + action + " " + Quoted(key) + ": " + *problem);
    return std::nullopt;
  }
  // A folder of the key that is a link would lead out of the data folder.
  std::filesystem::path at = dataDir_;
  for (size_t start = 0, slash; (slash = key.find('/', start)) != std::string_view::npos; start = slash + 1) {
    at /= std::string(key.substr(start, slash - start));
    std::error_code ec;
    if (std::filesystem::is_symlink(at, ec)) {
      Log::Error(std::string("SaveStore: refused to ") + action + " " + Quoted(key) + ": the folder " +
                 Quoted(std::string(key.substr(0, slash))) + " is a symbolic link");
      return std::nullopt;
    }
  }
  return SaveKeyPath(dataDir_, key);
}

void SaveStore::KeepDamaged(std::string_view key, const std::filesystem::path& path) {
  auto it = std::find(unreadable_.begin(), unreadable_.end(), key);
  if (it == unreadable_.end()) return;
  unreadable_.erase(it);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::filesystem::path aside = path;
  aside += ".damaged";
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n) {
    aside = path;
    aside += ".damaged-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec)
    Log::Warning("SaveStore: cannot keep the unreadable " + path.filename().string() + " aside (" + ec.message() +
                 "); it is replaced");
  else
    Log::Warning("SaveStore: kept the unreadable " + path.filename().string() + " as " + aside.filename().string());
}

bool SaveStore::Exists(std::string_view key) const {
  auto path = ResolveKey(key, "look up");
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

const SaveKeyMaterial* SaveStore::KeyFor(const StoreSalt& salt, KeyDerivationCost cost, std::string* reason) {
  for (const DerivedKey& k : keys_)
    if (k.salt == salt && k.cost == cost) return k.key.get();
  if (keys_.size() >= kMaxDerivedKeys) {
    *reason = "the file comes from another store (too many store salts this run)";
    return nullptr;
  }
  auto key = std::make_unique<SaveKeyMaterial>();
  if (!DeriveSaveKey(options_.password, salt, cost, *key)) {
    *reason = "the key derivation failed (out of memory?)";
    return nullptr;
  }
  keys_.push_back({salt, cost, std::move(key)});
  return keys_.back().key.get();
}

bool SaveStore::EnsureStoreSalt(std::string* reason) {
  if (storeSalt_) return true;
  const std::filesystem::path file = dataDir_ / kStoreSaltFileName;
  StoreSalt salt;
  std::string error;
  switch (ReadStoreSalt(file, salt, &error)) {
    case SaltReadResult::Ok:
      storeSalt_ = salt;
      return true;
    case SaltReadResult::Failed:
      // Unreadable is not the same as lost: replacing it now could orphan it for good.
      *reason = "cannot read the store salt: " + error;
      return false;
    case SaltReadResult::Damaged:
      // Existing saves carry their own copy of the salt, so they stay readable.
      Log::Warning("SaveStore: the store salt " + file.string() + " is damaged; starting a new one");
      break;
    case SaltReadResult::Missing: break;
  }
  randombytes_buf(salt.data(), salt.size());
  if (!WriteStoreSalt(file, salt, &error)) {
    *reason = "cannot keep the store salt: " + error;
    return false;
  }
  storeSalt_ = salt;
  return true;
}

bool SaveStore::Load(std::string_view key, SaveRecord& record) {
  auto path = ResolveKey(key, "load");
  if (!path) return false;
  if (!sodiumReady_) return LoadFailed(key, "the crypto library is not running");
  std::vector<uint8_t> file;
  std::string error;
  switch (ReadWholeFile(*path, kMaxFileSize, file, &error)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: return LoadFailed(key, "nothing is saved under this key");
    case ReadResult::TooLarge: return LoadFailed(key, "the file is too large to be a save");
    case ReadResult::Failed: return LoadFailed(key, error);
  }
  // From here on the file is there but cannot be used: a save over it keeps it aside.
  const auto unusable = [&](const std::string& reason) {
    if (std::find(unreadable_.begin(), unreadable_.end(), key) == unreadable_.end()) unreadable_.emplace_back(key);
    return LoadFailed(key, reason);
  };
  SaveFileHeader header;
  if (auto problem = PeekSaveHeader(file, header)) return unusable(*problem);
  std::string reason;
  const SaveKeyMaterial* secret = KeyFor(header.salt, header.cost, &reason);
  if (!secret) return LoadFailed(key, reason);
  std::vector<uint8_t> plain;
  if (!OpenSave(file, *secret, key, plain))
    return unusable("wrong password, or the file was damaged, altered or copied from another key");
  SaveRecord decoded;
  if (!SaveRecord::Decode(plain, decoded, &reason)) return unusable("the record is damaged: " + reason);
  record = std::move(decoded);
  return true;
}

std::optional<std::vector<uint8_t>> SaveStore::Seal(std::string_view key, const SaveRecord& record,
                                                    std::string* reason) {
  if (!sodiumReady_) {
    *reason = "the crypto library is not running";
    return std::nullopt;
  }
  std::vector<uint8_t> plain = record.Encode();
  if (plain.size() > kMaxFileSize - kSaveSealOverhead) {
    *reason = "the record is too large";
    return std::nullopt;
  }
  if (!EnsureFolder(dataDir_, reason) || !EnsureStoreSalt(reason)) return std::nullopt;
  const SaveKeyMaterial* secret = KeyFor(*storeSalt_, options_.cost, reason);
  if (!secret) return std::nullopt;
  SaveFileHeader header;
  header.cost = options_.cost;
  header.salt = *storeSalt_;
  std::vector<uint8_t> sealed = SealSave(plain, header, *secret, key);
  sodium_memzero(plain.data(), plain.size());
  return sealed;
}

bool SaveStore::Save(std::string_view key, const SaveRecord& record) {
  auto path = ResolveKey(key, "save");
  if (!path) return false;
  std::string reason;
  const auto sealed = Seal(key, record, &reason);
  if (!sealed) return SaveFailed(key, reason);
  if (!EnsureFolder(path->parent_path(), &reason)) return SaveFailed(key, reason);
  KeepDamaged(key, *path);
  if (!WriteFileAtomically(*path, *sealed, &reason, options_.writeFault)) return SaveFailed(key, reason);
  RemoveStaleTemporaries(*path);
  return true;
}

bool SaveStore::SaveTogether(std::string_view folder,
                             const std::vector<std::pair<std::string, SaveRecord>>& records) {
  const std::string folderKey(folder);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const auto& [name, record] : records) {
    const std::string key = folderKey + "/" + name;
    if (!ResolveKey(key, "save")) return false;
    std::string reason;
    auto sealed = Seal(key, record, &reason);
    if (!sealed) return SaveFailed(key, reason);
    files.emplace_back(name + std::string(kSaveFileExtension), std::move(*sealed));
  }
  const std::filesystem::path dir = dataDir_ / folderKey;
  std::string reason;
  if (!EnsureFolder(dir.parent_path(), &reason)) return SaveFailed(folder, reason);
  RemoveStaleStagingFolders(dir);
  std::filesystem::path staged;
  if (!MakeStagingFolder(dir, staged, &reason)) return SaveFailed(folder, reason);
  // The folder's other files (and unreadable ones, kept aside) come along unchanged.
  for (const auto& [name, record] : records)
    KeepDamaged(folderKey + "/" + name, dir / (name + std::string(kSaveFileExtension)));
  const auto abandon = [&](const std::string& why) {
    std::error_code ignored;
    std::filesystem::remove_all(staged, ignored);
    return SaveFailed(folder, why);
  };
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool ours = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
    if (ours || name.starts_with(".") || !it->is_regular_file()) continue;
    std::error_code copyError;
    std::filesystem::create_hard_link(it->path(), staged / name, copyError);
    if (copyError) {
      copyError.clear();
      std::filesystem::copy_file(it->path(), staged / name, copyError);
    }
    if (copyError) return abandon("cannot keep " + name + " of the slot: " + copyError.message());
  }
  for (const auto& [name, bytes] : files)
    if (!WriteFileAtomically(staged / name, bytes, &reason, options_.writeFault)) return abandon(reason);
  if (!SyncFolder(staged, &reason) || !SwapFolderIn(staged, dir, &reason, options_.writeFault))
    return SaveFailed(folder, reason);
  return true;
}

bool SaveStore::Delete(std::string_view key) {
  auto path = ResolveKey(key, "delete");
  if (!path) return false;
  std::string error;
  if (!RemoveFileDurably(*path, &error)) {
    Log::Error("SaveStore: cannot delete " + Quoted(key) + ": " + error);
    return false;
  }
  return true;
}

}  // namespace nw
