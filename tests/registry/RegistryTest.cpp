// This program names no component: it links the engine's and the game's libraries the way the
// game does and looks at what registered itself before main. A component whose library the
// linker dropped, or that registered twice, shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ComponentReference.h"
#include "engine/core/Reflection.h"

namespace {

// Every NW_REGISTER_COMPONENT(...) in engine/ and game/, read from the sources by the build.
const std::vector<std::string> kInSources = {
#include "RegisteredInSources.inc"
};

std::vector<std::string> RegisteredNames() {
  std::vector<std::string> names;
  for (const nw::TypeInfo* t : nw::TypeRegistry::Instance().all()) names.push_back(t->name);
  return names;
}

TEST(Registry, EveryComponentInTheSourcesIsRegisteredOnce) {
  ASSERT_GT(kInSources.size(), 50u) << "the build read no registrations from the sources";
  const auto registered = RegisteredNames();
  for (const auto& name : kInSources)
    EXPECT_EQ(std::count(registered.begin(), registered.end(), name), 1) << name;
}

TEST(Registry, HoldsNothingTheSourcesDoNotRegister) {
  for (const auto& name : RegisteredNames())
    EXPECT_NE(std::find(kInSources.begin(), kInSources.end(), name), kInSources.end()) << name;
}

TEST(Registry, EveryConcreteComponentIsCreatedAsItsOwnType) {
  for (const auto& name : kInSources) {
    const nw::TypeInfo* info = nw::TypeRegistry::Instance().Find(name);
    ASSERT_NE(info, nullptr) << name;
    if (!info->create) continue;  // abstract
    auto component = info->create();
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(&component->type(), info) << name;
  }
}

TEST(ComponentReference, DescribesEveryRegisteredComponentWithItsFieldsAndOperations) {
  const std::string reference = nw::ComponentReference();
  for (const nw::TypeInfo* t : nw::TypeRegistry::Instance().all()) {
    const size_t at = reference.find("\n### " + t->name + "\n");
    ASSERT_NE(at, std::string::npos) << t->name;
    const size_t end = reference.find("\n### ", at + 1);
    const std::string section = reference.substr(at, end == std::string::npos ? std::string::npos : end - at);
    EXPECT_EQ(section.find("(no summary yet)"), std::string::npos)
        << t->name << " says in no line what it is for: add t.Summary(\"...\") to its Describe";
    for (const nw::FieldInfo& f : t->fields)
      EXPECT_NE(section.find("| `" + f.name + "` | " + f.typeName() + " | "), std::string::npos) << t->name << "." << f.name;
    for (const nw::OpInfo& o : t->ops) EXPECT_NE(section.find("| `" + o.name + "` | "), std::string::npos) << t->name << "." << o.name;
  }
}

std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ComponentReference, TheDocsPageIsTheCurrentReference) {
  std::ifstream in(NIGHTWAKE_SOURCE_DIR "/docs/components.md");
  std::istringstream madeText(nw::ComponentReference());
  const auto kept = Lines(in), made = Lines(madeText);
  // The page is long: the first line that differs says enough.
  size_t i = 0;
  while (i < kept.size() && i < made.size() && kept[i] == made[i]) ++i;
  EXPECT_TRUE(i == kept.size() && i == made.size())
      << "docs/components.md is out of date at line " << i + 1 << ":\n  kept: " << (i < kept.size() ? kept[i] : "")
      << "\n  made: " << (i < made.size() ? made[i] : "")
      << "\nregenerate it with\n  cmake --build --preset default --target components_doc";
}

}  // namespace
