/*
 * Checks the in-memory record and its byte encoding without touching a store or the disk. Most
 * tests build a record, pass it through Encode and Decode and compare the result; others edit the
 * bytes by hand to imitate newer builds or malformed input. The encoding, as the hand-written
 * bytes show, is a field count followed by name length, name, type, value length and value for
 * each field. Counts and lengths are varints, which take one byte below 128.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/persist/SaveRecord.h"
#include "tests/persist/PersistFixture.h"

namespace nw::test {
namespace {

SaveRecord EveryType() {
  SaveRecord r;
  r.Set("flag", true);
  r.Set("off", false);
  r.Set("count", std::numeric_limits<int32_t>::min());
  r.Set("top", std::numeric_limits<int32_t>::max());
  r.Set("ratio", -0.1f);
  r.Set("precise", 1.0 / 3.0);
  // The explicit length of 16 (7 + 1 + 8) keeps the embedded nul and what follows it; without it
  // the string would end at "Level_1".
  r.Set("name", std::string("Level_1\0with nul", 16));
  r.Set("empty", "");
  // The smallest denormal would turn into zero if any step rounded or flushed it.
  r.Set("where", Vec3(-1.0f, 2.5f, std::numeric_limits<float>::denorm_min()));
  return r;
}

// EXPECT_TRUE does not stop the test, so after a failed decode the caller goes on with whatever is
// in r and its own checks fail too.
SaveRecord Decoded(const std::vector<uint8_t>& bytes) {
  SaveRecord r;
  std::string reason;
  EXPECT_TRUE(SaveRecord::Decode(bytes, r, &reason)) << reason;
  return r;
}

// Appends a field by hand, the way a newer build with a type this one lacks would write it.
void AppendRawField(std::vector<uint8_t>& bytes, const std::string& name, uint8_t type,
                    const std::vector<uint8_t>& value) {
  ++bytes[0];  // the field count, one byte while it is below 128
  bytes.push_back(static_cast<uint8_t>(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(type);
  // One byte is enough only for values shorter than 128 bytes, which holds for the callers here.
  bytes.push_back(static_cast<uint8_t>(value.size()));
  bytes.insert(bytes.end(), value.begin(), value.end());
}

TEST(SaveRecord, EveryTypeSurvivesEncodingInOrder) {
  const SaveRecord original = EveryType();
  const SaveRecord back = Decoded(original.Encode());
  EXPECT_EQ(back, original);
  ASSERT_EQ(back.fields().size(), 9u);
  // Index 6 is the seventh Set in EveryType, so this pins the field order as well as the content.
  EXPECT_EQ(back.fields()[6].name, "name");
  EXPECT_EQ(back.GetString("name", ""), std::string("Level_1\0with nul", 16));
  EXPECT_EQ(back.GetDouble("precise", 0), 1.0 / 3.0);
  EXPECT_EQ(back.GetInt("count", 0), std::numeric_limits<int32_t>::min());
  // -0.0f compares equal to 0.0f, so only signbit can tell whether the sign survived.
  EXPECT_TRUE(std::signbit(Decoded(PlayerRecord().Encode()).GetVec3("_HeadRotation", {}).z));
}

TEST(SaveRecord, GetFallsBackOnMissingFieldOrOtherType) {
  const SaveRecord r = EveryType();
  EXPECT_EQ(r.GetInt("missing", 42), 42);
  EXPECT_EQ(r.GetInt("ratio", 42), 42);  // a float is not silently read as an int
  EXPECT_EQ(r.GetString("count", "fallback"), "fallback");
  EXPECT_EQ(r.GetVec3("name", Vec3(1, 2, 3)), Vec3(1, 2, 3));
  EXPECT_FALSE(r.GetBool("missing", false));
}

TEST(SaveRecord, SetReplacesInPlaceAndRefusesOversizedFields) {
  SaveRecord r = GameRecord();
  EXPECT_TRUE(r.Set("_Scene", "Level_1"));
  EXPECT_TRUE(r.Set("_Stage", 2.5f));  // a field may change its type
  ASSERT_EQ(r.fields().size(), 4u);
  EXPECT_EQ(r.fields()[2].name, "_Scene");
  EXPECT_EQ(r.GetString("_Scene", ""), "Level_1");
  EXPECT_EQ(r.GetFloat("_Stage", 0), 2.5f);

  // A refused Set must leave the record exactly as it was, neither adding the field nor cutting it
  // to fit. The name limit itself is still accepted, as the last Set shows.
  const SaveRecord before = r;
  EXPECT_FALSE(r.Set(std::string(SaveRecord::kMaxNameLength + 1, 'n'), 1));
  EXPECT_FALSE(r.Set("huge", std::string(SaveRecord::kMaxValueLength + 1, 'x')));
  EXPECT_EQ(r, before);
  EXPECT_TRUE(r.Set(std::string(SaveRecord::kMaxNameLength, 'n'), 1));
  EXPECT_EQ(Decoded(r.Encode()), r);
}

// A save written before `Ammunition` existed: the reader gets its default.
TEST(SaveRecord, RecordFromAnOlderBuildLoadsWithDefaultsForNewFields) {
  SaveRecord old = PlayerRecord(3);
  old.Remove("Ammunition");
  const SaveRecord back = Decoded(old.Encode());
  EXPECT_EQ(back.GetInt("HP", 4), 3);
  EXPECT_EQ(back.GetInt("Ammunition", -1), -1);
}

TEST(SaveRecord, FieldsOfUnknownTypesAreSkippedAndTheRestIsRead) {
  std::vector<uint8_t> bytes = SettingsRecord(0, 2, 1).Encode();
  AppendRawField(bytes, "_Colour", 200, {1, 2, 3, 4, 5, 6, 7});
  AppendRawField(bytes, "_Nothing", 6, {});
  SaveRecord tail;
  tail.Set("_After", 9);
  std::vector<uint8_t> tailBytes = tail.Encode();
  // Borrows a genuine int encoding: byte 0 is the count, 1 the name length, 2 to 7 "_After", 8 the
  // type, 9 the value length, and the value starts at 10. Placed after the unknown fields, it
  // proves that the reader skipped them by their exact length.
  AppendRawField(bytes, "_After", tailBytes[8], {tailBytes.begin() + 10, tailBytes.end()});
  const SaveRecord back = Decoded(bytes);
  EXPECT_FALSE(back.Has("_Colour"));
  EXPECT_FALSE(back.Has("_Nothing"));
  EXPECT_EQ(back.GetInt("_Graphics", -1), 2);
  EXPECT_EQ(back.GetInt("_After", -1), 9);
}

TEST(SaveRecord, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = EveryType().Encode();
  for (size_t n = 0; n < bytes.size(); ++n) {
    // Starts with fields in it, so the check below shows that a failed Decode empties the record
    // instead of leaving old or half-read content.
    SaveRecord r = SettingsRecord();
    std::string reason;
    EXPECT_FALSE(SaveRecord::Decode(std::span(bytes).first(n), r, &reason)) << "length " << n;
    EXPECT_TRUE(r.fields().empty());
    EXPECT_FALSE(reason.empty());
  }
}

TEST(SaveRecord, MalformedRecordsAreRefused) {
  const std::vector<uint8_t> one = [] {
    SaveRecord r;
    r.Set("a", true);
    return r.Encode();  // 01 | 01 'a' | 00 01 01
  }();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each entry breaks one rule of the layout. In the length past the end, 0x7f promises 127 bytes
  // where one follows. The 2^63 length is nine empty groups of 7 bits and then a 1, at bit 63. The
  // field count 0x81 0x40 is 1 + 64 * 128 = 8193.
  const Case cases[] = {
      {"a bool that is neither 0 nor 1", {1, 1, 'a', 0, 1, 2}},
      {"an int of three bytes", {1, 1, 'a', 1, 3, 0, 0, 0}},
      {"a vector of eight bytes", {1, 1, 'a', 5, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"the same field twice", {2, 1, 'a', 0, 1, 1, 1, 'a', 0, 1, 0}},
      {"a value length past the end", {1, 1, 'a', 4, 0x7f, 'x'}},
      {"a value length of 2^63", {1, 1, 'a', 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
      {"a varint that never ends", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"a field count over the limit", {0x81, 0x40}},
      {"bytes after the last field", {1, 1, 'a', 0, 1, 1, 0}},
  };
  // The well-formed bytes must decode, otherwise the refusals below would prove nothing.
  ASSERT_EQ(Decoded(one).GetBool("a", false), true);
  for (const Case& c : cases) {
    SaveRecord r;
    EXPECT_FALSE(SaveRecord::Decode(c.bytes, r)) << c.what;
  }
}

}  // namespace
}  // namespace nw::test
