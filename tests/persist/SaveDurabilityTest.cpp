#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "engine/persist/StoreSalt.h"
#include "tests/persist/PersistFixture.h"

namespace nw::test {
namespace {

using SaveDurabilityTest = PersistTest;

// A game record big enough that a write takes a while, with `mark` in every field.
SaveRecord BigRecord(int mark) {
  SaveRecord r = GameRecord("Level_1", mark);
  for (int i = 0; i < 200; ++i) r.Set("_Filler" + std::to_string(i), std::string(1000, char('a' + mark % 26)));
  return r;
}

std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path());
  return out;
}

TEST_F(SaveDurabilityTest, ASaveKilledBeforeTheRenameLeavesTheOldSaveLoadable) {
  ASSERT_TRUE(MakeStore()->Save("Savegame_1/SaveGame", GameRecord("Level_1", 3)));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies with the new save fully written and flushed, but not yet renamed.
    auto store = MakeStore("test-password", [](WriteStage stage) {
      if (stage == WriteStage::Rename) _exit(0);
      return 0;
    });
    store->Save("Savegame_1/SaveGame", GameRecord("Level_2", 9));
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write never reached the rename";
  ASSERT_EQ(Leftovers(data_ / "Savegame_1").size(), 1u);  // what the killed write left behind

  auto store = MakeStore();
  SaveRecord r;
  ASSERT_TRUE(store->Load("Savegame_1/SaveGame", r));
  EXPECT_EQ(r, GameRecord("Level_1", 3));
  // The next good save clears the debris away.
  ASSERT_TRUE(store->Save("Savegame_1/SaveGame", GameRecord("Level_2", 4)));
  EXPECT_TRUE(Leftovers(data_ / "Savegame_1").empty());
}

TEST_F(SaveDurabilityTest, AFailedWriteReportsFailureAndKeepsTheOldSave) {
  struct Case {
    WriteStage stage;
    int error;
    bool replaced;  // the new content was already in place when the stage failed
  };
  const Case cases[] = {{WriteStage::Write, ENOSPC, false},
                        {WriteStage::Write, EIO, false},
                        {WriteStage::Sync, ENOSPC, false},
                        {WriteStage::Rename, EXDEV, false},
                        {WriteStage::SyncFolder, EIO, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(MakeStore()->Save("Settings", SettingsRecord(1, 1, 1)));
    log_.Clear();
    auto store = MakeStore("test-password", [&](WriteStage stage) { return stage == c.stage ? c.error : 0; });
    EXPECT_FALSE(store->Save("Settings", SettingsRecord(4, 4, 4))) << int(c.stage);
    ASSERT_EQ(log_.entries().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("cannot save \"Settings\""), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find(std::strerror(c.error)), std::string::npos) << log_.lines()[0];
    SaveRecord r;
    ASSERT_TRUE(MakeStore()->Load("Settings", r));
    EXPECT_EQ(r, c.replaced ? SettingsRecord(4, 4, 4) : SettingsRecord(1, 1, 1)) << int(c.stage);
    EXPECT_TRUE(Leftovers(data_).empty()) << int(c.stage);
  }
}

// A real kill at a random moment of a stream of saves: what is on disk is always one whole save.
TEST_F(SaveDurabilityTest, KillingTheGameDuringSavesNeverLeavesABrokenSave) {
  ASSERT_TRUE(MakeStore()->Save("Savegame_1/SaveGame", BigRecord(0)));
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = MakeStore();
      for (int mark = 1;; ++mark) store->Save("Savegame_1/SaveGame", BigRecord(mark));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * round));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SaveRecord r;
    ASSERT_TRUE(MakeStore()->Load("Savegame_1/SaveGame", r)) << "round " << round;
    EXPECT_EQ(r, BigRecord(r.GetInt("_Stage", -1))) << "round " << round;
  }
}

TEST_F(SaveDurabilityTest, LosingOrDamagingTheSaltKeepsEverySaveReadable) {
  ASSERT_TRUE(MakeStore()->Save("Savegame_1/Player", PlayerRecord(1)));
  const std::filesystem::path salt = data_ / kStoreSaltFileName;
  const std::vector<std::vector<uint8_t>> damage = {
      {},                                                              // lost
      [&] { auto b = ReadBytes(salt); b[10] ^= 0x20; return b; }(),    // a flipped bit
      [&] { auto b = ReadBytes(salt); b.resize(7); return b; }(),      // cut short
      std::vector<uint8_t>(1 << 16, 0x5a),                             // overwritten with junk
  };
  for (size_t i = 0; i < damage.size(); ++i) {
    if (damage[i].empty()) std::filesystem::remove(salt);
    else WriteBytes(salt, damage[i]);
    log_.Clear();
    auto store = MakeStore();
    SaveRecord r;
    ASSERT_TRUE(store->Load("Savegame_1/Player", r)) << "case " << i;
    EXPECT_EQ(r.GetInt("HP", 0), 1);
    // New saves go out under a new, intact salt, and read back in the next run.
    ASSERT_TRUE(store->Save("Savegame_2/Player", PlayerRecord(int(i) + 2))) << "case " << i;
    EXPECT_EQ(log_.Count("SaveStore: the store salt " + salt.string() + " is damaged; starting a new one"),
              damage[i].empty() ? 0 : 1);
    SaveRecord back;
    ASSERT_TRUE(MakeStore()->Load("Savegame_2/Player", back));
    EXPECT_EQ(back.GetInt("HP", 0), int(i) + 2);
    ASSERT_TRUE(MakeStore()->Load("Savegame_1/Player", back));
  }
}

