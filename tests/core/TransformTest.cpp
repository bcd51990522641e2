// Transforms: world and local poses, reparenting, Euler angles.
#include <gtest/gtest.h>

#include "tests/support/Expect.h"

#include "tests/support/TestWorld.h"

namespace nw {
namespace {

class Transforms : public testing::Test {
 protected:
  // A local point (x, y, z) of this parent lies at world (10 + 2z, 2y, -2x): scaled by 2, turned
  // so that +Z goes to +X and +X to -Z, then moved. The expected values in the tests below follow
  // from this.
  void SetUp() override {
    parent = world.Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});  // faces +X: its forward (+Z local) is +X
    parent->transform().SetLocalScale({2, 2, 2});
    child = world.Create("Child", &parent->transform());
  }
  TestWorld world;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
};

TEST_F(Transforms, WorldFollowsLocalThroughTheParent) {
  Transform& t = child->transform();
  ExpectVec(t.position(), {10, 0, 0});  // made below a parent: at its local origin
  t.SetLocalPosition({0, 0, 1});
  ExpectVec(t.position(), {12, 0, 0});
  ExpectVec(t.forward(), {1, 0, 0});
  t.SetPosition({10, 4, 0});
  ExpectVec(t.localPosition(), {0, 2, 0});
  // World identity below a parent turned by 90 degrees needs a local turn of -90, which reads back
  // as 270.
  t.SetRotation(math::Identity());
  ExpectVec(t.localEulerAngles(), {0, 270, 0});
  // Moving the parent moves the child; its local pose stays.
  parent->transform().SetPosition({0, 0, 0});
  ExpectVec(t.position(), {0, 4, 0});
  ExpectVec(t.localPosition(), {0, 2, 0});
  ExpectVec(parent->transform().TransformPoint({0, 0, 1}), {2, 0, 0});
  ExpectVec(parent->transform().InverseTransformPoint({2, 0, 0}), {0, 0, 1});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  GameObject* item = world.Create("Item");
  item->transform().SetPosition({10, 0, 3});
  item->transform().SetEulerAngles({0, 90, 0});
  item->transform().SetParent(&parent->transform());  // keeps the world pose by default
  ExpectVec(item->transform().position(), {10, 0, 3});
  ExpectVec(item->transform().eulerAngles(), {0, 90, 0});
  // World z is -2x, so 3 gives x = -1.5. The local scale has to become 0.5 as well, or the world
  // scale checked below would read 2.
  ExpectVec(item->transform().localPosition(), {-1.5f, 0, 0});
  ExpectVec(item->transform().localEulerAngles(), {0, 0, 0});
  ExpectVec(item->transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(parent->transform().childCount(), 2);
  // The child made in SetUp holds index 0; a newly attached transform goes to the end.
  EXPECT_EQ(parent->transform().GetChild(1), &item->transform());

  item->transform().SetParent(nullptr);
  ExpectVec(item->transform().position(), {10, 0, 3});
  EXPECT_EQ(parent->transform().childCount(), 1);

  item->transform().SetLocalPosition({0, 0, 1});
  item->transform().SetParent(&parent->transform(), false);  // keeps the local pose
  ExpectVec(item->transform().localPosition(), {0, 0, 1});
  ExpectVec(item->transform().position(), {12, 0, 0});

  // A transform cannot go below itself or its own child.
  parent->transform().SetParent(&item->transform());
  // The refused call leaves both links as they were: the parent stays a root and the item stays
  // below it.
  EXPECT_EQ(parent->transform().parent(), nullptr);
  EXPECT_TRUE(item->transform().IsChildOf(parent->transform()));
}

// An object's own flag and its effective state are separate. Only the effective one follows the
// parent, so leaving the inactive parent is enough to bring the child back, without a SetActive
// call.
TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject* off = world.Create("Off");
  off->SetActive(false);
  child->transform().SetParent(&off->transform());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform().SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 set, read;
  } cases[] = {{{0, -90, 0}, {0, 270, 0}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, 0, -45}, {0, 0, 315}},
               {{10, 370, 20}, {10, 10, 20}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set.x << " " << c.set.y << " " << c.set.z);
    child->transform().SetLocalEulerAngles(c.set);
    ExpectVec(child->transform().localEulerAngles(), c.read, 1e-2f);
    // World angles include the parent's 90 degree turn, so only their range is checked here. The
    // upper end is open: a full turn must read as 0, not 360.
    const Vec3 w = child->transform().eulerAngles();
    for (float a : {w.x, w.y, w.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
  // With no local turn, the world angles are the parent's own.
  child->transform().SetLocalEulerAngles({0, 0, 0});
  ExpectVec(child->transform().eulerAngles(), {0, 90, 0}, 1e-2f);
}

}  // namespace
}  // namespace nw
