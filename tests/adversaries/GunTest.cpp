// The player's gun: the counter through shots, reloads and an empty click, the cooldown between
// shots, the muzzle flash and the shot sounds, the alarm that wakes enemies within 18 m, the hand
// that only hits with a drawn gun that fires, and the weapon pickup's flight into the tray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Gun.h"
#include "game/adversaries/objWeapon.h"
#include "game/flow/Settings.h"
#include "game/interaction/Hand.h"
#include "game/interaction/ShotTarget.h"
#include "tests/support/TestWorld.h"

namespace nw::test {

// An enemy as the gun sees it: how often it was hit and alarmed.
class FakeEnemy : public Component, public ShotTarget {
  NW_COMPONENT(FakeEnemy)
 public:
  // Sums the damage, whereas AttackPlayer counts calls, so one hit of 3 leaves hits at 3.
  void GetHit(int damage) override { hits += damage; }
  void AttackPlayer() override { ++alarms; }
  int hits = 0, alarms = 0;
};
NW_REGISTER_COMPONENT(FakeEnemy)

namespace {

// The player with a hand and the gun in its hierarchy, the counter text, a muzzle flash, and the
// level's "Objects" holding the enemies a test places.
struct GunWorld {
  // The raw pointers below refer to objects made through this world, so they are good only while
  // it lives.
  TestWorld w;
  GameObject* player = nullptr;
  Gun* gun = nullptr;
  Hand* hand = nullptr;
  Text* counter = nullptr;
  GameObject* flash = nullptr;
  GameObject* objects = nullptr;
  SilentAudioBackend* backend = nullptr;

