// The save-game store: one save and one load of a slot's records once the key is known (what a
// save point in the middle of play costs), and the one key derivation of a run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/persist/SaveStore.h"

namespace {

std::filesystem::path MakeFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nightwake-bench-XXXXXX").string();
  return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

// A slot's game record and player record together: the most a save point writes to one key.
nw::SaveRecord SlotRecord() {
  nw::SaveRecord r;
  r.Set("_Date", "5.3.2024");
  r.Set("_Time", "01:05");
  r.Set("_Scene", "Level_1");
  r.Set("_Stage", 7);
  r.Set("_PlayerPosition", nw::Vec3(3.25f, 1.0f, -12.5f));
  r.Set("_BodyRotation", nw::Vec3(0.0f, 271.5f, 0.0f));
  r.Set("_HeadRotation", nw::Vec3(14.0f, 271.5f, 0.0f));
  r.Set("HP", 3);
  r.Set("Ammunition", 0);
  return r;
}

struct BenchStore {
  BenchStore() : folder(MakeFolder()), store(folder) {
    store.Save("Savegame_1/SaveGame", SlotRecord());  // derives the key before timing starts
  }
  ~BenchStore() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  nw::SaveStore store;
};

void BM_SaveAfterKeyDerived(benchmark::State& state) {
  BenchStore b;
  const nw::SaveRecord record = SlotRecord();
  for (auto _ : state) benchmark::DoNotOptimize(b.store.Save("Savegame_1/SaveGame", record));
}
BENCHMARK(BM_SaveAfterKeyDerived)->Unit(benchmark::kMicrosecond);

void BM_LoadAfterKeyDerived(benchmark::State& state) {
  BenchStore b;
  for (auto _ : state) {
    nw::SaveRecord record;
    benchmark::DoNotOptimize(b.store.Load("Savegame_1/SaveGame", record));
  }
}
BENCHMARK(BM_LoadAfterKeyDerived)->Unit(benchmark::kMicrosecond);

// The start-up cost paid once per run, at the first save or load.
void BM_KeyDerivationInteractive(benchmark::State& state) {
  nw::StoreSalt salt{};
  nw::SaveKeyMaterial key;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        nw::DeriveSaveKey("bench-password", salt, nw::KeyDerivationCost::Interactive, key));
}
BENCHMARK(BM_KeyDerivationInteractive)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
