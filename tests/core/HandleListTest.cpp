/*
 * Checks that HandleList keeps its members in the order they were added, lists each once and
 * shrugs off removing what is not there. Members are held by plain address from outside, so the
 * second test covers one that dies without being removed and another built in its place.
 */
#include "engine/core/HandleList.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace nw::test {
namespace {

struct Thing : Object {
  explicit Thing(int n) : n(n) {}
  int n;
};

std::vector<int> Numbers(const HandleList<Thing>& list) {
  std::vector<int> out;
  for (const Thing* t : list.items()) out.push_back(t->n);
  return out;
}

TEST(HandleList, KeepsTheOrderOfAddingThroughRemovalsAndCompaction) {
  std::vector<std::unique_ptr<Thing>> things;
  HandleList<Thing> list;
  for (int i = 0; i < 200; ++i) {
    things.push_back(std::make_unique<Thing>(i));
    list.Add(things.back().get());
  }
  // Item 5 is among those removed below, so a second entry for it would outlive the removal and
  // show up in the result.
  list.Add(things[5].get());  // already there
  // Only multiples of 3 stay, 67 of the 200.
  for (int i = 0; i < 200; ++i)
    if (i % 3) list.Remove(things[i].get());  // enough holes to compact several times
  list.Remove(things[1].get());                // not there any more
  std::vector<int> expected;
  for (int i = 0; i < 200; i += 3) expected.push_back(i);
  EXPECT_EQ(Numbers(list), expected);
  list.Add(things[1].get());
  expected.push_back(1);
  EXPECT_EQ(Numbers(list), expected) << "added again, it goes to the end";
}

TEST(HandleList, SomethingDestroyedWithoutLeavingReadsAsGoneAndFreesItsAddress) {
  HandleList<Thing> list;
  // Both things in the same storage, one after the other, as an allocator may place them.
  alignas(Thing) unsigned char storage[sizeof(Thing)];
  Thing* first = new (storage) Thing(1);
  list.Add(first);
  first->~Thing();
  EXPECT_TRUE(list.items().empty());
  // This has the same address as the dead one. Compared by address alone, it would pass for
  // already listed and be left out.
  Thing* second = new (storage) Thing(2);
  list.Add(second);
  EXPECT_EQ(Numbers(list), std::vector<int>{2}) << "listed, not taken for the one before it";
  list.Remove(second);
  EXPECT_TRUE(list.items().empty());
  // Placement new leaves the destructor call to the test.
  second->~Thing();
}

}  // namespace
}  // namespace nw::test