  // Takes no step itself, so a test can still call SetAmmo or add a Settings object before the
  // gun's first frame. The seed goes to the world, which lets the sound test repeat its run with
  // different draws.
  explicit GunWorld(uint64_t seed = 1) : w(seed) {
    auto* audio = w.engine().Get<AudioSystem>();
    backend = dynamic_cast<SilentAudioBackend*>(&audio->backend());
    player = w.Create("Player");
    player->SetTag("Playr");
    hand = w.Create("Hand", &player->transform())->AddComponent<Hand>();
    GameObject* g = w.Create("Gun", &player->transform());
    g->AddComponent<MeshRenderer>();
    g->AddComponent<AudioSource>();
    gun = g->AddComponent<Gun>();
    gun->shoot1 = audio->RegisterClip("shot_1", 0.3);
    gun->shoot2 = audio->RegisterClip("shot_2", 0.3);
    gun->shoot3 = audio->RegisterClip("shot_3", 0.3);
    // Much shorter than the half second the click test waits, so the click's voice has ended when
    // the reload's is counted.
    gun->empty = audio->RegisterClip("empty", 0.1);
    gun->reload = audio->RegisterClip("reload", 0.4);
    flash = w.Create("Flash", &g->transform());
    // Starts hidden, so a test that finds it active knows the shot switched it on.
    flash->SetActive(false);
    gun->muzzleFlash = flash;
    counter = w.Create("Counter")->AddComponent<Text>();
    gun->ammoText = counter;
    objects = w.Create("Objects");
    objects->SetTag("Objects");
  }
  // Hangs the enemy under the tagged "Objects" node. The alarm reaches enemies there, and an enemy
  // created elsewhere stays quiet, as the stray in the alarm test shows.
  FakeEnemy* Enemy(Vec3 at) {
    GameObject* e = w.Create("Enemy", &objects->transform());
    e->transform().SetPosition(at);
    return e->AddComponent<FakeEnemy>();
  }
  // A shot, then the gun is let cool down.
  bool ShootAndCool(ShotTarget* aimed = nullptr) {
    const bool fired = gun->Shoot(aimed);
    // Longer than the cooldown: the gun is still cooling 0.2 s after a shot and ready a further
    // 0.03 s later. A false result therefore means an empty gun and not a shot fired too soon.
    w.StepSeconds(0.25);
    return fired;
  }
  std::string Shown() const { return counter->text; }
};

// Each row: the reserve the level hands over, then a little script run against the gun —
// 'S' a shot (with its cooldown), 'A'n AddAmmo(n), 'T'n SetAmmo(n) — and the counter afterwards.
struct CounterCase {
  const char* name;
  int reserve;
  const char* script;
  const char* text;
  int fired;
};

// The counter reads magazine/reserve, and a magazine holds 8. In the last row 10 rounds load as
// 8/2, the eighth shot empties the magazine and pulls in the two left (2/0), and the ninth leaves
// 1/0. The refill belongs to the shot that empties the magazine, so no extra click is needed to
// start it.
const CounterCase kCounterCases[] = {
    {"a reserve of 16 fills the magazine", 16, "", "8/8", 0},
    {"eight shots empty the magazine and refill it", 16, "SSSSSSSS", "8/0", 8},
    {"sixteen shots leave nothing, the next clicks", 16, "SSSSSSSSSSSSSSSSS", "0/0", 16},
    {"a reserve below nine moves whole", 5, "", "5/0", 0},
    {"nine in reserve: eight move, one stays", 9, "", "8/1", 0},
    {"SetAmmo empties the magazine first", 16, "T5", "5/0", 0},
    {"AddAmmo to a loaded magazine only fills the reserve", 0, "T5A3", "5/3", 0},
    {"AddAmmo to an empty magazine refills it", 0, "A3", "3/0", 0},
    {"an empty gun clicks and fires nothing", 0, "SS", "0/0", 0},
    {"shooting the magazine dry pulls the reserve in", 10, "SSSSSSSSS", "1/0", 9},
};

class GunCounter : public testing::TestWithParam<CounterCase> {};

TEST_P(GunCounter, CountsShotsReloadsAndTheReserve) {
  const CounterCase& c = GetParam();
  GunWorld g;
  g.gun->SetAmmo(c.reserve);
  g.w.Step();
  int fired = 0;
  for (const char* p = c.script; *p; ++p) {
    if (*p == 'S') {
      fired += g.ShootAndCool() ? 1 : 0;
    } else {
      // One digit follows the letter, so an amount runs from 0 to 9: in "T5" it is '5' - '0' = 5.
      // A letter without its digit would carry p beyond the end of the script.
      const int amount = *(p + 1) - '0';
      (*p == 'A') ? g.gun->AddAmmo(amount) : g.gun->SetAmmo(amount);
      // Skips the digit, which the loop would otherwise take for a command of its own: whatever is
      // not 'S' or 'A' ends up as SetAmmo.
      ++p;
    }
  }
  EXPECT_EQ(g.Shown(), c.text);
  EXPECT_EQ(fired, c.fired);
  // GetAmmo counts both stores, so a counter of "8/1" must give 9.
  EXPECT_EQ(g.gun->GetAmmo(), g.gun->magazine() + g.gun->reserve());
}

INSTANTIATE_TEST_SUITE_P(Table, GunCounter, testing::ValuesIn(kCounterCases),
                         [](const testing::TestParamInfo<CounterCase>& info) {
                           std::string n = info.param.name;
                           // gtest accepts only letters, digits and underscores here and wants
                           // each name once, so two rows may not differ in punctuation alone.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(Gun, TheEmptyClickAndTheReloadSoundOnTheGunsSource) {
  GunWorld g;
  g.w.Step();
  const size_t before = g.backend->voiceCount();
  EXPECT_FALSE(g.gun->Shoot(nullptr));
  EXPECT_EQ(g.backend->voiceCount(), before + 1) << "the click";
  g.w.StepSeconds(0.5);
  // The magazine is empty, so the added rounds move into it at once, and that move is what plays
  // the reload.
  g.gun->AddAmmo(8);
  EXPECT_EQ(g.backend->voiceCount(), before + 1) << "the click is over, the reload plays";
  EXPECT_FALSE(g.gun->coolingDown()) << "a click does not cool the gun";
}

TEST(Gun, TheCarriedRoundsOfTheSettingsLoadTheGunAtStart) {
  GunWorld g;
  GameObject* s = g.w.Create("Settings");
  s->SetTag("Settings");
  // Set before the first step, so the gun finds it when it starts: of 20 rounds 8 go into the
  // magazine and 12 stay in reserve.
  s->AddComponent<Settings>()->ammunition = 20;
  g.w.Step();
  EXPECT_EQ(g.Shown(), "8/12");
  EXPECT_EQ(g.gun->GetAmmo(), 20);
}

TEST(Gun, ASecondShotWithinTheCooldownIsRefusedAndCostsNothing) {
  GunWorld g;
  g.gun->SetAmmo(16);
  g.w.Step();
  ASSERT_TRUE(g.gun->Shoot(nullptr));
  g.w.StepSeconds(0.2);
  EXPECT_TRUE(g.gun->coolingDown());
  EXPECT_FALSE(g.gun->Shoot(nullptr));
  EXPECT_EQ(g.Shown(), "7/8") << "the refused shot took no round";
  g.w.StepSeconds(0.03);  // 0.21 s after the shot
  EXPECT_FALSE(g.gun->coolingDown());
  EXPECT_TRUE(g.gun->Shoot(nullptr));
  EXPECT_EQ(g.Shown(), "6/8");
}

TEST(Gun, TheMuzzleFlashLastsASixthOfASecondAndDiesWithTheGunPutAway) {
  GunWorld g;
  g.gun->SetAmmo(16);
  g.gun->Activate();
  g.w.Step();
  ASSERT_TRUE(g.gun->Shoot(nullptr));
  EXPECT_TRUE(g.flash->activeSelf());
  // The checks bracket a sixth of a second (about 0.167): still lit at 0.14 s, dark at 0.18 s.
  g.w.StepSeconds(0.14);
  EXPECT_TRUE(g.flash->activeSelf());
  g.w.StepSeconds(0.04);
  EXPECT_FALSE(g.flash->activeSelf());

  // Brings the time since the first shot to 0.28 s, past the cooldown, so the next shot is
  // accepted.
  g.w.StepSeconds(0.1);
  ASSERT_TRUE(g.gun->Shoot(nullptr));
  // Well inside the flash's life, so if it is dark after Deactivate, putting the gun away did it
  // and not the timer.
  g.w.StepSeconds(0.05);
  g.gun->Deactivate();
  EXPECT_FALSE(g.flash->activeSelf()) << "put away mid-shot";
  EXPECT_FALSE(g.counter->enabled());
  EXPECT_FALSE(g.gun->GetComponent<Renderer>()->enabled());
}

TEST(Gun, ShotSoundsNeverRepeatAndTheFirstIsNeverTheFirstSound) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    GunWorld g(seed);
    // Enough for all 20 shots, reloads included, so no empty click interrupts the series.
    g.gun->SetAmmo(40);
    g.w.Step();
    std::vector<int> sounds;
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(g.ShootAndCool());
      sounds.push_back(g.gun->lastShotSound());
    }
    EXPECT_NE(sounds.front(), 0) << "seed " << seed;
    for (size_t i = 1; i < sounds.size(); ++i) EXPECT_NE(sounds[i], sounds[i - 1]) << "seed " << seed;
    // Sound 0 is barred from the opening shot; this makes sure it is not barred from the later
    // ones too.
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), 0), 0) << "all three take part";
  }
}

