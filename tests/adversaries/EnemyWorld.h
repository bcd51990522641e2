#pragma once
// The small level of the player tests with one zombie in it: a 30 x 30 m walkable floor (top at
// y 0), the real player, and the extra objects a test asks for. Zombie clips are silent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "game/adversaries/Enemy.h"
#include "game/player/Player.h"
#include "tests/adversaries/GhostWorld.h"
#include "tests/support/LevelFixture.h"

namespace nw::test {

// The zombie's sounds, as silent clips.
inline void RegisterZombieClips(TestWorld& world) {
  auto* audio = world.engine().Get<AudioSystem>();
  for (const char* c : {"zombie_groan_1", "zombie_groan_2", "zombie_attack", "zombie_death"})
    audio->RegisterClip(c, 1.0);
  audio->RegisterClip("ghost_walk_loop", 3.0);
}

struct EnemyLevelOptions {
  Vec3 enemyAt{0, 0, 0};
  std::string enemyFields;  // extra members of the Enemy component
  std::string objects;      // JSON objects added to the level (walls, doors)
  bool walkable = true;     // the floor is ground for the navigation mesh
};

class EnemyLevel : public testing::Test {
 protected:
  void Load(const EnemyLevelOptions& o = {}) {
    RegisterLevelClips(world);
    RegisterZombieClips(world);
    LoadAdversaryLevel(world,
                       WithComponent(R"({ "prefab": "Zombie", "name": "Zombie", "position": )" + Vec(o.enemyAt), "Enemy",
                                     o.enemyFields),
                       o.walkable, o.objects, "Level_Enemy");
    if (HasFatalFailure()) return;
    enemy = world.Find("Zombie")->GetComponent<Enemy>();
    player = PlayerOf(world);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(player, nullptr);
    // Far off while the player wakes, so nothing happens before the test begins.
    PlacePlayer({14, 0.9f, 14});
    world.StepSeconds(6);  // past the wake-up: the player's capsule is on again
    ASSERT_TRUE(player->cc && player->cc->enabled());
    PlacePlayer({14, 0.9f, 14});
    ASSERT_TRUE(enemy->isWaiting());
    world.log().Clear();
  }

  // The player's capsule centre; the player does not move on his own in this level.
  void PlacePlayer(Vec3 p) { player->transform().SetPosition(p); }
  Vec3 enemyPosition() const { return enemy->transform().position(); }
  float flatDistanceToPlayer() const {
    Vec3 d = player->transform().position() - enemyPosition();
    d.y = 0;
    return glm::length(d);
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
  double StepUntilState(Enemy::State s, double limit) {
    return StepUntil([&] { return enemy->state() == s; }, limit);
  }

  TestWorld world;
  Enemy* enemy = nullptr;
  Player* player = nullptr;
};

}  // namespace nw::test
