/*
 * Puts a scene together as JSON text, loads it into the caller's world and looks up the parts the
 * tests drive. Members and Driver write the pieces that depend on the options, so the extra fields
 * land in the right component. The pointers handed back belong to the world and last no longer
 * than it does; they are null if no Player was found.
 */
#include "tests/player/MovementFixture.h"

#include <gtest/gtest.h>

namespace nw::test {

namespace {
std::string Members(const std::string& extra) { return extra.empty() ? "" : ", " + extra; }
// At most one driver is enabled, and it alone gets the extra fields; a name that matches none
// leaves all three off.
std::string Driver(const BodyOptions& o, const std::string& name) {
  const bool on = o.driver == name;
  return R"({ "component": ")" + name + R"(", "enabled": )" + (on ? "true" : "false") +
         (on ? Members(o.driverFields) : "") + " }";
}
std::string Vec(Vec3 v) {
  // Appended, not "[" + string: GCC 12 warns falsely (-Wrestrict) about that at -O3.
  return std::string("[").append(std::to_string(v.x)).append(", ").append(std::to_string(v.y))
      .append(", ").append(std::to_string(v.z)).append("]");
}
}  // namespace

Body LoadBody(TestWorld& world, const BodyOptions& o) {
  const std::string json = R"({ "objects": [ )" + o.extraObjects + R"(
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "component": "BoxCollider", "size": [30, 1, 30] } ] },
    { "name": "Player", "tag": "Playr", "layer": "Player", "position": )" + Vec(o.start) + R"(,
      "components": [
        { "component": "CharacterController", "height": 1.8, "radius": 0.3 },
        { "component": "RBCharacterController", "active": true)" + Members(o.bodyFields) + R"( },
        )" + Driver(o, "TouchMovement") + ", " + Driver(o, "ControllerMovement") + ", " +
                           Driver(o, "VRMovement") + R"( ],
      "children": [
        { "name": "Head", "position": [0, 0.7, 0], "children": [
            { "name": "Eyes", "children": [
                { "name": "Main Camera", "tag": "MainCamera",
                  "components": [ { "component": "Camera" } ] } ] } ] } ] } ] })";
  std::string error;
  EXPECT_TRUE(world.LoadScene(json, &error)) << error;
  Body b;
  b.object = world.Find("Player");
  if (!b.object) return b;
  b.rbcc = b.object->GetComponent<RBCharacterController>();
  b.touch = b.object->GetComponent<TouchMovement>();
  b.keys = b.object->GetComponent<ControllerMovement>();
  b.gaze = b.object->GetComponent<VRMovement>();
  // The default start of 0.95 is 0.05 above rest, as half of the 1.8 capsule is 0.9 and the
  // floor's top is at 0.
  world.Step(4);  // settle on the floor
  return b;
}

}  // namespace nw::test