TEST(Gun, AShotWakesTheEnemiesWithinEighteenMetresButNotTheOneItHits) {
  GunWorld g;
  // Only 1 m off, well within earshot, so its silence comes from being the target and not from
  // distance.
  FakeEnemy* aimed = g.Enemy({0, 0, 1});
  FakeEnemy* atEdge = g.Enemy({18, 0, 0});
  FakeEnemy* near = g.Enemy({0, 3, -5});
  FakeEnemy* far = g.Enemy({0, 0, 18.05f});
  // Neither the stray nor the gun is given a position, so distance cannot be what spares it.
  GameObject* outside = g.w.Create("Stray");  // not under "Objects": not one of the level's enemies
  FakeEnemy* stray = outside->AddComponent<FakeEnemy>();
  g.gun->SetAmmo(8);
  g.w.Step();
  ASSERT_TRUE(g.gun->Shoot(aimed));
  EXPECT_EQ(aimed->alarms, 0);
  EXPECT_EQ(atEdge->alarms, 1) << "18.0 m is still in earshot";
  EXPECT_EQ(near->alarms, 1);
  EXPECT_EQ(far->alarms, 0);
  EXPECT_EQ(stray->alarms, 0);

  g.w.StepSeconds(0.1);
  EXPECT_FALSE(g.gun->Shoot(nullptr)) << "cooling down";
  EXPECT_EQ(near->alarms, 1) << "a refused shot makes no noise";
  g.w.StepSeconds(0.2);
  // An enemy may vanish between two shots. The step after this lets the removal take effect, and
  // the next shot must still reach those who remain.
  g.w.scene().Destroy(&near->gameObject());
  g.w.Step();
  ASSERT_TRUE(g.gun->Shoot(nullptr));
  EXPECT_EQ(aimed->alarms, 1) << "a shot at nothing wakes everyone in earshot";
  EXPECT_EQ(atEdge->alarms, 2);
}

