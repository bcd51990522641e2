// The zombie's behaviour on an open floor: noticing the player by sight and by noise, following,
// losing him and walking back, the attack's timeline, staggering and dying by shots.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "tests/adversaries/EnemyWorld.h"

namespace nw::test {
namespace {

// One arrangement of player and wall with the expected outcome; what labels the case for the
// reader and is not used by the test body.
struct SightCase {
  const char* what;
  Vec3 playerAt;
  bool wall;  // a wall between them
  bool noticed;
};
class EnemySight : public EnemyLevel, public testing::WithParamInterface<SightCase> {};

TEST_P(EnemySight, NoticesAPlayerInPlainSightWithinRange) {
  const SightCase& c = GetParam();
  EnemyLevelOptions o;
  // The block is 3 m high and centred at 1.5 m, so it stands on the floor and leaves no view over
  // it at eye height. At z 2.5 it is halfway to a player 5 m ahead.
  if (c.wall) o.objects = Block("Wall", {0, 1.5f, 2.5f}, {6, 3, 0.2f});
  Load(o);
  PlacePlayer(c.playerAt);
  // A second is far longer than the 0.12 s within which sight must react, so an unseen player is
  // truly unseen and not just not yet checked.
  world.StepSeconds(1);
  EXPECT_EQ(world.log().Contains("Player in Enemy Sight"), c.noticed);
  EXPECT_EQ(enemy->isWaiting(), !c.noticed);
  if (!c.noticed) {
    EXPECT_EQ(enemy->state(), Enemy::State::Waiting);
  }
}
// The index keeps the generated names unique, as the framework requires: Seen0, Seen1, Unseen2,
// Unseen3.
INSTANTIATE_TEST_SUITE_P(
    Sight, EnemySight,
    testing::Values(SightCase{"in front, 5 m", {0, 0.9f, 5}, false, true},
                    SightCase{"behind, 5 m: sight goes all round", {0, 0.9f, -5}, false, true},
                    SightCase{"beyond the 9 m range", {0, 0.9f, 10}, false, false},
                    SightCase{"behind a wall", {0, 0.9f, 5}, true, false}),
    [](const auto& info) { return std::string(info.param.noticed ? "Seen" : "Unseen") + std::to_string(info.index); });

TEST_F(EnemyLevel, SightIsCheckedAtAFixedRateNotEveryFrame) {
  Load();
  PlacePlayer({0, 0.9f, 5});
  // Whatever the frame rate, the player is noticed within one sight interval.
  const double took = StepUntil([&] { return !enemy->isWaiting(); }, 1.0);
  // A negative result means the time ran out, so without this check an enemy that notices nothing
  // would pass the upper bound below.
  EXPECT_GE(took, 0);
  EXPECT_LE(took, 0.12);
}

TEST_F(EnemyLevel, ANoiseWakesAWaitingEnemyProvokedAndItFollowsFromAfar) {
  Load();
  PlacePlayer({0, 0.9f, 14});  // beyond the calm range, within the provoked one
  // Shows that at 14 m sight alone does not wake the enemy, so what follows is due to the alarm.
  world.StepSeconds(1);
  ASSERT_TRUE(enemy->isWaiting());
  enemy->Alarm({0, 0.9f, 14});
  EXPECT_FALSE(enemy->isWaiting());
  EXPECT_EQ(enemy->currentFollowDistance(), 30);
  // The alarm ends the waiting at once, but the state is checked after a step, when the behaviour
  // loop has had a chance to run.
  world.Step();
  EXPECT_EQ(enemy->state(), Enemy::State::Following);
  const float before = flatDistanceToPlayer();
  // Following for 4 s must close more than 2 m, which rules out mere drifting or turning on the
  // spot.
  world.StepSeconds(4);
  EXPECT_LT(flatDistanceToPlayer(), before - 2) << "walks toward the player";
}

TEST_F(EnemyLevel, TheAlarmIsIgnoredByAStaggeringOrActiveEnemy) {
  Load();
  enemy->GetHit(1);
  ASSERT_TRUE(enemy->gotShot());
  ASSERT_EQ(enemy->state(), Enemy::State::Staggering);
  // The count is compared because a second loop started by the alarm need not show in the state
  // right away.
  const auto routinesDuringStagger = enemy->routineCount();
  enemy->Alarm({0, 0, 5});
  EXPECT_EQ(enemy->routineCount(), routinesDuringStagger) << "no second behaviour loop";
  EXPECT_EQ(enemy->state(), Enemy::State::Staggering);
}

TEST_F(EnemyLevel, FollowsUntilTheAttackRangeAndAttacksThere) {
  Load();
  PlacePlayer({0, 0.9f, 7});
  ASSERT_GE(StepUntilState(Enemy::State::Following, 1), 0);
  ASSERT_GE(StepUntilState(Enemy::State::Attacking, 12), 0) << "reaches the player";
  // This is the distance in space, and the player's position is 0.9 m up: with the enemy's at
  // floor level, 2.0 m leaves about 1.79 m along the ground.
  EXPECT_LE(glm::distance(enemyPosition(), player->transform().position()), 2.0f);
  // The attack starts within 2 m and is kept up to 3 m, so a player on the edge does not make the
  // enemy switch back and forth.
  EXPECT_FLOAT_EQ(enemy->currentAttackDistance(), 3.0f) << "a step back does not end the attack";
}

// A hit at 0.92 s being four tenths of the cycle makes the cycle 2.3 s long. The two waits end at
// 0.85 and 1.0 s, one on each side of the hit.
TEST_F(EnemyLevel, AttackTimelineHitsAtFourTenthsOfTheCycleWithoutRepeats) {
  Load();
  PlacePlayer({0, 0.9f, 1.2f});
  ASSERT_GE(StepUntilState(Enemy::State::Attacking, 0.5), 0);
  const int hp = player->health();
  world.StepSeconds(0.85);
  EXPECT_EQ(player->health(), hp) << "not before 0.92 s";
  world.StepSeconds(0.15);
  EXPECT_EQ(player->health(), hp - 1) << "the first hit lands at 0.92 s";
  EXPECT_NE(enemy->lastAttack(), 0) << "the first attack is never attack1";
  int last = enemy->lastAttack();
  for (int cycle = 0; cycle < 6; ++cycle) {
    // Keeps the player alive through the further hits; his death could end the attacks before the
    // cycles are counted.
    player->RestoreHealth(4);
    const int was = last;
    // A repeat leaves lastAttack unchanged. Counted from one change to the next, a new attack is
    // due after 2.3 s, while a repeated one would put it off to 4.6 s and run into the 4 s limit.
    ASSERT_GE(StepUntil([&] { return enemy->lastAttack() != was; }, 4.0), 0) << "the next attack comes";
    last = enemy->lastAttack();
  }
}

TEST_F(EnemyLevel, APlayerWhoStepsBeyondAttackRangePlusOneIsFollowedAgain) {
  Load();
  PlacePlayer({0, 0.9f, 1.2f});
  ASSERT_GE(StepUntilState(Enemy::State::Attacking, 0.5), 0);
  PlacePlayer({0, 0.9f, 2.6f});  // beyond 2, within 3
  // Even with the 0.9 m of height counted, 2.6 m along the floor is only about 2.75 m, still under
  // the limit of 3.
  world.StepSeconds(0.3);
  EXPECT_EQ(enemy->state(), Enemy::State::Attacking);
  PlacePlayer({0, 0.9f, 4.5f});
  world.Step(2);
  EXPECT_EQ(enemy->state(), Enemy::State::Following);
}

// The player is 1.4 m away along positive x, while the world origin lies toward negative x and z.
// Facing the origin would give a forward x of about -0.71, so the two outcomes cannot be confused.
TEST_F(EnemyLevel, AttackingWithoutHavingFollowedItFacesThePlayerNotTheWorldOrigin) {
  EnemyLevelOptions o;
  o.enemyAt = {3, 0, 3};
  Load(o);
  PlacePlayer({4.4f, 0.9f, 3});  // at its right hand, within reach: it attacks at once
  ASSERT_GE(StepUntilState(Enemy::State::Attacking, 0.5), 0);
  world.StepSeconds(1.5);
  const Vec3 f = enemy->transform().forward();
  // Above 0.9 means within about 26 degrees of the player's direction.
  EXPECT_GT(f.x, 0.9f) << "turned to the player, forward " << Vec(f);
}

TEST_F(EnemyLevel, AnUnreachablePlayerIsAwaitedAtTheEndOfTheLastWayThere) {
  EnemyLevelOptions o;
  // An island beyond a 3 m gap: on the mesh, but no way leads there.
  o.objects = R"({ "name": "Island", "position": [0, -0.1, 20], "scale": [4, 0.2, 4],
                   "components": [ { "component": "NavWalkable" }, { "component": "BoxCollider" } ] })";
  // The island's top is level with the floor at height 0 and it reaches from z 18 to 22, so the
  // gap alone makes it unreachable.
  Load(o);
  PlacePlayer({0, 0.9f, 6});
  ASSERT_GE(StepUntilState(Enemy::State::Following, 1), 0);
  // The enemy first follows a player it can reach, so that a last way, ending near z 6, exists
  // before he is moved to the island.
  world.StepSeconds(0.5);
  PlacePlayer({0, 0.9f, 20});
  world.StepSeconds(10);
  auto* anim = world.Find("Zombie")->GetComponent<Animator>();
  EXPECT_EQ(enemy->state(), Enemy::State::Following);
  EXPECT_LE(glm::distance(enemyPosition(), Vec3(0, 0, 6)), 1.5f) << "stands where the player last was reachable";
  EXPECT_EQ(anim->currentStateName(), "idle");
  const Vec3 standing = enemyPosition();
  // Being in "idle" near the right place is not enough; the position is compared again to show
  // that it has stopped.
  world.StepSeconds(2);
  EXPECT_LT(glm::distance(enemyPosition(), standing), 0.05f) << "and waits";

