// Loading scenes by name: at the end of the frame, asynchronously, and the active scene's name.
#include <gtest/gtest.h>

#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

// Writes down, at creation, which scene it believes it is in.
class SceneNameProbe : public Component {
  // The class is marked here and registered below so that a scene document can create it by name,
  // as the "Third" scene does.
  NW_COMPONENT(SceneNameProbe)
 public:
  void Awake() override { Journal().push_back("created in " + engine().scenes().activeSceneName()); }
};
NW_REGISTER_COMPONENT(SceneNameProbe)

namespace {

// Each test begins with "First" loaded and one frame already run, so Old is past its first frame
// and game time stands at one step.
class SceneManagement : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    auto& s = world.engine().scenes();
    s.RegisterScene("First", R"({ "objects": [ { "name": "Old", "components": [ { "component": "TestRecorder" } ] } ] })");
    s.RegisterScene("Second", R"({ "objects": [ { "name": "New", "components": [ { "component": "TestRecorder" } ] } ] })");
    // Registering a scene with an unknown component raises nothing here; the error shows up when
    // the scene is loaded.
    s.RegisterScene("Broken", R"({ "objects": [ { "name": "New", "components": [ { "component": "TestNoSuch" } ] } ] })");
    std::string error;
    // LoadSceneNow replaces the scene before it returns, unlike LoadScene, which waits for the end
    // of the frame.
    EXPECT_TRUE(s.LoadSceneNow("First", &error)) << error;
    world.Step();
  }
  SceneManager& scenes() { return world.engine().scenes(); }
  TestWorld world;
};

TEST_F(SceneManagement, LoadHappensAtTheEndOfTheFrame) {
  EXPECT_EQ(scenes().activeSceneName(), "First");
  auto* script = world.Create("Loader")->AddComponent<TestScript>();
  bool oldSeenAfterRequest = false;
  script->onUpdate = [&](TestScript& self) {
    // The post-increment lets the first update pass with value 0 and makes the request in the
    // second, when value is 1. The load therefore falls at the end of the second of the two frames
    // stepped below.
    if (self.value++ != 1) return;
    self.engine().scenes().LoadScene("Second");
    // This is read straight after the request, within the same update: the old scene must still be
    // whole and the new one not yet visible.
    oldSeenAfterRequest = self.scene().Find("Old") != nullptr && self.scene().Find("New") == nullptr;
  };
  world.Step(2);
  EXPECT_TRUE(oldSeenAfterRequest);
  EXPECT_EQ(world.scene().Find("Old", true), nullptr);
  EXPECT_EQ(world.scene().Find("Loader", true), nullptr) << "it did not survive the load";
  ASSERT_NE(world.scene().Find("New"), nullptr);
  EXPECT_EQ(scenes().activeSceneName(), "Second");
  // The old objects finish their last frame, late update included, before they are destroyed, and
  // the new ones wake only after that.
  EXPECT_LT(JournalIndex("Old.LateUpdate"), JournalIndex("Old.OnDestroy"));
  EXPECT_LT(JournalIndex("Old.OnDestroy"), JournalIndex("New.Awake"));
  // New was created at the end of the frame, so it is awake but not started. Its Start belongs to
  // the next frame.
  EXPECT_EQ(JournalCount("New.Start"), 0);
  world.Step();
  EXPECT_EQ(JournalCount("New.Start"), 1);

  // Game time goes on across scenes.
  EXPECT_DOUBLE_EQ(world.engine().time().time, 4 * TestWorld::kDt);
}

TEST_F(SceneManagement, ObjectsAreCreatedInTheSceneThatIsLoading) {
  scenes().RegisterScene("Third", R"({ "objects": [ { "name": "Probe", "components": [ { "component": "SceneNameProbe" } ] } ] })");
  std::string error;
  ASSERT_TRUE(scenes().LoadSceneNow("Third", &error)) << error;
  // The active name must change before the new objects wake. Otherwise the probe would write
  // "created in First", which the next check rules out.
  EXPECT_EQ(JournalCount("created in Third"), 1);
  EXPECT_EQ(JournalCount("created in First"), 0);
}

