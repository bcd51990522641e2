// The designer's reload: the files are read again, a refused file leaves the running scene alone.
#include "engine/devtools/HotReload.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/devtools/DevtoolsFixture.h"

namespace nw::test {
namespace {

// Lamp comes through a prefab and Floor stands in the scene alone, so a change to either file can
// be told apart.
constexpr const char* kRoom = R"({ "objects": [
  { "name": "Lamp", "prefab": "Lamp" },
  { "name": "Floor" } ] })";
// The power of 2 differs from Gadget's own default of 1.
constexpr const char* kLamp = R"({ "name": "Lamp", "components": [ { "component": "Gadget", "power": 2 } ] })";

class Reload : public testing::Test {
 protected:
  void SetUp() override {
    content.Write("scenes/Room.json", kRoom);
    content.Write("prefabs/Lamp.json", kLamp);
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Room", &error)) << error;
    engine->Step(1.0 / 60);
  }
  // Looks the object up afresh on each call, since a pointer taken before a reload may not outlive
  // it. Gives null when the object or its Gadget is missing.
  Gadget* Lamp() {
    GameObject* g = engine->scene().Find("Lamp");
    return g ? g->GetComponent<Gadget>() : nullptr;
  }

  // Must stay declared before the engine: the engine's initializer uses it, and members are
  // destroyed in reverse order, so the engine is gone before the folder is deleted.
  ContentFolder content;
  std::unique_ptr<Engine> engine = content.MakeEngine();
  LogCapture log;
};

// Each file changes in a way of its own: the prefab's power goes from 2 to 7, and the scene swaps
// Floor for Chair. A reload that read only one of them again would fail.
TEST_F(Reload, SeesTheChangedSceneAndPrefab) {
  content.Write("prefabs/Lamp.json", R"({ "name": "Lamp", "components": [ { "component": "Gadget", "power": 7 } ] })");
  content.Write("scenes/Room.json", R"({ "objects": [ { "name": "Lamp", "prefab": "Lamp" }, { "name": "Chair" } ] })");
  const ReloadResult r = ReloadScene(*engine);
  EXPECT_TRUE(r.reloaded) << r.message;
  EXPECT_EQ(r.message, "Reloaded Room");
  EXPECT_TRUE(log.Contains("Reloaded Room"));
  ASSERT_NE(Lamp(), nullptr);
  EXPECT_FLOAT_EQ(Lamp()->power, 7);
  EXPECT_NE(engine->scene().Find("Chair"), nullptr);
  EXPECT_EQ(engine->scene().Find("Floor"), nullptr);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Room");
}

struct BrokenFile {
  const char* name;
  const char* file;
  const char* text;
  const char* saying;  // a part of the message that says where
};

class RefusedReload : public Reload, public testing::WithParamInterface<BrokenFile> {};

TEST_P(RefusedReload, KeepsTheRunningSceneAndSaysWhy) {
  const BrokenFile& b = GetParam();
  GameObject* lampBefore = engine->scene().Find("Lamp");
  // The id, not the address, shows that this is still the same object, as a rebuilt Lamp would
  // have the same name and could land at the same address.
  const uint64_t idBefore = lampBefore->instanceId();
  Lamp()->power = 3;  // play changed it: a refusal must not put the file's value back
  content.Write(b.file, b.text);

  const ReloadResult r = ReloadScene(*engine);
  EXPECT_FALSE(r.reloaded);
  // rfind from position 0 can only match at the very start, so this checks the prefix.
  EXPECT_EQ(r.message.rfind("Reload refused: ", 0), 0u) << r.message;
  EXPECT_NE(r.message.find(b.saying), std::string::npos) << r.message;
  EXPECT_TRUE(log.Contains(r.message));
  ASSERT_NE(engine->scene().Find("Lamp"), nullptr);
  EXPECT_EQ(engine->scene().Find("Lamp")->instanceId(), idBefore);
  EXPECT_FLOAT_EQ(Lamp()->power, 3);
  EXPECT_NE(engine->scene().Find("Floor"), nullptr);
  engine->Step(1.0 / 60);  // and the scene plays on

  // Once the file is mended the reload takes it.
  content.Write("scenes/Room.json", kRoom);
  // Both files are written again because the case may have broken either. Power 9 matches neither
  // the first file's 2 nor the 3 set in play, so only a fresh read gives it.
  content.Write("prefabs/Lamp.json", R"({ "name": "Lamp", "components": [ { "component": "Gadget", "power": 9 } ] })");
  EXPECT_TRUE(ReloadScene(*engine).reloaded);
  EXPECT_FLOAT_EQ(Lamp()->power, 9);
}

// Three stages of failure: text that is not whole JSON, sound JSON with a value of the wrong type,
// and a scene naming a prefab that has no file. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReload,
    testing::Values(BrokenFile{"SceneNotJson", "scenes/Room.json", R"({ "objects": [ { "name": "Lamp", )", "Room.json"},
                    BrokenFile{"PrefabBadValue", "prefabs/Lamp.json",
                               R"({ "name": "Lamp", "components": [ { "component": "Gadget", "power": "high" } ] })",
                               "Gadget.power"},
                    BrokenFile{"UnknownPrefab", "scenes/Room.json", R"({ "objects": [ { "prefab": "Lampp" } ] })",
                               "Lampp"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nw::test