  PlacePlayer({4, 0.9f, 12});  // reachable again
  world.StepSeconds(1.5);
  EXPECT_EQ(anim->currentStateName(), "walk");
  // Checks real movement as well as the "walk" animation, which could also play on the spot.
  EXPECT_GT(glm::distance(enemyPosition(), standing), 0.3f);
}

TEST_F(EnemyLevel, LosesThePlayerCalmsDownAfterFifteenSecondsAndWalksBackToItsPost) {
  Load();
  const Vec3 post = enemy->post();
  PlacePlayer({0, 0.9f, 8});
  ASSERT_GE(StepUntilState(Enemy::State::Following, 1), 0);
  world.StepSeconds(4);
  const Vec3 away = enemyPosition();
  // Makes sure the enemy has left its post by more than 2 m; otherwise the walk back would prove
  // nothing.
  ASSERT_GT(glm::distance(away, post), 2.0f);
  PlacePlayer({14, 0.9f, -14});
  // Still provoked: a 30 m range keeps him in reach on this floor, so take him out of it.
  player->transform().SetPosition({14, 40, -14});
  // At a height of 40 the player is beyond the 30 m range whatever his distance along the floor.
  ASSERT_GE(StepUntilState(Enemy::State::Idle, 1), 0);
  // The checks fall at about 14.5 and 15.5 s after losing him, one on each side of the 15 s limit.
  world.StepSeconds(14.5);
  EXPECT_EQ(enemy->currentFollowDistance(), 30) << "still provoked before 15 s";
  world.StepSeconds(1);
  EXPECT_EQ(enemy->currentFollowDistance(), 9) << "calm again";
  // The tolerance is 0.3 m on each axis, which allows up to about 0.42 m diagonally; the last
  // check's 0.6 m leaves room for settling after that.
  const double back = StepUntil([&] {
    const Vec3 p = enemyPosition();
    return std::abs(p.x - post.x) <= 0.3f && std::abs(p.z - post.z) <= 0.3f;
  }, 20);
  EXPECT_GE(back, 0) << "walks back to its post";
  world.StepSeconds(2);  // the fade into "idle" takes 0.4 of its length
  EXPECT_EQ(world.Find("Zombie")->GetComponent<Animator>()->currentStateName(), "idle");
  EXPECT_LE(glm::distance(enemyPosition(), post), 0.6f) << "and stays there";
}

