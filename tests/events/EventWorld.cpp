/*
 * Builds the small level the event tests run in and drives the player through it. TriggerJson puts
 * a trigger object together as JSON text, the constructor loads it with the level and runs one
 * second, and the placing and looking methods then move player or camera and step frames so that
 * the triggers can respond. Recording actions write into one static list shared by all worlds; the
 * constructor empties it before loading, so building a second world wipes what the first recorded.
 */
#include "tests/events/EventWorld.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace nw::test {

NW_REGISTER_COMPONENT(RecordingAction)

void RecordingAction::Describe(TypeBuilder<RecordingAction>& t) {
  // The JSON key is "kind", but the member is kindNumber because kind() already has that name.
  t.Field("kind", &RecordingAction::kindNumber).Field("label", &RecordingAction::label);
}

void RecordingAction::Action() { record().push_back(label); }

std::vector<std::string>& RecordingAction::record() {
  static std::vector<std::string> r;
  return r;
}

namespace {
std::string Vec(Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}
}  // namespace

std::string TriggerJson(const std::string& name, Vec3 position, const std::string& eventerFields,
                        bool volume, bool lookTarget, const std::string& components) {
  // The caller passes its fields without a leading comma; it is added here, and only when there
  // are any.
  std::string c = R"({ "component": "Eventer")" + (eventerFields.empty() ? "" : ", " + eventerFields) + " }";
  if (volume)
    c += R"(, { "component": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "component": "EventerCollision" })";
  if (!components.empty()) c += ", " + components;
  std::string children;
  if (lookTarget)
    children = R"(, "children": [ { "name": "Look", "tag": "EventRaycast", "position": [3, 0.8, 3],
        "components": [ { "component": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "component": "EventerRaycast" } ] } ])";
  return R"({ "name": ")" + name + R"(", "position": )" + Vec(position) + R"(, "components": [ )" + c + " ]" +
         children + " }";
}

EventWorld::EventWorld(int stage, const std::string& objects, const std::string& cameraComponents,
                       const std::string& cameraChildren) {
  RecordingAction::record().clear();
  LoadLevel(w, {.stage = stage, .cameraChildren = cameraChildren, .cameraComponents = cameraComponents,
                .extraObjects = objects});
  w.StepSeconds(1);  // the player has control (and its capsule meets volumes) from 0.7 s on
}

void EventWorld::PlacePlayer(Vec3 p) {
  w.Find("Player")->transform().SetPosition(p);
  w.Step(3);
}

void EventWorld::Look(float pitch, float yaw) {
  w.Find("Player/Body/Head/Eyes/Main Camera")->transform().SetRotation(math::Euler({pitch, yaw, 0}));
  w.Step();
}

}  // namespace nw::test

namespace nw::test {
void EventWorld::LookAt(Vec3 point) {
  const Vec3 to = point - w.Find("Player/Body/Head/Eyes/Main Camera")->transform().position();
  // Pitch is negated because looking up is a negative angle: an offset of (0, 1, 1) gives pitch
  // -45 and yaw 0, and (3, 0, 3) gives yaw 45.
  Look(-glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z))), glm::degrees(std::atan2(to.x, to.z)));
}
}  // namespace nw::test
