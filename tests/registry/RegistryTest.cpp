// This program names no component: it links the engine's and the game's libraries the way the
// game does and looks at what registered itself before main. A component whose library the
// linker dropped, or that registered twice, shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