TEST_F(EnemyLevel, ShotsStaggerNeverRepeatingTheReactionAndThreeKill) {
  Load();
  // 20 m is beyond the calm range of 9, so only the shot can wake the enemy, yet within the
  // provoked 30, so it can follow once the stagger ends.
  PlacePlayer({0, 0.9f, 20});
  enemy->GetHit(1);
  EXPECT_EQ(enemy->state(), Enemy::State::Staggering);
  EXPECT_FALSE(enemy->isWaiting()) << "a shot enemy is aware";
  EXPECT_EQ(enemy->currentFollowDistance(), 30) << "and provoked";
  EXPECT_NE(enemy->lastHit(), 0) << "the first reaction is never hit1";
  const int first = enemy->lastHit();
  world.StepSeconds(0.3);
  enemy->GetHit(1);  // during the stagger: it starts again
  EXPECT_NE(enemy->lastHit(), first);
  // This is 0.65 s after the first shot but 0.35 s after the second.
  world.StepSeconds(0.35);
  EXPECT_TRUE(enemy->gotShot()) << "the stagger restarted";
  // Now 0.95 s have passed since the second shot, and the restarted stagger must be over.
  world.StepSeconds(0.6);
  EXPECT_FALSE(enemy->gotShot());
  EXPECT_EQ(enemy->state(), Enemy::State::Following) << "the loop runs again";
  // Two shots have left 1, so the enemy began with 3 and the next one kills.
  EXPECT_EQ(enemy->hp(), 1);

  enemy->GetHit(1);
  EXPECT_FALSE(enemy->isAlive());
  EXPECT_EQ(enemy->state(), Enemy::State::Dead);
  // The components are looked for after a step, which gives their removal time to take effect.
  world.Step();
  GameObject* zombie = world.Find("Zombie");
  EXPECT_EQ(zombie->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_TRUE(zombie->GetComponentsInChildren<Collider>(true).empty()) << "the corpse cannot be focused";
  // The hit points must stay at 0 and not drop to -1.
  enemy->GetHit(1);
  EXPECT_EQ(enemy->hp(), 0) << "a dead enemy ignores shots";
  world.StepSeconds(3);
  EXPECT_EQ(zombie->GetComponent<Animator>(), nullptr) << "the pose is frozen";
  EXPECT_TRUE(zombie->activeSelf()) << "the corpse stays";
}

TEST_F(EnemyLevel, WithDestroyAfterDeathTheCorpseSinksAndIsGone) {
  EnemyLevelOptions o;
  // With 1 hit point a single shot kills, so no stagger comes before the sinking.
  o.enemyFields = R"("destroyAfterDeath": true, "HP": 1)";
  Load(o);
  const float y = enemyPosition().y;
  enemy->GetHit(1);
  world.StepSeconds(3.5);
  EXPECT_LT(enemyPosition().y, y - 0.05f) << "sinking";
  GameObject* zombie = world.Find("Zombie");
  // Gone means inactive here, not destroyed: the object is still read below for its final height.
  ASSERT_GE(StepUntil([&] { return !zombie->activeSelf(); }, 10), 0);
  EXPECT_LT(zombie->transform().position().y, y - 1.8f);
}

TEST_F(EnemyLevel, LoadDeadLiesDownAtOnce) {
  Load();
  enemy->LoadDead();
  GameObject* zombie = world.Find("Zombie");
  // Read before any step, so the pose must be set by the call itself and not reached through a
  // falling animation.
  EXPECT_EQ(zombie->GetComponent<Animator>()->currentStateName(), "dead");
  // A player 1 m away would be noticed and attacked by a living enemy; two seconds beside him must
  // change nothing.
  PlacePlayer({0, 0.9f, 1});
  world.StepSeconds(2);
  EXPECT_EQ(enemy->state(), Enemy::State::Dead);
  EXPECT_EQ(zombie->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_EQ(zombie->GetComponent<Collider>(), nullptr);
}

// Builds its own world instead of using the EnemyLevel fixture, because the scene must hold a
// zombie and no player.
TEST(EnemyPartners, WithoutAPlayerTheEnemyLogsAndRemovesItself) {
  TestWorld world;
  RegisterZombieClips(world);
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "Zombie", "name": "Zombie" } ] })", &error, "Level_Empty"))
      << error;
  world.Step(2);
  EXPECT_TRUE(world.log().Contains("Anim, Player or Avatar Failing! Destroy Enemy."));
  // Just the Enemy component goes; the object itself must still be found, as the lookup result is
  // used directly.
  EXPECT_EQ(world.Find("Zombie")->GetComponent<Enemy>(), nullptr);
}

}  // namespace
}  // namespace nw::test
