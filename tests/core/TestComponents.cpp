/*
 * Keeps one process-wide list of hook entries with the helpers that query it, and describes the
 * test components to the engine. TestRecorder's hooks go through Note, which appends to the list
 * unless `quiet` is set; the helpers then read it back in call order. Nothing here empties the
 * list, so a test that counts or indexes entries has to clear it first.
 */
#include "tests/core/TestComponents.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace nw::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The dot is part of the suffix, so Who("Update") takes "Door.Update" as "Door" but skips
// "Door.FixedUpdate". The strict size test drops an entry whose object name is empty.
std::vector<std::string> Who(const std::string& hook) {
  std::vector<std::string> out;
  const std::string suffix = "." + hook;
  for (const auto& e : Journal())
    if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.substr(0, e.size() - suffix.size()));
  return out;
}

int JournalIndex(const std::string& entry) {
  const auto& j = Journal();
  auto it = std::find(j.begin(), j.end(), entry);
  return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

int JournalCount(const std::string& entry) {
  const auto& j = Journal();
  return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

void TestRecorder::Note(const char* hook) {
  if (!quiet) Journal().push_back(gameObject().name() + "." + hook);
}

// These strings are the names that scene JSON uses for fields and operations, and refusal messages
// repeat them, as in "TestRecorder.speed".
void TestRecorder::Describe(TypeBuilder<TestRecorder>& t) {
  t.Field("count", &TestRecorder::count)
      .Field("speed", &TestRecorder::speed)
      .Field("flag", &TestRecorder::flag)
      .Field("label", &TestRecorder::label)
      .Field("numbers", &TestRecorder::numbers)
      .Field("offset", &TestRecorder::offset)
      .Field("target", &TestRecorder::target)
      .Field("partner", &TestRecorder::partner)
      .Field("calls", &TestRecorder::calls)
      .Field("quiet", &TestRecorder::quiet)
      .Op("Ping", &TestRecorder::Ping)
      .Op("SetCount", &TestRecorder::SetCount)
      .Op("SetSpeed", &TestRecorder::SetSpeed)
      .Op("SetLabel", &TestRecorder::SetLabel)
      .Op("SetFlag", &TestRecorder::SetFlag)
      .Op("SetTarget", &TestRecorder::SetTarget);
}

void TestStagesStandIn::Describe(TypeBuilder<TestStagesStandIn>& t) {
  t.Base<TestRecorder>().Order(-200);
}

void TestBootstrapStandIn::Describe(TypeBuilder<TestBootstrapStandIn>& t) {
  t.Base<TestRecorder>().Order(-100);
}

void TestScript::Describe(TypeBuilder<TestScript>& t) { t.Field("value", &TestScript::value); }

}  // namespace nw::test

namespace nw::test {
NW_REGISTER_COMPONENT(TestRecorder)
NW_REGISTER_COMPONENT(TestStagesStandIn)
NW_REGISTER_COMPONENT(TestBootstrapStandIn)
NW_REGISTER_COMPONENT(TestScript)
}  // namespace nw::test