TEST_F(SceneManagement, RefusedLoadLeavesTheCurrentSceneAndSaysWhy) {
  scenes().LoadScene("Broken");
  world.Step();
  EXPECT_NE(world.scene().Find("Old"), nullptr);
  EXPECT_EQ(scenes().activeSceneName(), "First");
  ASSERT_EQ(world.log().entries().size(), 1u);
  // A deferred load has no caller left to take the error, so the log carries it: the same text a
  // direct load returns, after a fixed prefix.
  EXPECT_EQ(world.log().entries()[0].text,
            "Scene load refused: Broken.json: New: unknown component type 'TestNoSuch'");
  scenes().LoadScene("NoSuchScene");
  world.Step();
  // The log was not cleared in between, so the total is two: one line for the broken scene and one
  // for the unknown name.
  EXPECT_EQ(world.log().entries().size(), 2u);
  EXPECT_NE(world.scene().Find("Old"), nullptr);
}

TEST_F(SceneManagement, ANewSceneMayReferToSurvivorsButNotToTheObjectsItReplaces) {
  scenes().RegisterScene("Linked", R"({ "objects": [ { "name": "New",
      "components": [ { "component": "TestRecorder", "target": "Old" } ] } ] })");
  std::string error;
  // Old exists at this moment but would be replaced by this load, so the path must not find it. A
  // reference to it would be left pointing at a destroyed object.
  EXPECT_FALSE(scenes().LoadSceneNow("Linked", &error));
  EXPECT_EQ(error, "Linked.json: New: TestRecorder.target: no object at 'Old'");
  EXPECT_NE(world.scene().Find("Old"), nullptr) << "the refused scene leaves the current one standing";
  EXPECT_EQ(scenes().activeSceneName(), "First");

  world.Find("Old")->DontDestroyOnLoad();
  // The same document now loads, because Old has become a survivor and its path is valid.
  ASSERT_TRUE(scenes().LoadSceneNow("Linked", &error)) << error;
  EXPECT_EQ(world.Find("New")->GetComponent<TestRecorder>()->target.get(), world.Find("Old"));
}

TEST_F(SceneManagement, TheOldSceneGoesWithoutSeeingTheNewOne) {
  // The new scene is built before the old one goes, but until the old one's hooks have all run
  // nothing can find the new objects, and the new ones' hooks come after.
  scenes().RegisterScene("Tagged", R"({ "objects": [ { "name": "New", "tag": "Fresh",
      "components": [ { "component": "TestRecorder" } ] } ] })");
  std::vector<std::string> seen;
  auto* leaver = world.Create("Leaver")->AddComponent<TestScript>();
  // The hook runs in the middle of the load, while the old scene is being taken down, and tries
  // four ways to reach New: name, tag, type and the list of roots.
  leaver->onDestroy = [&](TestScript& self) {
    const Scene& scene = self.scene();
    if (scene.Find("New", true)) seen.push_back("by name");
    if (scene.FindWithTag("Fresh") || !scene.FindGameObjectsWithTag("Fresh").empty()) seen.push_back("by tag");
    for (TestRecorder* r : scene.FindObjectsOfType<TestRecorder>(true))
      if (r->gameObject().name() == "New") seen.push_back("by type");
    for (GameObject* root : scene.roots())
      if (root->name() == "New") seen.push_back("among the roots");
  };
  std::string error;
  ASSERT_TRUE(scenes().LoadSceneNow("Tagged", &error)) << error;
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(seen.empty()) << seen.front();
  EXPECT_LT(JournalIndex("Leaver.OnDestroy"), JournalIndex("New.Awake"));
  EXPECT_EQ(world.scene().FindWithTag("Fresh"), world.Find("New"));
  ASSERT_EQ(world.scene().objects().size(), 1u) << "the old scene is gone, the new one stands once";
}

