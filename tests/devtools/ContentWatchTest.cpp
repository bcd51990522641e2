// The watch that turns a saved file under content/ into a reload.
#include "engine/devtools/ContentWatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/devtools/DevtoolsFixture.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

class Watch : public testing::Test {
 protected:
  void SetUp() override { content.Write("scenes/Room.json", "{}"); }
  // A save that keeps the size: only the write time tells.
  void Touch(const std::string& relative) {
    const fs::path p = content.root() + "/" + relative;
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
  }
  ContentFolder content;
};

TEST_F(Watch, SeesEveryKindOfChangeOnce) {
  ContentWatch watch(content.root());
  EXPECT_FALSE(watch.Changed());
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"rewritten", [&] { content.Write("scenes/Room.json", "{ }"); }},
      {"touched", [&] { Touch("scenes/Room.json"); }},
      {"added in a subfolder", [&] { content.Write("prefabs/Lamp.json", "{}"); }},
      {"removed", [&] { fs::remove(content.root() + "/prefabs/Lamp.json"); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(watch.Changed()) << what;
    EXPECT_FALSE(watch.Changed()) << what << ", looked at again";
  }
}

TEST_F(Watch, LooksOnceASecond) {
  ContentWatch watch(content.root());
  Touch("scenes/Room.json");
  EXPECT_FALSE(watch.Poll(0.5));  // too soon: not looked at
  EXPECT_TRUE(watch.Poll(1.0));
  Touch("scenes/Room.json");
  EXPECT_FALSE(watch.Poll(1.9));
  EXPECT_TRUE(watch.Poll(2.0));
  EXPECT_FALSE(watch.Poll(3.5));  // nothing new
}

}  // namespace
}  // namespace nw::test