TEST(Gun, TheHandHitsOnlyWithADrawnGunThatFires) {
  GunWorld g;
  FakeEnemy* enemy = g.Enemy({0, 0, 3});
  // Stands within the 18 m, so its alarm proves that the hand's call really fired the gun.
  FakeEnemy* other = g.Enemy({0, 0, 6});
  // A single round, so the hand's one good shot also leaves the gun empty for the last check.
  g.gun->SetAmmo(1);
  g.w.Step();
  EXPECT_FALSE(g.hand->CheckForGun()) << "still holstered";
  EXPECT_FALSE(g.hand->Shoot(&enemy->gameObject()));
  EXPECT_EQ(g.gun->GetAmmo(), 1) << "a holstered gun keeps its round";

  g.gun->Activate();
  EXPECT_TRUE(g.hand->CheckForGun());
  EXPECT_TRUE(g.hand->Shoot(&enemy->gameObject()));
  EXPECT_EQ(g.gun->GetAmmo(), 0);
  EXPECT_EQ(enemy->alarms, 0) << "the enemy aimed at is hit, not alarmed";
  EXPECT_EQ(other->alarms, 1);
  EXPECT_FALSE(g.hand->Shoot(&enemy->gameObject())) << "cooling down";
  // Clears the cooldown, which leaves the empty magazine as the only reason to refuse.
  g.w.StepSeconds(0.3);
  EXPECT_FALSE(g.hand->Shoot(&enemy->gameObject())) << "empty: a click, no hit";
}

// --- the pickup ---

struct PickupWorld {
  TestWorld w;
  GameObject* tray = nullptr;
  GameObject* weapon = nullptr;
  objWeapon* pickup = nullptr;
  explicit PickupWorld(bool collider = true) {
    GameObject* cam = w.Create("Camera");
    tray = w.Create("ItemTray", &cam->transform());
    tray->SetTag("ItemTray");
    tray->transform().SetLocalPosition({0, 1.5f, 0});
    weapon = w.Create("Pistol");
    // At the tray's height and 1.7 m from it along Z, so the flight is a straight line of known
    // length.
    weapon->transform().SetPosition({0, 1.5f, 1.7f});
    weapon->AddComponent<MeshRenderer>();
    if (collider) weapon->AddComponent<BoxCollider>();
    pickup = weapon->AddComponent<objWeapon>();
    w.Step();
  }
};

