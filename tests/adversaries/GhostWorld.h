#pragma once
// The small level of the player tests with the ghost prefab in it: a 30 x 30 m walkable floor
// (top at y 0), the real player (stage runner, management, respawn points), and the markers
// and extra objects a test asks for. The ghost's clips are registered as silent clips.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/adversaries/Ghost.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {

inline std::string Vec(Vec3 v) {
  // Appended, not "[" + string: GCC 12 warns falsely (-Wrestrict) about that at -O3.
  return std::string("[").append(std::to_string(v.x)).append(", ").append(std::to_string(v.y))
      .append(", ").append(std::to_string(v.z)).append("]");
}

inline std::string Marker(Vec3 at) {
  return R"({ "name": "Marker", "tag": "GhostPositions", "position": )" + Vec(at) + " }";
}

// A solid box on `layer`, `size` around `center`.
inline std::string Block(const std::string& name, Vec3 center, Vec3 size, const std::string& layer = "Default",
                         bool trigger = false) {
  return R"({ "name": ")" + name + R"(", "layer": ")" + layer + R"(", "position": )" + Vec(center) +
         R"(, "components": [ { "component": "BoxCollider", "size": )" + Vec(size) +
         R"(, "isTrigger": )" + (trigger ? "true" : "false") + " } ] }";
}

// A prefab instance whose `component` gets the extra members `fields` (JSON, may be empty).
inline std::string WithComponent(const std::string& head, const std::string& component, const std::string& fields) {
  return head + R"(, "components": [ { "component": ")" + component + "\"" + (fields.empty() ? "" : ", " + fields) +
         " } ] }";
}

// The house's real door, named "Door", with extra members of its objDoor and its Interactable.
inline std::string DoorJson(const std::string& doorFields, const std::string& lockFields) {
  return R"({ "prefab": "Door", "name": "Door", "components": [ { "component": "objDoor")" +
         (doorFields.empty() ? "" : ", " + doorFields) + R"( }, { "component": "Interactable")" +
         (lockFields.empty() ? "" : ", " + lockFields) + " } ] }";
}

// The small level with `adversary` (an object node) in it, a walkable floor when asked, and the
// extra objects a test gives.
inline void LoadAdversaryLevel(TestWorld& world, std::string adversary, bool walkable, const std::string& objects,
                               const char* sceneName) {
  if (walkable)
    adversary += R"(, { "name": "NavFloor", "position": [0, -0.1, 0], "scale": [30, 0.2, 30],
                     "components": [ { "component": "NavWalkable" } ] })";
  if (!objects.empty()) adversary += ", " + objects;
  std::string json = LevelJson(LevelOptions{});
  json.insert(json.rfind(']'), ",\n" + adversary + "\n");
  std::string error;
  ASSERT_TRUE(world.LoadScene(json, &error, sceneName)) << error;
}

struct GhostLevelOptions {
  Vec3 ghostAt{0, 0, -8};
  std::string ghostFields;  // extra members of the Ghost component
  std::string objects;      // JSON objects added to the level (markers, walls, doors)
  bool walkable = true;     // the floor is ground for the navigation mesh
};

class GhostLevel : public testing::Test {
 protected:
  void Load(const GhostLevelOptions& o = {}) {
    RegisterLevelClips(world);
    auto* audio = world.engine().Get<AudioSystem>();
    for (const char* c : {"ghost_roar_1", "ghost_roar_2", "ghost_roar_3", "ghost_whisper_loop"})
      audio->RegisterClip(c, 2.0);
    audio->RegisterClip("ghost_scream", 1.0);
    audio->RegisterClip("ghost_attack_hit", 1.0);
    for (const char* c : {"ghost_walk_loop", "ghost_run_loop", "ghost_noise_loop"}) audio->RegisterClip(c, 3.0);

    LoadAdversaryLevel(world, WithComponent(R"({ "prefab": "Ghost", "position": )" + Vec(o.ghostAt), "Ghost", o.ghostFields),
                       o.walkable, o.objects, "Level_Ghost");
    if (HasFatalFailure()) return;
    ghost = world.scene().FindWithTag("Ghost")->GetComponent<Ghost>();
    player = PlayerOf(world);
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(player, nullptr);
    // Past the wake-up: the player's capsule, which her eyes look for, is on again.
    world.StepSeconds(6);
    ASSERT_TRUE(player->cc && player->cc->enabled());
    world.log().Clear();
  }

  // The player's capsule centre; the player does not move on his own in this level.
  void PlacePlayer(Vec3 p) { player->transform().SetPosition(p); }
  Vec3 ghostPosition() const { return ghost->transform().position(); }
  bool Logged(const std::string& line) { return world.log().Contains(line); }

  // Steps up to and through the frame in which she next looks for the player.
  void StepToHerLook() {
    const double due = ghost->nextLookTime();
    do world.Step();
    while (world.engine().time().time < due);
  }

  // Steps until `done` holds; the game seconds it took, or -1 after `limit` seconds.
  double StepUntil(const std::function<bool()>& done, double limit) {
    const double start = world.engine().time().time;
    while (world.engine().time().time - start < limit) {
      world.Step();
      if (done()) return world.engine().time().time - start;
    }
    return -1;
  }
  double StepUntilLogged(const std::string& line, double limit) {
    const int from = static_cast<int>(world.log().entries().size());
    return StepUntil([&] { return world.log().IndexOf(line, from) >= 0; }, limit);
  }

  TestWorld world;
  Ghost* ghost = nullptr;
  Player* player = nullptr;
};

}  // namespace nw::test
