#pragma once
// The save-game store: records kept under string keys ("Settings", "Savegame_1/SaveGame") as
// encrypted files in the data folder. Every call reports success or failure and writes one log
// line when something goes wrong; a good save is never replaced by a bad one, and a damaged or
// foreign file is refused and left where it is.
//
//   SaveStore* store = SaveStore::Of(engine);
//   SaveRecord r;
//   r.Set("_Difficulty", difficulty);
//   store->Save("Settings", r);
//   if (store->Load("Settings", r)) difficulty = r.GetInt("_Difficulty", 2);
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/SaveCipher.h"
#include "engine/persist/SaveRecord.h"

namespace nw {

class Engine;

struct SaveStoreOptions {
  std::string password = DefaultSavePassword();  // the build's password unless a test sets one
  KeyDerivationCost cost = KeyDerivationCost::Interactive;
  WriteFaultHook writeFault;  // tests only: fails or interrupts the stages of a write

  static std::string DefaultSavePassword();
};

class SaveStore : public Subsystem {
 public:
  explicit SaveStore(std::filesystem::path dataDir, SaveStoreOptions options = {});
  ~SaveStore() override;

  // The store of a running game (installed by CreateEngine), or null.
  static SaveStore* Of(Engine& engine);

  bool Exists(std::string_view key) const;
  // False when the key is missing or its file cannot be read back; `record` is then left as it was.
  bool Load(std::string_view key, SaveRecord& record);
  // False when the record could not be written; the previous save under `key` is then unchanged.
  // A file under `key` that this store could not read is kept beside it (".damaged"), not lost.
  bool Save(std::string_view key, const SaveRecord& record);
  // Writes records that belong together ("Savegame_1" with "SaveGame" and "Player") so that the
  // folder holds all of them new or all of them old, whatever happens: they are staged in a new
  // folder that then takes the old one's place in one step. Other files of the folder stay.
  bool SaveTogether(std::string_view folder, const std::vector<std::pair<std::string, SaveRecord>>& records);
  // True when nothing is stored under `key` afterwards (also when nothing was).
  bool Delete(std::string_view key);

  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::string dataPath() const { return dataDir_.string(); }
  // Where `key` is stored; empty when the key is refused.
  std::filesystem::path PathOf(std::string_view key) const;

  // Changes the key-derivation work for keys derived from now on (tests use Minimal).
  void SetKeyDerivationCost(KeyDerivationCost cost);

  // How many keys this store has derived so far: one per run, plus one per foreign salt met.
  size_t keyDerivations() const { return keys_.size(); }

  static constexpr size_t kMaxFileSize = 16u << 20;

 private:
  struct DerivedKey {
    StoreSalt salt;
    KeyDerivationCost cost;
    std::unique_ptr<SaveKeyMaterial> key;
  };

  std::optional<std::filesystem::path> ResolveKey(std::string_view key, const char* action) const;
  // Sealed bytes of `record` for `key`, or nothing with `reason`.
  std::optional<std::vector<uint8_t>> Seal(std::string_view key, const SaveRecord& record, std::string* reason);
  void KeepDamaged(std::string_view key, const std::filesystem::path& path);
  const SaveKeyMaterial* KeyFor(const StoreSalt& salt, KeyDerivationCost cost, std::string* reason);
  bool EnsureStoreSalt(std::string* reason);

  std::filesystem::path dataDir_;
  SaveStoreOptions options_;
  bool sodiumReady_ = false;
  std::optional<StoreSalt> storeSalt_;
  std::vector<DerivedKey> keys_;
  std::vector<std::string> unreadable_;  // keys whose file failed to load this run, kept on the next save
};

}  // namespace nw
