#pragma once
// Small components for the engine-core tests. Each one writes the hooks it receives, as
// "<object>.<Hook>", into one shared journal so that a test can read back the exact order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace nw::test {

std::vector<std::string>& Journal();
// The journal entries that end in `.hook`, in order, as object names.
std::vector<std::string> Who(const std::string& hook);
// Index of the first entry equal to `entry`, or -1.
int JournalIndex(const std::string& entry);
int JournalCount(const std::string& entry);

class TestRecorder : public Component {
  NW_COMPONENT(TestRecorder)
 public:
  static void Describe(TypeBuilder<TestRecorder>& t);

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Ping() { Note("Ping"); }
  void SetCount(int n) { count = n; }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(std::string s) { label = std::move(s); }
  void SetFlag(bool b) { flag = b; }
  void SetTarget(GameObject* g) { target = g; }

  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  std::vector<int> numbers;
  Vec3 offset{0.0f};
  Ref<GameObject> target;
  Ref<TestRecorder> partner;
  CallList calls;
  bool quiet = false;  // benchmarks and large scenes: no journal

 protected:
  void Note(const char* hook);
};

// Stand-ins for the stage runner and the bootstrap, which must start before everything else.
class TestStagesStandIn : public TestRecorder {
  NW_COMPONENT(TestStagesStandIn)
 public:
  static void Describe(TypeBuilder<TestStagesStandIn>& t);
};

class TestBootstrapStandIn : public TestRecorder {
  NW_COMPONENT(TestBootstrapStandIn)
 public:
  static void Describe(TypeBuilder<TestBootstrapStandIn>& t);
};

// Runs whatever a test hands it in its hooks; owns the routines of the routine tests.
class TestScript : public Component {
  NW_COMPONENT(TestScript)
 public:
  static void Describe(TypeBuilder<TestScript>& t);
  void Start() override { Run(onStart); }
  void FixedUpdate() override { Run(onFixedUpdate); }
  void Update() override { Run(onUpdate); }
  void LateUpdate() override { Run(onLateUpdate); }
  void OnDisable() override {
    Journal().push_back(gameObject().name() + ".OnDisable");
    Run(onDisable);
  }
  void OnDestroy() override {
    Journal().push_back(gameObject().name() + ".OnDestroy");
    Run(onDestroy);
  }

  std::function<void(TestScript&)> onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
  int value = 0;

 private:
  void Run(const std::function<void(TestScript&)>& f) {
    if (f) f(*this);
  }
};

}  // namespace nw::test
