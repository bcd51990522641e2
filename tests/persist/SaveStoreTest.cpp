/*
 * Tests the store through real files: saving, loading, deleting, and refusing what it should not
 * read or write. Stores in one test share the fixture's folder, so a second store stands for a
 * later run and has only the disk to go on. Many tests follow one pattern: save a good file,
 * change its bytes or its place directly, clear the log, then check the return value, the log line
 * and that the file was left alone. The log is part of the contract here, so clearing it just
 * before the step under test matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/persist/SaveStore.h"
#include "engine/persist/StoreSalt.h"
#include "engine/runtime/Runtime.h"
#include "tests/persist/PersistFixture.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

using SaveStoreTest = PersistTest;

// The first store is destroyed at the end of the inner block, so the loads cannot be answered from
// its memory.
TEST_F(SaveStoreTest, TheThreeGameRecordsComeBackFromAFreshStore) {
  {
    auto store = MakeStore();
    ASSERT_TRUE(store->Save("Settings", SettingsRecord()));
    ASSERT_TRUE(store->Save("Savegame_2/SaveGame", GameRecord()));
    ASSERT_TRUE(store->Save("Savegame_2/Player", PlayerRecord()));
  }
  auto store = MakeStore();  // a later run of the game
  SaveRecord settings, game, player;
  ASSERT_TRUE(store->Load("Settings", settings));
  ASSERT_TRUE(store->Load("Savegame_2/SaveGame", game));
  ASSERT_TRUE(store->Load("Savegame_2/Player", player));
  EXPECT_EQ(settings, SettingsRecord());
  EXPECT_EQ(game, GameRecord());
  EXPECT_EQ(player, PlayerRecord());
  EXPECT_TRUE(log_.entries().empty());
  // Nothing of the record can be read from the file without the key.
  const auto bytes = ReadBytes(data_ / "Savegame_2" / "SaveGame.nws");
  const std::string text(bytes.begin(), bytes.end());
  // Looks for a value, a field name and a date, so neither names nor contents may appear in plain
  // text.
  for (const char* plain : {"Level_2", "_Scene", "5.3.2024"}) EXPECT_EQ(text.find(plain), std::string::npos) << plain;
}

TEST_F(SaveStoreTest, SaveReplacesAndDeleteRemoves) {
  auto store = MakeStore();
  EXPECT_FALSE(store->Exists("Savegame_1/SaveGame"));
  ASSERT_TRUE(store->Save("Savegame_1/SaveGame", GameRecord("Level_1", 1)));
  ASSERT_TRUE(store->Save("Savegame_1/SaveGame", GameRecord("Level_2", 5)));
  EXPECT_TRUE(store->Exists("Savegame_1/SaveGame"));
  SaveRecord r;
  ASSERT_TRUE(store->Load("Savegame_1/SaveGame", r));
  EXPECT_EQ(r.GetString("_Scene", ""), "Level_2");
  EXPECT_EQ(r.GetInt("_Stage", 0), 5);

  EXPECT_TRUE(store->Delete("Savegame_1/SaveGame"));
  EXPECT_FALSE(store->Exists("Savegame_1/SaveGame"));
  EXPECT_TRUE(store->Delete("Savegame_1/Doors"));  // never written: nothing to do, no complaint
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_FALSE(store->Load("Savegame_1/SaveGame", r));
  // Still holds the fields from the load before the delete.
  EXPECT_EQ(r.GetString("_Scene", ""), "Level_2");  // a failed load leaves the record alone
}

TEST_F(SaveStoreTest, TheDataFolderIsMadeOnTheFirstSave) {
  // Must come before MakeStore, which hands the current data_ to the store. Three levels are
  // missing, so the save has to create the whole chain.
  data_ = root_ / "not" / "there" / "yet";
  auto store = MakeStore();
  SaveRecord r;
  EXPECT_FALSE(store->Load("Settings", r));
  EXPECT_FALSE(std::filesystem::exists(data_));  // looking does not create anything
  ASSERT_TRUE(store->Save("Settings", SettingsRecord()));
  EXPECT_TRUE(std::filesystem::is_directory(data_));
  EXPECT_EQ(store->dataPath(), data_.string());
}

TEST_F(SaveStoreTest, TheKeyIsDerivedOncePerRun) {
  auto store = MakeStore();
  EXPECT_EQ(store->keyDerivations(), 0u);  // nothing happens before the first save or load
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(store->Save("Savegame_1/Player", PlayerRecord(i)));
    SaveRecord r;
    ASSERT_TRUE(store->Load("Savegame_1/Player", r));
  }
  // Ten operations, one derivation: the key is kept after the first use.
  EXPECT_EQ(store->keyDerivations(), 1u);

  // A later run loads a file first and then saves another. The count stays at one because the salt
  // copied into the loaded file is the one the store saves under, so one key serves both.
  auto later = MakeStore();
  SaveRecord r;
  ASSERT_TRUE(later->Load("Savegame_1/Player", r));
  ASSERT_TRUE(later->Save("Settings", SettingsRecord()));
  EXPECT_EQ(later->keyDerivations(), 1u);
}

TEST_F(SaveStoreTest, AnotherPasswordCannotReadTheSave) {
  ASSERT_TRUE(MakeStore("first")->Save("Settings", SettingsRecord()));
  const auto before = ReadBytes(data_ / "Settings.nws");
  SaveRecord r;
  EXPECT_FALSE(MakeStore("second")->Load("Settings", r));
  ASSERT_EQ(log_.entries().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("\"Settings\""), std::string::npos);
  EXPECT_NE(log_.lines()[0].find("wrong password"), std::string::npos);
  // A wrong password looks the same as damage, so the refused file must stay byte for byte; the
  // right password still opens it below.
  EXPECT_EQ(ReadBytes(data_ / "Settings.nws"), before);
  EXPECT_TRUE(MakeStore("first")->Load("Settings", r));
}

// Provokes three different complaints from the store with the secret password: nothing saved yet,
// a refused key, and a file sealed under another password. The count check makes sure there are
// lines to search.
TEST_F(SaveStoreTest, ThePasswordIsNeverLogged) {
  const std::string password = "Very-Secret-Password-7";
  auto store = MakeStore(password);
  SaveRecord r;
  store->Load("Settings", r);
  store->Save("../Settings", r);
  ASSERT_TRUE(MakeStore("other")->Save("Settings", SettingsRecord()));
  store->Load("Settings", r);
  ASSERT_GE(log_.entries().size(), 3u);
  for (const std::string& line : log_.lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

TEST_F(SaveStoreTest, MissingForeignAndTruncatedFilesAreRefusedAndLeftInPlace) {
  auto store = MakeStore();
  ASSERT_TRUE(store->Save("Savegame_3/SaveGame", GameRecord()));
  const auto good = ReadBytes(data_ / "Savegame_3/SaveGame.nws");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The reasons show how far reading gets. Too short or foreign content is not recognised, and a
  // bare header has no room for the rest. One byte more or less still leaves a plausible file, so
  // only the authentication fails, which is reported as a possible wrong password. Byte 4 holds
  // the format number.
  const std::vector<Case> cases = {
      {"empty file", {}, "not a save file"},
      {"a text file", {'{', '"', 'H', 'P', '"', ':', '4', '}'}, "not a save file"},
      {"the header alone", {good.begin(), good.begin() + kSaveHeaderSize}, "truncated"},
      {"one byte short", {good.begin(), good.end() - 1}, "wrong password"},
      {"a byte too many", [&] { auto b = good; b.push_back(0); return b; }(), "wrong password"},
      {"a newer format", [&] { auto b = good; b[4] = 9; return b; }(), "format 9"},
  };
  for (const Case& c : cases) {
    WriteBytes(data_ / "Savegame_1/SaveGame.nws", c.bytes);
    log_.Clear();
    SaveRecord r;
    EXPECT_FALSE(store->Load("Savegame_1/SaveGame", r)) << c.what;
    // An ASSERT, since the next lines index the first log entry.
    ASSERT_EQ(log_.entries().size(), 1u) << c.what;
    EXPECT_NE(log_.lines()[0].find("\"Savegame_1/SaveGame\""), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find(c.reason), std::string::npos) << c.what << ": " << log_.lines()[0];
    EXPECT_EQ(ReadBytes(data_ / "Savegame_1/SaveGame.nws"), c.bytes) << c.what;
  }
  log_.Clear();
  SaveRecord r;
  EXPECT_FALSE(store->Load("Savegame_2/SaveGame", r));
  ASSERT_EQ(log_.entries().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("nothing is saved"), std::string::npos);
}

// Every byte of the file is covered: header, salt, nonce, ciphertext and tag.
TEST_F(SaveStoreTest, EverySingleByteCorruptionAndEveryCutIsRefused) {
  auto store = MakeStore();
  ASSERT_TRUE(store->Save("Settings", SettingsRecord()));
  const std::filesystem::path file = data_ / "Settings.nws";
  const auto good = ReadBytes(file);
  for (size_t at = 0; at < good.size(); ++at) {
    // The lowest bit, the highest bit and all bits. XOR with a nonzero value changes the byte
    // whatever it was, so no round tests an intact file by accident.
    for (uint8_t flip : {0x01, 0x80, 0xff}) {
      auto bad = good;
      bad[at] ^= flip;
      WriteBytes(file, bad);
      log_.Clear();
      SaveRecord r;
      ASSERT_FALSE(store->Load("Settings", r)) << "byte " << at << " ^ " << int(flip);
      EXPECT_EQ(log_.entries().size(), 1u);
      EXPECT_TRUE(r.fields().empty());
      EXPECT_EQ(ReadBytes(file), bad);
    }
  }
  // Runs from the empty file up to one byte short of the whole.
  for (size_t length = 0; length < good.size(); ++length) {
    WriteBytes(file, {good.begin(), good.begin() + length});
    SaveRecord r;
    ASSERT_FALSE(store->Load("Settings", r)) << "cut to " << length;
  }
  // The same store reads the restored file, so the refusals came from the bytes and not from a
  // state the store got stuck in.
  WriteBytes(file, good);
  SaveRecord r;
  EXPECT_TRUE(store->Load("Settings", r));
}

TEST_F(SaveStoreTest, KeysOutsideTheDataFolderAreRefused) {
  auto store = MakeStore();
  // Covers empty keys, absolute paths, steps upwards, empty or dot parts, control characters,
  // backslashes, hidden names including the salt's own, a drive prefix and an overlong key. The
  // nul case needs its explicit length of 3, or it would shrink to the valid key "a".
  const std::string refused[] = {"",          "/etc/passwd", "../Settings",      "Savegame_1/../../x",
                                 "a//b",      "a/",          "./Settings",       "Save\ngame",
                                 "Save\tgame", "a\\..\\b",   std::string("a\0b", 3), ".store-salt",
                                 "Savegame_1/.hidden", "C:stuff", std::string(300, 'k')};
  for (const std::string& key : refused) {
    log_.Clear();
    SaveRecord r = SettingsRecord();
    EXPECT_FALSE(store->Save(key, r)) << key;
    EXPECT_FALSE(store->Load(key, r)) << key;
    EXPECT_FALSE(store->Exists(key)) << key;
    EXPECT_FALSE(store->Delete(key)) << key;
    // One line from each of the four calls, counted before PathOf is called.
    EXPECT_EQ(log_.entries().size(), 4u) << key;
    EXPECT_TRUE(store->PathOf(key).empty());
    for (const std::string& line : log_.lines()) {
      EXPECT_NE(line.find("refused"), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << "a key must not split the log line";
    }
  }
  // Not even the salt file may have been created by a refused save.
  EXPECT_TRUE(AllFiles().empty());
  // Dots inside a name and non-ASCII letters are fine; only parts that start with a dot or are
  // empty are refused above.
  for (const char* good : {"Settings", "Savegame_1/SaveGame", "a.b/c..d", "Ünïcode"})
    EXPECT_TRUE(store->Save(good, SettingsRecord())) << good;
}

// A record is bound to the key it was saved under: copied to another slot or file name it is
// refused, instead of loading as someone else's save.
TEST_F(SaveStoreTest, ARecordCopiedToAnotherKeyIsRefused) {
  auto store = MakeStore();
  ASSERT_TRUE(store->SaveTogether("Savegame_1", {{"Player", PlayerRecord(4)}, {"SaveGame", GameRecord("Level_1", 9)}}));
  ASSERT_TRUE(store->SaveTogether("Savegame_2", {{"Player", PlayerRecord(1)}, {"SaveGame", GameRecord("Level_1", 2)}}));
  const struct {
    const char* from;
    const char* to;
  } copies[] = {
      {"Savegame_1/Player.nws", "Savegame_2/Player.nws"},    // another slot
      {"Savegame_1/SaveGame.nws", "Savegame_1/Player.nws"},  // another record of the slot
      {"Savegame_1/SaveGame.nws", "Settings.nws"},           // another file altogether
  };
  for (const auto& c : copies) {
    // The first two targets already exist, so the copy has to be allowed to overwrite them.
    std::filesystem::copy_file(data_ / c.from, data_ / c.to, std::filesystem::copy_options::overwrite_existing);
    std::string key = c.to;
    // Drops the four characters of ".nws" to turn the file name back into its key.
    key.resize(key.size() - 4);
    log_.Clear();
    SaveRecord r;
    EXPECT_FALSE(store->Load(key, r)) << c.to;
    ASSERT_EQ(log_.entries().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("copied from another key"), std::string::npos) << log_.lines()[0];
  }
  SaveRecord r;
  // This file was only ever copied from, never over, so it must still match its key.
  EXPECT_TRUE(store->Load("Savegame_1/SaveGame", r)) << "the original still loads";
}

// Saves written before records were bound to their keys (format 1) still load.
TEST_F(SaveStoreTest, ASaveOfTheUnboundFormatStillLoads) {
  auto store = MakeStore();
  ASSERT_TRUE(store->Save("Savegame_1/SaveGame", GameRecord("Level_1", 4)));
  auto file = ReadBytes(data_ / "Savegame_1/SaveGame.nws");
  SaveFileHeader header;
  // PeekSaveHeader returns an error, so no value means that the header was read.
  ASSERT_FALSE(PeekSaveHeader(file, header).has_value());
  SaveKeyMaterial key;
  // The salt and cost come from the file's own header, which gives the very key the store used.
  ASSERT_TRUE(DeriveSaveKey("test-password", header.salt, header.cost, key));
  // The same record sealed as format 1 did: the header alone authenticated.
  const std::vector<uint8_t> plain = GameRecord("Level_1", 4).Encode();
  std::vector<uint8_t> old(file.begin(), file.begin() + kSaveHeaderSize);
  // Has to be set before sealing: the header is authenticated along with the record, so changing
  // the number afterwards would make the tag fail.
  old[4] = kUnboundSaveFormatVersion;
  // Makes room for the ciphertext and its tag behind the header before the encryption writes
  // there.
  old.resize(kSaveSealOverhead + plain.size());
  unsigned long long n = 0;
  // The header, passed as additional data, is authenticated but not encrypted. Its last 24 bytes
  // are the nonce, hence the pointer to kSaveHeaderSize - 24. The key name is left out of the
  // additional data, which is what makes this record unbound.
  crypto_aead_xchacha20poly1305_ietf_encrypt(old.data() + kSaveHeaderSize, &n, plain.data(), plain.size(), old.data(),
                                             kSaveHeaderSize, nullptr, old.data() + kSaveHeaderSize - 24, key.data());
  WriteBytes(data_ / "Savegame_1/SaveGame.nws", old);
  SaveRecord r;
  ASSERT_TRUE(MakeStore()->Load("Savegame_1/SaveGame", r));
  EXPECT_EQ(r, GameRecord("Level_1", 4));
}

TEST_F(SaveStoreTest, ALinkedSlotFolderIsRefusedAndOddFilesSayWhatTheyAre) {
  const std::filesystem::path outside = root_ / "elsewhere";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(data_);
  // The slot folder exists but leads out of the data folder, so following it would put saves in
  // "elsewhere".
  std::filesystem::create_directory_symlink(outside, data_ / "Savegame_1");
  auto store = MakeStore();
  SaveRecord r;
  EXPECT_FALSE(store->SaveTogether("Savegame_1", {{"SaveGame", GameRecord()}}));
  EXPECT_FALSE(store->Save("Savegame_1/SaveGame", GameRecord()));
  EXPECT_FALSE(store->Load("Savegame_1/SaveGame", r));
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing was written through the link";
  EXPECT_TRUE(log_.Contains("SaveStore: refused to load \"Savegame_1/SaveGame\": the folder \"Savegame_1\" is a "
                            "symbolic link"))
      << ::testing::PrintToString(log_.lines());

  std::filesystem::create_directories(data_ / "Savegame_2");
  // Opening a pipe for reading normally blocks until someone writes to it, so the store has to
  // find out what it is without waiting, or this test would hang.
  ASSERT_EQ(::mkfifo((data_ / "Savegame_2/SaveGame.nws").c_str(), 0600), 0);
  std::filesystem::create_directories(data_ / "Savegame_3/Player.nws");
  // The link points to a folder, yet the expected message calls it a link: the entry itself is
  // judged, not its target.
  std::filesystem::create_symlink(outside, data_ / "Savegame_3/SaveGame.nws");
  const struct {
    const char* key;
    const char* line;
  } odd[] = {
      {"Savegame_2/SaveGame", "SaveStore: cannot load \"Savegame_2/SaveGame\": it is a named pipe, not a file"},
      {"Savegame_3/Player", "SaveStore: cannot load \"Savegame_3/Player\": it is a folder, not a file"},
      {"Savegame_3/SaveGame", "SaveStore: cannot load \"Savegame_3/SaveGame\": it is a symbolic link, not a file"},
  };
  for (const auto& c : odd) {
    log_.Clear();
    EXPECT_FALSE(store->Load(c.key, r));
    // Compares the whole log, so a second line would fail as well.
    EXPECT_EQ(log_.lines(), std::vector<std::string>{c.line});
  }
}

// A file the store cannot read is not overwritten by the next save: it is kept beside it.
TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
  auto store = MakeStore();
  ASSERT_TRUE(store->Save("Settings", SettingsRecord(1, 1, 1)));
  auto damaged = ReadBytes(data_ / "Settings.nws");
  // Flips one bit in the middle of the file, enough for the load to refuse it.
  damaged[damaged.size() / 2] ^= 0x40;
  WriteBytes(data_ / "Settings.nws", damaged);
  auto next = MakeStore();
  SaveRecord r;
  EXPECT_FALSE(next->Load("Settings", r));
  log_.Clear();
  ASSERT_TRUE(next->Save("Settings", SettingsRecord(2, 2, 2)));
  // The save succeeds and the only line is the notice about the kept copy; the failed load's line
  // was cleared above.
  EXPECT_EQ(log_.lines(),
            std::vector<std::string>{"SaveStore: kept the unreadable Settings.nws as Settings.nws.damaged"});
  EXPECT_EQ(ReadBytes(data_ / "Settings.nws.damaged"), damaged);
  ASSERT_TRUE(next->Load("Settings", r));
  EXPECT_EQ(r, SettingsRecord(2, 2, 2));
  // A second damaged file does not replace the first one kept.
  WriteBytes(data_ / "Settings.nws", damaged);
  EXPECT_FALSE(next->Load("Settings", r));
  ASSERT_TRUE(next->Save("Settings", SettingsRecord(3, 3, 3)));
  // "Settings.nws.damaged" is already taken by the first copy, so the second gets a numbered name.
  EXPECT_TRUE(std::filesystem::exists(data_ / "Settings.nws.damaged-2"));
  // A missing file is simply written.
  log_.Clear();
  EXPECT_FALSE(next->Load("Savegame_1/SaveGame", r));
  ASSERT_TRUE(next->Save("Savegame_1/SaveGame", GameRecord()));
  // The one line comes from the failed load. The save adds none, as there was no old file to keep
  // aside.
  EXPECT_EQ(log_.entries().size(), 1u);
}

TEST(SaveStoreInEngine, EveryGameHasAStoreOnItsDataFolder) {
  TestWorld world;
  SaveStore* store = SaveStore::Of(world.engine());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->dataDir(), std::filesystem::path(world.dataDir()));
  // This store was made by the engine and not by MakeStore, so the cheap cost is set here, before
  // the first save derives the key.
  store->SetKeyDerivationCost(KeyDerivationCost::Minimal);
  ASSERT_TRUE(store->Save("Settings", SettingsRecord()));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(world.dataDir()) / "Settings.nws"));
  Engine bare;  // an engine put together without the runtime has no store, and says so
  EXPECT_EQ(SaveStore::Of(bare), nullptr);
}

}  // namespace
}  // namespace nw::test
