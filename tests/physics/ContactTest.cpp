/*
 * Checks which contact hooks reach components during physics steps, and how bodies respond to
 * forces, gravity and removal. A logging component turns enter and exit hooks into strings in
 * arrival order, so comparing whole lists also catches a hook sent twice or to the wrong side. The
 * trigger tests share a static trigger volume and a kinematic crate parked outside it; they move,
 * add or switch something, step the world so that hooks are delivered, then read the logs. The
 * collision tests build their own worlds with bodies that fall, get pushed or lose their body.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace nw::test {

// Writes every contact hook it receives as "<hook> <other object>".
class ContactLog : public Component {
  NW_COMPONENT(ContactLog)

 public:
  void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.gameObject().name()); }
  // Stays are counted apart from the events, so the exact lists do not depend on how many steps an
  // overlap lasts.
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject().name()); }
  // Each new hit replaces the stored contacts, so they belong to the latest "hit" entry.
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.gameObject->name());
    lastContacts = c.contacts;
  }
  void OnCollisionExit(const Collision& c) override { events.push_back("part " + c.gameObject->name()); }
  std::vector<std::string> events;
  std::vector<ContactPoint> lastContacts;
  int stays = 0;
};
NW_REGISTER_COMPONENT(ContactLog)

namespace {

using Events = std::vector<std::string>;

class TriggerScene : public ::testing::Test {
 protected:
  // The crate's near face is at x=4.75 and the volume ends at x=1, so the closing step runs with
  // both logs attached and nothing touching.
  void SetUp() override {
    w.engine().SetFixedDeltaTime(TestWorld::kDt);  // one physics step a frame
    volume = AddBox(w, "Volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    volumeLog = volume->gameObject().AddComponent<ContactLog>();
    crate = AddBox(w, "Crate", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    body = crate->gameObject().AddComponent<Rigidbody>();
    // A kinematic crate stays where a test puts its transform instead of falling out of place.
    body->SetIsKinematic(true);
    crateLog = crate->gameObject().AddComponent<ContactLog>();
    w.Step();
  }
  TestWorld w;
  BoxCollider* volume;
  BoxCollider* crate;
  Rigidbody* body;
  ContactLog* volumeLog;
  ContactLog* crateLog;
};

TEST_F(TriggerScene, EnterStayAndExitReachBothSides) {
  EXPECT_TRUE(volumeLog->events.empty());
  // The crate now spans x 0.25 to 0.75, wholly inside the volume. Three steps there must still
  // give a single enter.
  crate->transform().SetPosition({0.5f, 0, 0});
  w.Step(3);
  EXPECT_EQ(volumeLog->events, Events{"enter Crate"});
  EXPECT_EQ(crateLog->events, Events{"enter Volume"});
  EXPECT_GT(volumeLog->stays, 0);
  crate->transform().SetPosition({5, 0, 0});
  w.Step(2);
  // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(volumeLog->events, (Events{"enter Crate", "exit Crate"}));
  EXPECT_EQ(crateLog->events, (Events{"enter Volume", "exit Volume"}));
}

TEST_F(TriggerScene, LeavingByDisableDeactivateOrDestroySendsExit) {
  enum How { Disable, Deactivate, Destroy };
  for (How how : {Disable, Deactivate, Destroy}) {
    // The volume and its log outlive the rounds, so old entries must go before the exact
    // comparisons below.
    volumeLog->events.clear();
    BoxCollider* c = AddBox(w, "Visitor", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    c->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    w.Step();
    ASSERT_EQ(volumeLog->events, Events{"enter Visitor"}) << how;
    if (how == Disable) c->SetEnabled(false);
    if (how == Deactivate) c->gameObject().SetActive(false);
    if (how == Destroy) w.scene().Destroy(&c->gameObject());
    w.Step(2);
    EXPECT_EQ(volumeLog->events, (Events{"enter Visitor", "exit Visitor"})) << how;
    // A visitor that was only switched off still exists. It is removed here so that the next round
    // starts with an empty volume; after Destroy, c must not be used again.
    if (how != Destroy) w.scene().Destroy(&c->gameObject());
    w.Step();
  }
}

TEST_F(TriggerScene, ATriggerThatAppearsReportsWhatItAlreadyOverlaps) {
  // Late is created around the crate, which never moves: the enter has to come from the trigger
  // appearing, not from motion.
  BoxCollider* late = AddBox(w, "Late", {5, 0, 0}, {2, 2, 2}, 0, true);
  auto* log = late->gameObject().AddComponent<ContactLog>();
  w.Step();
  EXPECT_EQ(log->events, Events{"enter Crate"});
  // Switching a solid to a trigger counts the same.
  volume->SetEnabled(false);
  // Solid spans y 0 to 1 and the crate y -0.25 to 0.25, so they overlap from the start.
  BoxCollider* solid = AddBox(w, "Solid", {5, 0.5f, 0}, {1, 1, 1});
  auto* solidLog = solid->gameObject().AddComponent<ContactLog>();
  w.Step();
  EXPECT_TRUE(solidLog->events.empty()) << "a solid against a kinematic body sends no collision";
  solid->SetIsTrigger(true);
  w.Step();
  // Late is a trigger and overlaps Solid too, but neither has a body, so Crate is the only entry.
  EXPECT_EQ(solidLog->events, Events{"enter Crate"});
}

// The shelf sits where the crate gets its enter in the first test; the missing Rigidbody is what
// silences the pair.
TEST_F(TriggerScene, NoEventsWithoutABodyOnEitherSide) {
  AddBox(w, "Shelf", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  w.Step(2);
  EXPECT_TRUE(volumeLog->events.empty());
}

TEST_F(TriggerScene, DisabledReceiversAndLayerMatrixAreRespected) {
  volumeLog->SetEnabled(false);
  crate->transform().SetPosition({0.5f, 0, 0});
  w.Step();
  EXPECT_TRUE(volumeLog->events.empty());
  EXPECT_EQ(crateLog->events, Events{"enter Volume"});

  // The crate leaves and its log is cleared before the layers change, so only a fresh enter could
  // fill it. The volume's log is still disabled, which makes the crate's log the one to check.
  crate->transform().SetPosition({5, 0, 0});
  w.Step();
  crateLog->events.clear();
  crate->gameObject().SetLayer(layers::kHandItem);
  volume->gameObject().SetLayer(layers::kPlayer);
  crate->transform().SetPosition({0.5f, 0, 0});
  w.Step();
  EXPECT_TRUE(crateLog->events.empty()) << "hand items and the player never touch";
}

TEST(Collisions, DroppedBoxComesToRestOnTheFloorAndReportsTheHit) {
  TestWorld w;
  AddBox(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  BoxCollider* box = AddBox(w, "Box", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  auto* body = box->gameObject().AddComponent<Rigidbody>();
  body->SetMass(2);
  auto* log = box->gameObject().AddComponent<ContactLog>();
  w.StepSeconds(0.3);
  EXPECT_LT(box->transform().position().y, 3) << "it falls";
  EXPECT_LT(body->velocity().y, -1);
  w.StepSeconds(4);
  // The floor's top is at y=0 and the box is 0.5 high, so its centre rests at 0.25.
  EXPECT_NEAR(box->transform().position().y, 0.25f, 0.03f);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  // The exact list also rules out a bounce or jitter that would break the contact and add "part"
  // and "hit" entries.
  EXPECT_EQ(log->events, Events{"hit Floor"});
  ASSERT_FALSE(log->lastContacts.empty());
  EXPECT_GT(log->lastContacts[0].normal.y, 0.9f) << "the floor pushes up";
  EXPECT_EQ(log->lastContacts[0].otherCollider->gameObject().name(), "Floor");

  // Pushed off the edge of nothing: a thrown box leaves the floor and reports it.
  body->SetVelocity({0, 8, 0});
  w.StepSeconds(0.3);
  EXPECT_EQ(log->events, (Events{"hit Floor", "part Floor"}));
}

TEST(Collisions, ForcesImpulsesAndGravitySwitch) {
  TestWorld w;
  w.engine().SetFixedDeltaTime(0.02);
  GameObject* g = w.Create("Puck");
  g->AddComponent<SphereCollider>();
  auto* body = g->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(2);
  body->AddForce({10, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().x, 5, 1e-4f) << "impulse / mass, at once";
  // VelocityChange ignores the mass of 2: 4 goes in and 4 comes out, where the impulse of 10 gave
  // 5.
  body->AddForce({0, 0, 4}, ForceMode::VelocityChange);
  EXPECT_NEAR(body->velocity().z, 4, 1e-4f);
  body->SetVelocity({0, 0, 0});
  body->AddForce({100, 0, 0});  // over the next step only
  w.Step(5);
  // 100 / 2 * 0.02 = 1 m/s from one step. A force that stayed on would add another 1 m/s with each
  // further step.
  EXPECT_NEAR(body->velocity().x, 100.0f / 2 * 0.02f, 1e-3f);
  EXPECT_NEAR(g->transform().position().y, 0, 1e-5f) << "gravity is off";
  body->SetAngularVelocity({0, 0, 0});
  // The puck has not turned, so its local Y axis is still the world's.
  body->AddRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(body->angularVelocity().y, 1, 1e-4f);
  body->SetUseGravity(true);
  const float y0 = g->transform().position().y;
  w.StepSeconds(0.5);
  EXPECT_LT(g->transform().position().y, y0 - 0.5f);
}

TEST(Collisions, KinematicBodyFollowsItsTransformAndTheRunIsRepeatable) {
  auto run = [] {
    TestWorld w;
    AddBox(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider* pusher = AddBox(w, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 4; ++i) {
      // Crates 0.5 high spaced 0.6 apart leave gaps of 0.1, and each is shifted sideways, so they
      // fall and knock together. Such a pile magnifies small differences between runs.
      BoxCollider* c = AddBox(w, "Crate", {0.2f * i, 0.3f + 0.6f * i, 0.1f * i}, {0.5f, 0.5f, 0.5f});
      crates.push_back(c->gameObject().AddComponent<Rigidbody>());
    }
    for (int f = 0; f < 120; ++f) {
      // 120 moves of 0.03 carry the pusher from x=-2 to 1.6, through the place where the bottom
      // crate starts.
      pusher->transform().Translate({0.03f, 0, 0});
      w.Step();
    }
    std::vector<Vec3> out;
    for (auto* c : crates) out.push_back(c->transform().position());
    EXPECT_GT(out[0].x, 1.0f) << "the kinematic pusher shoved the bottom crate";
    return out;
  };
  // Positions are compared exactly, without a tolerance: both runs must do the same arithmetic in
  // the same order.
  EXPECT_EQ(run(), run());
}

TEST(Collisions, RemovingABodyAtRunTimeLeavesItsColliderAsScenery) {
  TestWorld w;
  w.engine().SetFixedDeltaTime(TestWorld::kDt);
  BoxCollider* box = AddBox(w, "Box", {0, 5, 0}, {1, 1, 1});
  auto* body = box->gameObject().AddComponent<Rigidbody>();
  w.StepSeconds(0.25);
  const float y = box->transform().position().y;
  EXPECT_LT(y, 5);
  EXPECT_EQ(box->attachedRigidbody(), body);
  // Only the Rigidbody component is destroyed; the object and its collider stay.
  w.scene().Destroy(body);
  w.Step();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Read after the step that removes the body, so movement up to then does not count against it.
  const float still = box->transform().position().y;
  w.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(box->transform().position().y, still);
  RaycastHit hit;
  ASSERT_TRUE(Physics(w).Raycast({0, 10, 0}, {0, -1, 0}, hit));
  // The box is 1 high, so a ray from above meets its top 0.5 over the centre: the collider still
  // answers queries where the body left it.
  EXPECT_NEAR(hit.point.y, still + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace nw::test