TEST_F(SceneManagement, ARefusedSceneLeavesNothingOfItselfBehind) {
  // The bad component comes after good objects with hooks and a tag: none of them may stay.
  scenes().RegisterScene("HalfGood", R"({ "objects": [
      { "name": "Good", "tag": "Fresh", "components": [ { "component": "TestRecorder" } ],
        "children": [ { "name": "Child", "components": [ { "component": "TestRecorder" } ] } ] },
      { "name": "Bad", "components": [ { "component": "TestRecorder", "target": "Nowhere" } ] } ] })");
  // The count is taken before the attempt and compared afterwards, so a leftover Good, Child or
  // Bad would show up.
  const size_t before = world.scene().objects().size();
  // SetUp's load and first frame have filled the journal, and the check below needs it to hold
  // only what the refused load adds.
  Journal().clear();
  std::string error;
  EXPECT_FALSE(scenes().LoadSceneNow("HalfGood", &error));
  EXPECT_EQ(error, "HalfGood.json: Bad: TestRecorder.target: no object at 'Nowhere'");
  EXPECT_TRUE(Journal().empty()) << Journal().front();
  EXPECT_EQ(world.scene().objects().size(), before);
  EXPECT_EQ(world.scene().FindWithTag("Fresh"), nullptr);
  world.Step();
  // Running one more frame catches objects that were hidden from lookups but are still being
  // updated.
  EXPECT_EQ(Who("Update"), std::vector<std::string>{"Old"}) << "only the current scene runs";
}

TEST_F(SceneManagement, AsyncLoadWaitsForActivationAndReportsProgress) {
  auto op = scenes().LoadSceneAsync("Second");
  // This is set before any frame runs, so the load has no chance to activate first.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  world.Step(5);
  // Progress stops at 0.9 while activation is held back, however many frames pass. It reaches 1
  // only once the scene has been activated.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(world.scene().Find("Old"), nullptr);
  EXPECT_EQ(world.scene().Find("New"), nullptr);
  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.scene().Find("Old", true), nullptr);
  EXPECT_NE(world.scene().Find("New"), nullptr);
  EXPECT_EQ(scenes().activeSceneName(), "Second");
}

// The menu's pattern: poll until done, allowing activation once progress reaches 0.9.
Routine PollThenAllow(std::shared_ptr<AsyncLoad> op, int* frames) {
  // The coroutine holds its own shared pointer to the load, but frames is a plain pointer, so the
  // caller's counter must outlive the routine.
  while (!op->isDone()) {
    if (op->progress() >= 0.9f) op->allowSceneActivation = true;
    ++*frames;
    // The load moves on only as frames are stepped, so the loop has to give way here; without this
    // it would spin for ever inside one frame.
    co_await NextFrame();
  }
  Journal().push_back("loaded");
}

// Polling code waits for both isDone and a progress of 0.9, so a load that fails must still
// finish, or the loop would never end. Two of the three cases fail for that reason.
TEST_F(SceneManagement, PollThenAllowCannotDeadlock) {
  struct Case {
    const char* scene;
    bool failed;
  } cases[] = {{"Second", false}, {"Broken", true}, {"NoSuchScene", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Journal().clear();
    GameObject* menu = world.Create("Menu");
    // The routine lives on Menu. If Menu went with the old scene, the routine would never get to
    // see the load finish.
    menu->DontDestroyOnLoad();
    auto op = scenes().LoadSceneAsync(c.scene);
    op->allowSceneActivation = false;
    int frames = 0;
    menu->AddComponent<TestScript>()->StartRoutine(PollThenAllow(op, &frames));
    world.Step(10);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->failed(), c.failed);
    EXPECT_EQ(JournalCount("loaded"), 1);
    // Ten frames are stepped, but the polling must be over within four, so a load that ends only
    // after a long wait fails too.
    EXPECT_LE(frames, 4);
    // Menu survives scene loads, so it has to be removed by hand. The extra frame lets that take
    // effect before frames goes out of scope and the next case creates another Menu.
    world.scene().Destroy(menu);
    world.Step();
  }
}

TEST_F(SceneManagement, ASupersededAsyncLoadStillFinishes) {
  // A second request (a double click on "Play") must not leave the first one waiting for ever.
  auto first = scenes().LoadSceneAsync("Second");
  // One frame passes between the requests, so the first load is already under way when the second
  // replaces it.
  world.Step();
  auto second = scenes().LoadSceneAsync("Second");
  world.Step(3);
  EXPECT_TRUE(second->isDone());
  // The replaced load must report done as well as failed: code that polls isDone would otherwise
  // wait for a scene that never comes.
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(first->failed()) << "it never activated";
  EXPECT_FALSE(second->failed());
  EXPECT_NE(world.scene().Find("New"), nullptr);
  EXPECT_EQ(world.scene().FindObjectsOfType<TestRecorder>().size(), 1u) << "loaded once";
}

}  // namespace
}  // namespace nw::test
