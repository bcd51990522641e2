// The pistol the levels give the player (Player_Gun, Gun_Pickup, Ammo_Box) with real zombies:
// a shot wakes the sleeping dead within the gun's reach and they come for the player, the
// pickup on a table draws the gun, and a box of rounds fills it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Gun.h"
#include "game/adversaries/objWeapon.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objAmmo.h"
#include "tests/adversaries/EnemyWorld.h"

namespace nw::test {
namespace {

// The fixture level with the real gun under the player's camera, zombies (name, place) under
// "Objects" where the gun looks for them, a walkable floor, and the extra objects given.
class ArmedLevel : public testing::Test {
 protected:
  void Load(const std::vector<std::pair<std::string, Vec3>>& zombies, const std::string& objects = "",
            const std::string& gunFields = "") {
    RegisterLevelClips(world);
    RegisterZombieClips(world);
    auto* audio = world.engine().Get<AudioSystem>();
    for (const char* c : {"gun_shot", "gun_shot_2", "gun_shot_3", "gun_empty_click", "gun_reload"})
      audio->RegisterClip(c, 0.3);
    LevelOptions o;
    o.cameraChildren = R"({ "prefab": "Player_Gun", "children": [ { "name": "Gun", "components": [
        { "component": "Gun")" + (gunFields.empty() ? "" : ", " + gunFields) + " } ] } ] }";
    o.extraObjects = R"({ "name": "NavFloor", "position": [0, -0.1, 0], "scale": [40, 0.2, 40],
                          "components": [ { "component": "NavWalkable" } ] })";
    if (!objects.empty()) o.extraObjects += ", " + objects;
    std::string json = LevelJson(o);
    std::string dead;
    for (const auto& [name, at] : zombies)
      dead += R"({ "prefab": "Zombie", "name": ")" + name + R"(", "position": )" + Vec(at) + " }, ";
    const std::string objectsAt = R"("name": "Objects", "tag": "Objects", "children": [)";
    json.insert(json.find(objectsAt) + objectsAt.size(), dead);
    std::string error;
    ASSERT_TRUE(world.LoadScene(json, &error, "Level_Armed")) << error;
    player = PlayerOf(world);
    gun = world.Find("Player/Body/Head/Eyes/Main Camera/Weapon/Gun")->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    world.StepSeconds(6);  // past the wake-up
  }
  Enemy* Zombie(const std::string& name) { return world.Find("Objects/" + name)->GetComponent<Enemy>(); }
  float FlatDistanceToPlayer(const Enemy* e) const {
    Vec3 d = player->transform().position() - e->transform().position();
    d.y = 0;
    return glm::length(d);
  }

  TestWorld world;
  Player* player = nullptr;
  Gun* gun = nullptr;
};

TEST_F(ArmedLevel, AShotWakesTheSleepingDeadWithinItsReachAndTheyComeForThePlayer) {
  // Out of sight (9 m) every one: 10 m, 12 m (the one aimed at) and 19.8 m off.
  Load({{"Near", {10, 0, 0}}, {"Aimed", {0, 0, -12}}, {"Far", {-14, 0, 14}}}, "", R"("_Ammo": 8)");
  for (const char* name : {"Near", "Aimed", "Far"}) ASSERT_TRUE(Zombie(name)->isWaiting()) << name;
  const float nearFrom = FlatDistanceToPlayer(Zombie("Near"));
  gun->Activate();
  ASSERT_TRUE(gun->Shoot(Zombie("Aimed")));

  EXPECT_FALSE(Zombie("Near")->isWaiting()) << "within 18 m: woken";
  EXPECT_EQ(Zombie("Near")->currentFollowDistance(), 30) << "and provoked, so he follows from afar";
  EXPECT_TRUE(Zombie("Aimed")->isWaiting()) << "the one aimed at is hit, not called";
  EXPECT_TRUE(Zombie("Far")->isWaiting()) << "beyond 18 m the shot is not heard";
  world.StepSeconds(4);
  EXPECT_EQ(Zombie("Near")->state(), Enemy::State::Following);
  EXPECT_LT(FlatDistanceToPlayer(Zombie("Near")), nearFrom - 2) << "he walks to the player on the mesh";
  EXPECT_TRUE(Zombie("Far")->isWaiting());
  EXPECT_EQ(Zombie("Far")->transform().position().x, -14) << "still at his post";
}

TEST_F(ArmedLevel, ThePickupOnATableDrawsTheGunWhereItLandsAndTheRoundsFillIt) {
  Load({}, R"({ "prefab": "Gun_Pickup", "name": "Pistol", "position": [0.4, 0.92, 0.8], "rotation": [0, 100, 90] },
              { "prefab": "Ammo_Box", "name": "Rounds", "position": [-0.4, 0.94, 0.8] })",
       R"("_AmmoBackup": 8)");
  Text* counter = world.Find("Player/Body/Head/Eyes/Main Camera/Weapon/Gun/Counter/Text")->GetComponent<Text>();
  auto shown = [&] {
    int on = 0;
    for (Renderer* r : gun->gameObject().GetComponentsInChildren<Renderer>(true)) on += r->isVisible();
    return on;
  };
  EXPECT_FALSE(gun->IsDrawn());
  EXPECT_EQ(shown(), 0) << "hidden until found";
  EXPECT_FALSE(counter->enabled());

  // The box first: its rounds wait in the reserve of the gun not yet found.
  world.Find("Rounds")->GetComponent<Interactable>()->Action();
  EXPECT_FALSE(world.Find("Rounds")->activeSelf()) << "the box is taken";
  EXPECT_EQ(gun->magazine(), 8);
  EXPECT_EQ(gun->reserve(), 8);

  GameObject* pistol = world.Find("Pistol");
  objWeapon* pickup = pistol->GetComponent<objWeapon>();
  pistol->GetComponent<Interactable>()->Action();
  EXPECT_EQ(&pistol->transform().parent()->gameObject(), world.Find("Player/Body/Head/Eyes/Main Camera/Weapon/ItemTray"));
  EXPECT_TRUE(pickup->isLerping());
  EXPECT_FALSE(gun->IsDrawn()) << "not before it lands";
  world.StepSeconds(pickup->flightTime() + 0.1);
  EXPECT_EQ(world.Find("Pistol"), nullptr) << "the pickup hands over and is gone";
  EXPECT_TRUE(gun->IsDrawn());
  EXPECT_EQ(shown(), 4) << "the four parts of the pistol; the muzzle puff only while it fires";
  EXPECT_TRUE(counter->enabled());
  EXPECT_EQ(counter->text, "8/8");
  ASSERT_TRUE(gun->Shoot(nullptr));
  EXPECT_EQ(shown(), 5) << "the puff of the shot";
  EXPECT_EQ(counter->text, "7/8");
  EXPECT_TRUE(world.Find("Player/Body/Head/Eyes/Main Camera/Weapon/ItemTray")->transform().childCount() == 0)
      << "the tray is free again";
}

TEST_F(ArmedLevel, ABoxOfRoundsWithoutAGunToTakeThemStaysWhereItIs) {
  Load({}, R"({ "prefab": "Ammo_Box", "name": "Rounds", "position": [-0.4, 0.94, 0.8] })");
  // A level whose player carries no gun at all.
  world.scene().Destroy(&gun->gameObject());
  world.Step();
  world.Find("Rounds")->GetComponent<Interactable>()->Action();
  EXPECT_TRUE(world.Find("Rounds")->activeSelf());
  EXPECT_EQ(world.Find("Rounds")->GetComponent<objAmmo>()->ammunitionAmount, 8);
}

}  // namespace
}  // namespace nw::test
