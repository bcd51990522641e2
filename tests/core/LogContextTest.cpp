// Each log line knows the object whose component wrote it: in its hooks, in the steps of its
// routines, in an operation a call list runs on it; the line itself stays as written.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/core/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace nw::test {
namespace {

Routine SayLater(std::string text) {
  co_await Wait(0.05);
  Log::Info(text);
}

// The context of the first line equal to `text`; "?" when there is none.
std::string ContextOf(const LogCapture& log, const std::string& text) {
  for (const LogEntry& e : log.entries())
    if (e.text == text) return e.context;
  return "?";
}

TEST(LogContext, ALineNamesTheObjectWhoseComponentWroteIt) {
  TestWorld world;
  GameObject* hall = world.Create("Hall");
  auto* lamp = world.Create("Lamp", &hall->transform())->AddComponent<TestScript>();
  auto* clock = world.Create("Clock")->AddComponent<TestScript>();
  lamp->onStart = [](TestScript& self) {
    Log::Info("lit");
    self.StartRoutine(SayLater("flickers"));
  };
  clock->onUpdate = [](TestScript& self) {
    if (self.value++ == 0) Log::Info("tick");
  };
  world.Step(10);
  Log::Info("between frames");

  EXPECT_EQ(ContextOf(world.log(), "lit"), "Hall/Lamp");
  EXPECT_EQ(ContextOf(world.log(), "flickers"), "Hall/Lamp") << "a routine step is its owner's";
  EXPECT_EQ(ContextOf(world.log(), "tick"), "Clock");
  EXPECT_EQ(ContextOf(world.log(), "between frames"), "") << "no component was running";
}

TEST(LogContext, AScopeNestsAndACallListWritesForItsTarget) {
  TestWorld world;
  GameObject* a = world.Create("A");
  GameObject* b = world.Create("B", &a->transform());
  {
    LogScope outer(a);
    Log::Info("outer");
    {
      LogScope inner(b);
      Log::Info("inner");
    }
    Log::Info("outer again");
  }
  Log::Info("none");
  EXPECT_EQ(ContextOf(world.log(), "outer"), "A");
  EXPECT_EQ(ContextOf(world.log(), "inner"), "A/B");
  EXPECT_EQ(ContextOf(world.log(), "outer again"), "A");
  EXPECT_EQ(ContextOf(world.log(), "none"), "");

  // A call list's entry that cannot run is reported for the object it named.
  auto* button = world.Create("Button")->AddComponent<TestRecorder>();
  CallEntry missing;
  missing.target = b;
  missing.targetPath = "A/B";
  missing.component = "TestRecorder";
  missing.op = "Ping";
  button->calls.entries.push_back(missing);
  {
    LogScope clicked(&button->gameObject());
    button->calls.Invoke();
  }
  EXPECT_EQ(ContextOf(world.log(), "Call list: 'A/B' has no TestRecorder"), "A/B");
}

}  // namespace
}  // namespace nw::test