TEST(objWeapon, FliesIntoTheTrayAtItsSpeedOnTheInterfaceLayer) {
  PickupWorld p;
  p.pickup->pickupRotation = {0, 90, 0};
  p.pickup->Action();
  EXPECT_EQ(p.weapon->transform().parent(), &p.tray->transform());
  EXPECT_EQ(p.weapon->layer(), layers::kUI);
  EXPECT_FALSE(p.weapon->GetComponent<BoxCollider>()->enabled());
  EXPECT_NEAR(p.pickup->flightTime(), 1.0f, 1e-4f) << "1.7 m at 1.7 m/s";
  p.w.StepSeconds(0.5);
  EXPECT_TRUE(p.pickup->isLerping());
  // From here the position is local to the tray: 1.7 m less 0.5 s at 1.7 m/s leaves 0.85 m. The
  // tolerance of 0.05 m covers about 0.03 s of flight.
  EXPECT_NEAR(p.weapon->transform().localPosition().z, 0.85f, 0.05f) << "halfway";
  p.w.StepSeconds(0.6);
  EXPECT_FALSE(p.pickup->isLerping());
  EXPECT_NEAR(glm::length(p.weapon->transform().localPosition()), 0.0f, 1e-4f);
  EXPECT_NEAR(p.weapon->transform().localEulerAngles().y, 90.0f, 0.1f);
}

TEST(objWeapon, AnAngleBlendGoesTheLongWayRound) {
  PickupWorld p;
  p.weapon->transform().SetLocalEulerAngles({0, 0, 0});
  p.pickup->pickupRotation = {0, 0, 340};
  p.pickup->Action();
  // Half of the one-second flight. The angle turns 340 degrees in that second, so the 6 degrees
  // allowed below are worth about 0.018 s.
  p.w.StepSeconds(0.5);
  // Number by number, halfway from 0 to 340 is 170; the short way round would be at -10.
  EXPECT_NEAR(std::abs(p.weapon->transform().localEulerAngles().z), 170.0f, 6.0f);
}

TEST(objWeapon, AnOccupiedTrayTakesNothingAndAFlightOfNoLengthArrivesAtOnce) {
  PickupWorld p;
  GameObject* first = p.w.Create("Knife", &p.tray->transform());
  p.pickup->Action();
  EXPECT_EQ(p.weapon->transform().parent(), nullptr) << "the tray holds one item";
  EXPECT_TRUE(p.weapon->GetComponent<BoxCollider>()->enabled());

  p.w.scene().Destroy(first);
  p.w.Step();
  // Makes the target the very spot where the weapon already is, so the flight has zero length and
  // zero duration. Dividing elapsed time by that duration could give NaN, which the finite checks
  // below would catch.
  p.pickup->flytoPos = p.weapon->transform().position() - p.tray->transform().position();
  p.pickup->Action();
  p.w.Step();
  EXPECT_FALSE(p.pickup->isLerping());
  const Vec3 at = p.weapon->transform().localPosition();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST(objWeapon, WithoutAColliderItRemovesItselfAndDestroyThisItemTakesItAway) {
  PickupWorld broken(false);
  EXPECT_TRUE(broken.w.log().Contains("Renderer or Collider is missing on Item!"));
  // The removal takes effect with the step. Only the component goes; the weapon object itself
  // remains and can still be asked for it.
  broken.w.Step();
  EXPECT_EQ(broken.weapon->GetComponent<objWeapon>(), nullptr);

  PickupWorld p;
  p.pickup->Action();
  p.w.StepSeconds(1.2);
  p.pickup->DestroyThisItem();
  // The item moves from the tray to the top of the hierarchy, here the camera, at once. That frees
  // the tray before the object is gone and is why the lookups below use "Camera/Pistol".
  EXPECT_EQ(p.weapon->transform().parent(), &p.tray->transform().root()->gameObject().transform());
  EXPECT_EQ(p.tray->transform().childCount(), 0) << "the tray is free again";
  p.w.StepSeconds(0.4);
  EXPECT_NE(p.w.Find("Camera/Pistol"), nullptr);
  // Brings the wait to 0.6 s. The item was still there at 0.4 s, so its destruction is delayed and
  // falls between the two.
  p.w.StepSeconds(0.2);
  EXPECT_EQ(p.w.Find("Camera/Pistol"), nullptr);
}

}  // namespace
}  // namespace nw::test
