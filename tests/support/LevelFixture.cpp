/*
 * Writes a test level as JSON text, loads it into a TestWorld and finds the components that tests
 * work with. The options are spliced into the text as they are, so each must be valid JSON for its
 * place. Loading registers the audio clips first and then passes the text to the world. The
 * lookups search the current scene on every call and return null when the object or its component
 * is absent.
 */
#include "tests/support/LevelFixture.h"

#include <gtest/gtest.h>

namespace nw::test {

namespace {
// Brings its own leading comma, so an empty option leaves the JSON valid: "useVR": true becomes ,
// "useVR": true after the existing members.
std::string Members(const std::string& extra) { return extra.empty() ? "" : ", " + extra; }

// The volume is written with six decimals, 0.4 as 0.400000. playOnAwake is false, so loading the
// level does not by itself start these sources.
std::string Audio(const std::string& name, const std::string& clip, float volume, bool loop = false) {
  return R"({ "name": ")" + name + R"(", "components": [ { "component": "AudioSource", "clip": ")" + clip +
         R"(", "volume": )" + std::to_string(volume) + R"(, "loop": )" + (loop ? "true" : "false") +
         R"(, "playOnAwake": false } ] })";
}
}  // namespace

std::string LevelJson(const LevelOptions& o) {
  std::string settings;
  if (o.withSettings) {
    // The block ends in a comma because the Management object always follows it. Without settings
    // the whole block is an empty string.
    settings = R"({ "name": "Settings", "tag": "Settings",
                    "components": [ { "component": "Settings")" +
               Members(o.settingsFields) + R"( } ] },)";
  }
  // Options that extend a list or an object go through Members for their comma, while
  // cameraChildren fills an array of its own and needs none. The floor is 1 high and centred at
  // -0.5, so its top is at height 0. It reaches to x = 30, and the stairs begin at 35, leaving a
  // gap between them. The tag "Playr" is what PlayerOf searches for, so the two must change
  // together.
  return R"({ "objects": [ )" + settings + R"(
    { "name": "Management", "tag": "Management", "components": [
        { "component": "Management", "Stage": )" +
         std::to_string(o.stage) + R"(, "loadableStage": )" + (o.loadable ? "true" : "false") + R"( },
        { "component": "Stages" } ] },
    { "name": "Player", "tag": "Playr", "layer": "Player", "position": [0, 1.1, 0],
      "components": [
        { "component": "Player", "_Voice": "Player/Voice", "_Heartbeat": "Player/Heartbeat",
          "DeathSound": "death", "HitSound1": "hit1", "HitSound2": "hit2", "HitSound3": "hit3")" +
         Members(o.playerFields) + R"( },
        { "component": "CharacterController", "height": 1.8, "radius": 0.3 } ],
      "children": [
        { "name": "Body", "children": [
            { "name": "Head", "position": [0, 0.7, 0], "children": [
                { "name": "Eyes", "children": [
                    { "name": "Main Camera", "tag": "MainCamera",
                      "components": [ { "component": "Camera")" + Members(o.cameraFields) + R"( })" +
         Members(o.cameraComponents) + R"( ],
                      "children": [ )" + o.cameraChildren + R"( ] } ] } ] },
            { "name": "Shoulder", "children": [ { "name": "Arm" } ] } ] },
        { "name": "Interface", "children": [
            { "name": "TouchControls", "active": false }, { "name": "VRMenu", "active": false } ] },
        )" + Audio("Voice", "hit1", 1) + R"(,
        )" + Audio("Heartbeat", "heartbeat", 0.4f, true) + R"( ] },
    { "name": "Objects", "tag": "Objects", "children": [
        { "name": "Corpse1", "position": [20, 0, 20] }, { "name": "Corpse2", "position": [20, 0, -20] } ] },
    { "name": "RespawnPosition", "tag": "RespawnPosition", "children": [
        { "name": "Spawn0" }, { "name": "Spawn1", "position": [5, 2, 0] }, { "name": "Spawn2", "position": [-5, 2, 0] } ] },
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "component": "BoxCollider", "size": [60, 1, 60] } ] },
    { "name": "Stairs", "tag": "Stair", "position": [40, -0.5, 0],
      "components": [ { "component": "BoxCollider", "size": [10, 1, 10] } ] },
    )" + Audio("Lose", "lose", 0.9f) + R"(,
    )" + Audio("WakeUp2", "wakeup", 0.8f) + R"(,
    )" + Audio("WakeUp3", "wakeup", 0.8f) + (o.extraObjects.empty() ? "" : ",\n" + o.extraObjects) + R"( ] })";
}

// The names must match the clips in LevelJson, both those of the audio objects and the player's
// hit and death sounds. A clip added there needs a line here.
void RegisterLevelClips(TestWorld& world) {
  auto* audio = world.engine().Get<AudioSystem>();
  for (const char* c : {"hit1", "hit2", "hit3", "death"}) audio->RegisterClip(c, 0.5);
  audio->RegisterClip("heartbeat", 1.0);
  audio->RegisterClip("lose", 3.0);
  audio->RegisterClip("wakeup", 4.0);
}

// A failed assertion leaves only this function, and the calling test carries on. The lookups below
// may then return null.
void LoadLevel(TestWorld& world, const LevelOptions& o, const std::string& sceneName) {
  RegisterLevelClips(world);
  std::string error;
  ASSERT_TRUE(world.LoadScene(LevelJson(o), &error, sceneName)) << error;
}

Player* PlayerOf(TestWorld& world) {
  GameObject* g = world.scene().FindWithTag("Playr");
  return g ? g->GetComponent<Player>() : nullptr;
}

Management* ManagementOf(TestWorld& world) {
  GameObject* g = world.scene().FindWithTag("Management");
  return g ? g->GetComponent<Management>() : nullptr;
}

// Stages sits on the same object as Management, so both are found through one tag.
Stages* StagesOf(TestWorld& world) {
  GameObject* g = world.scene().FindWithTag("Management");
  return g ? g->GetComponent<Stages>() : nullptr;
}

// Goes by name because the audio objects are written without tags.
AudioSource* SourceOf(TestWorld& world, const std::string& objectName) {
  GameObject* g = world.scene().Find(objectName, true);
  return g ? g->GetComponent<AudioSource>() : nullptr;
}

}  // namespace nw::test