TEST_F(SaveDurabilityTest, AnUnreadableSaltRefusesToSaveInsteadOfReplacingIt) {
  ASSERT_TRUE(MakeStore()->Save("Settings", SettingsRecord(0, 0, 0)));
  const std::filesystem::path salt = data_ / kStoreSaltFileName;
  std::filesystem::remove(salt);
  std::filesystem::create_directory(salt);  // something the store cannot read as a file
  auto store = MakeStore();
  EXPECT_FALSE(store->Save("Settings", SettingsRecord(4, 4, 4)));
  EXPECT_TRUE(
      log_.Contains("SaveStore: cannot save \"Settings\": cannot read the store salt: it is a folder, not a file"))
      << ::testing::PrintToString(log_.lines());
  EXPECT_TRUE(std::filesystem::is_directory(salt));
  SaveRecord r;
  ASSERT_TRUE(store->Load("Settings", r));  // loading needs only the copy in the save
  EXPECT_EQ(r, SettingsRecord(0, 0, 0));
}

// The game's slot: two records that must always be of the same save.
std::vector<std::pair<std::string, SaveRecord>> Slot(int mark) {
  SaveRecord player = PlayerRecord(mark);
  for (int i = 0; i < 50; ++i) player.Set("_Filler" + std::to_string(i), std::string(1000, 'p'));
  return {{"Player", player}, {"SaveGame", BigRecord(mark)}};
}

// Hundreds of kills at random moments of a stream of slot saves: the slot is always one whole
// save, its two records of the same one, and no staging folder is mistaken for it.
TEST_F(SaveDurabilityTest, KillsDuringSlotSavesNeverLeaveTheTwoRecordsOfDifferentSaves) {
  ASSERT_TRUE(MakeStore()->SaveTogether("Savegame_1", Slot(0)));
  std::srand(20261224);
  const int rounds = 300;
  int mixed = 0, unreadable = 0, changed = 0, last = 0;
  for (int round = 0; round < rounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = MakeStore();
      for (int mark = 1;; ++mark) {
        store->SaveTogether("Savegame_1", Slot(round * 100000 + mark));
        if (mark == 1 && write(ready[1], "x", 1) != 1) _exit(1);  // saving in earnest from here on
      }
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = MakeStore();
    SaveRecord game, player;
    if (!store->Load("Savegame_1/SaveGame", game) || !store->Load("Savegame_1/Player", player)) {
      ++unreadable;
      continue;
    }
    const int mark = game.GetInt("_Stage", -1);
    mixed += player.GetInt("HP", -2) != mark || game != BigRecord(mark);
    changed += mark != last;
    last = mark;
  }
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(changed, rounds) << "every round's first save landed before its kill";
  std::cout << "[ kill loop ] " << rounds << " kills, " << changed << " with a newer save, " << mixed
            << " mixed slots, " << unreadable << " unreadable\n";
}

TEST_F(SaveDurabilityTest, AFailedSlotSaveKeepsTheOldSlotWholeAndItsOtherFiles) {
  ASSERT_TRUE(MakeStore()->SaveTogether("Savegame_1", Slot(1)));
  ASSERT_TRUE(MakeStore()->Save("Savegame_1/Doors", SettingsRecord(1, 1, 1)));
  for (WriteStage failing : {WriteStage::Write, WriteStage::Sync, WriteStage::Rename, WriteStage::Swap}) {
    int calls = 0;
    // The second record's write fails (or the swap at the end).
    auto store = MakeStore("test-password", [&](WriteStage s) {
      if (s == WriteStage::Write) ++calls;
      return s == failing && (failing == WriteStage::Swap || calls == 2) ? ENOSPC : 0;
    });
    EXPECT_FALSE(store->SaveTogether("Savegame_1", Slot(2))) << int(failing);
    SaveRecord game, player, doors;
    ASSERT_TRUE(store->Load("Savegame_1/SaveGame", game));
    ASSERT_TRUE(store->Load("Savegame_1/Player", player));
    EXPECT_EQ(game.GetInt("_Stage", 0), 1);
    EXPECT_EQ(player.GetInt("HP", 0), 1);
    for (auto& e : std::filesystem::directory_iterator(data_))
      EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos) << e.path();
  }
  ASSERT_TRUE(MakeStore()->SaveTogether("Savegame_1", Slot(3)));
  SaveRecord doors;
  ASSERT_TRUE(MakeStore()->Load("Savegame_1/Doors", doors)) << "the slot's other records come along";
  EXPECT_EQ(doors, SettingsRecord(1, 1, 1));
}

}  // namespace
}  // namespace nw::test
