/*
 * Gives persistence tests their folder, stores, raw file access and sample records. MakeStore
 * builds a new store on data_ at each call, so what one store saved can be read by another, like a
 * later run of the game. ReadBytes and WriteBytes go round the store, to inspect or damage what it
 * wrote. The destructor deletes the whole tree under root_.
 */
#pragma once
// A private data folder per test and stores on it that derive their key cheaply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/persist/SaveStore.h"

namespace nw::test {

class PersistTest : public ::testing::Test {
 protected:
  PersistTest() {
    // mkdtemp fills in the X's in place, so the template has to be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "nightwake-persist-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data())) root_ = d;
    // Only the name is set here; the folder itself appears with the first save.
    data_ = root_ / "data";
  }
  ~PersistTest() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Reads data_ when called, so a test may point it elsewhere first.
  std::unique_ptr<SaveStore> MakeStore(std::string password = "test-password", WriteFaultHook fault = {}) {
    SaveStoreOptions options;
    options.password = std::move(password);
    options.cost = KeyDerivationCost::Minimal;
    options.writeFault = std::move(fault);
    return std::make_unique<SaveStore>(data_, std::move(options));
  }

  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty vector, just like an empty file.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Every file under the test's folder, data folder or not.
  std::vector<std::filesystem::path> AllFiles() const {
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_regular_file()) files.push_back(e.path());
    return files;
  }

  std::filesystem::path root_;
  std::filesystem::path data_;
  LogCapture log_;
};

// Records shaped like the game's settings, game and player records.
inline SaveRecord SettingsRecord(int difficulty = 3, int graphics = 4, int world = 0) {
  SaveRecord r;
  r.Set("_Difficulty", difficulty);
  r.Set("_Graphics", graphics);
  r.Set("_World", world);
  return r;
}

inline SaveRecord GameRecord(std::string scene = "Level_2", int stage = 7) {
  SaveRecord r;
  r.Set("_Date", "5.3.2024");
  r.Set("_Time", "01:05");
  r.Set("_Scene", std::move(scene));
  r.Set("_Stage", stage);
  return r;
}

inline SaveRecord PlayerRecord(int hp = 2) {
  SaveRecord r;
  r.Set("_PlayerPosition", Vec3(1.5f, -0.25f, 1e6f));
  r.Set("_BodyRotation", Vec3(0.0f, 359.75f, 0.0f));
  r.Set("_HeadRotation", Vec3(12.5f, 90.0f, -0.0f));
  r.Set("HP", hp);
  r.Set("Ammunition", 0);
  return r;
}

}  // namespace nw::test
