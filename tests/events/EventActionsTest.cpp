// The event actions one by one: doors driven to a wanted state, locks, pushes, teleports with
// their timing, fades, scares, ammunition boxes, health, music fades and animations.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMesh.h"
#include "game/events/Event_Animation.h"
#include "game/events/Event_Door.h"
#include "game/events/Event_Fade.h"
#include "game/events/Event_GameObject.h"
#include "game/events/Event_Interactable.h"
#include "game/events/Event_JumpScare.h"
#include "game/events/Event_MoveObject.h"
#include "game/events/Event_RegainHP.h"
#include "game/events/Event_SFX.h"
#include "game/events/Event_SpawnAmmo.h"
#include "game/events/Event_Teleport.h"
#include "game/events/MusicFade.h"
#include "game/interaction/AmmoCount.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objAmmo.h"
#include "game/interaction/objDoor.h"
#include "tests/events/EventWorld.h"

namespace nw::test {

// A gun as the ammunition box sees it: only its count of rounds.
class FakeGun : public Component, public AmmoCount {
  NW_COMPONENT(FakeGun)
 public:
  int rounds = 0;
  int GetAmmo() const override { return rounds; }
  void AddAmmo(int amount) override { rounds += amount; }
};
NW_REGISTER_COMPONENT(FakeGun)

// A music source as Event_SFX sees it.
class FakeMusic : public Component, public MusicFade {
  NW_COMPONENT(FakeMusic)
 public:
  void FadeAudio(float myValue, float myTime) override {
    lastValue = myValue;
    lastTime = myTime;
  }
  // No test fades to -1, so a check on these fields fails if FadeAudio was never called.
  float lastValue = -1, lastTime = -1;
};
NW_REGISTER_COMPONENT(FakeMusic)

namespace {

// An object must exist at the path, because the result of Find is used without a check. The
// component itself may be absent, and the caller then gets null.
template <class T>
T* On(EventWorld& e, const std::string& path) {
  return e.w.Find(path)->GetComponent<T>();
}

// Two entries for the inside of a components array, with no comma before or after; whoever splices
// them in adds its own. The alpha of 1 is where the fade test starts from.
const char* kBox = R"({ "component": "MeshFilter", "mesh": "Box" },
    { "component": "MeshRenderer", "materials": [ { "shader": "Standard", "_Color": [0.5, 0.5, 0.5, 1] } ] })";

// Each row gets a fresh world. The rows also fix the order of the work: a locked door is unlocked
// before it opens, an open one closes before it locks, and a door that is already open takes the
// lock without moving.
TEST(EventDoor, DrivesTheDoorToTheWantedStateTable) {
  struct Case {
    const char* what;
    bool startOpen, startLocked;
    bool open, lock;
    bool endsOpen, endsLocked;
  } cases[] = {
      {"open + lock on an open door: not moved, ends locked", true, false, true, true, true, true},
      {"shut + unlock on a locked shut door: unlocked, stays shut", false, true, false, false, false, false},
      {"shut on an open door: closes", true, false, false, false, false, false},
      {"open on a locked shut door: unlocked first, then opens", false, true, true, false, true, false},
      {"shut + lock on an open door: closes, then locks", true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventWorld e(1, std::string(R"({ "name": "Door", "position": [0, 0, 5],
        "components": [ { "component": "objDoor", "doorOpenAngle": 90, "doorOpenAngle2": -90 },
                        { "component": "Interactable" },
                        { "component": "BoxCollider", "isTrigger": true, "center": [0, 1.1, 0], "size": [0.2, 2.2, 2] } ],
        "children": [ { "name": "Leaf", "position": [0.45, 1, 0] } ] },
      { "name": "Event", "components": [ { "component": "Event_Door", "_Door": "Door", "_Open": )") +
                        (c.open ? "true" : "false") + R"(, "_Lock": )" + (c.lock ? "true" : "false") + " } ] }");
    objDoor* door = On<objDoor>(e, "Door");
    Interactable* lock = On<Interactable>(e, "Door");
    if (c.startOpen) door->OpenDoorManual();
    e.w.StepSeconds(2);
    lock->SetLocked(c.startLocked);
    On<Event_Door>(e, "Event")->Action();
    // No frame runs between Action and these checks, so status and lock must change inside the
    // call, not when the leaf has finished turning. Every status other than Closed counts as open.
    EXPECT_EQ(door->doorStatus != objDoor::DoorStatus::Closed, c.endsOpen);
    EXPECT_EQ(lock->locked(), c.endsLocked);
  }
}

// The third row ticks both boxes on an unlocked drawer and expects it unlocked: the lock is
// applied first and the unlock has the last word.
TEST(EventInteractable, LockThenUnlockThenDestroyTable) {
  struct Case {
    bool lock, unlock, destroy;
    bool startLocked;
    bool endsLocked, gone;
  } cases[] = {
      {true, false, false, false, true, false},  {false, true, false, true, false, false},
      {true, true, false, false, false, false},  {false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lock << c.unlock << c.destroy);
    auto flag = [](bool b) { return b ? "true" : "false"; };
    EventWorld e(1, std::string(R"({ "name": "Drawer", "components": [ { "component": "BoxCollider" }, { "component": "Interactable" } ] },
        { "name": "Event", "components": [ { "component": "Event_Interactable", "_Target": "Drawer", "_Lock": )") +
                        flag(c.lock) + R"(, "_Unlock": )" + flag(c.unlock) + R"(, "_Destroy": )" + flag(c.destroy) +
                        " } ] }");
    On<Interactable>(e, "Drawer")->SetLocked(c.startLocked);
    On<Event_Interactable>(e, "Event")->Action();
    e.w.Step();
    GameObject* drawer = e.w.Find("Drawer");
    EXPECT_EQ(drawer == nullptr, c.gone);
    if (drawer) {
      EXPECT_EQ(drawer->GetComponent<Interactable>()->locked(), c.endsLocked);
    }
  }
}

// A later flag replaces an earlier one and the directions are not summed: left with right gives
// (1, 0, 0), not zero, and forward with up gives (0, 1, 0), not a diagonal.
TEST(EventMoveObject, TheLastTickedDirectionWinsTable) {
  struct Case {
    Direction1 flags;
    Vec3 direction;
  } cases[] = {
      {{}, {0, 0, 0}},
      {{.forward = true}, {0, 0, 1}},
      {{.back = true}, {0, 0, -1}},
      {{.left = true, .right = true}, {1, 0, 0}},
      {{.forward = true, .up = true}, {0, 1, 0}},
      {{.forward = true, .down = true}, {0, -1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.flags.Resolve(), c.direction);
}

TEST(EventMoveObject, AddsABodyAndPushesInTheObjectsOwnAxes) {
  // Turned a quarter to the right, so its own forward is the world's +X.
  const std::string objects = std::string(R"({ "name": "Book", "position": [0, 5, 5], "rotation": [0, 90, 0],
        "components": [ )") + kBox + R"(, { "component": "BoxCollider" } ] },
      { "name": "Push", "components": [ { "component": "Event_MoveObject", "_GameObject": "Book", "_MovePower": 500,
                                          "selectDirection": { "forward": true } } ] },
      { "name": "Still", "components": [ { "component": "Event_MoveObject", "_GameObject": "Book" } ] })";
  EventWorld e(1, objects);
  EXPECT_EQ(e.w.Find("Book")->GetComponent<Rigidbody>(), nullptr);
  // Still goes first, so the body it adds is the one Push finds; the pointer taken from it is read
  // again after the push.
  On<Event_MoveObject>(e, "Still")->Action();
  Rigidbody* body = e.w.Find("Book")->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  e.w.Step(4);
  EXPECT_NEAR(body->velocity().x, 0, 1e-4) << "no flag: a body, but no push";
  On<Event_MoveObject>(e, "Push")->Action();
  e.w.Step(4);
  // A push along the world's axes would show in z; the quarter turn moves it to x. The bound of 1
  // only tells a push from rest and is no exact speed.
  EXPECT_GT(body->velocity().x, 1);
  EXPECT_NEAR(body->velocity().z, 0, 1e-3);
}

// The timer is the stay at the target in seconds; 0 stands for a one-way teleport.
struct TeleportCase {
  float timer;
  bool comesBack;
};

TEST(EventTeleport, BlinksAwayAndBackOnTime) {
  for (const TeleportCase c : {TeleportCase{0, false}, TeleportCase{5, true}}) {
    SCOPED_TRACE(c.timer);
    EventWorld e(1, R"({ "name": "Target", "position": [10, 1.1, -10] },
        { "name": "Event", "components": [ { "component": "Event_Teleport", "_TargetTransform": "Target", "Timer": )" +
                        std::to_string(c.timer) + " } ] }");
    GameObject* player = e.w.Find("Player");
    player->transform().SetPosition({2, 1.1f, 3});
    player->transform().SetRotation(math::Euler({0, 40, 0}));
    auto* teleport = On<Event_Teleport>(e, "Event");
    const double t0 = e.w.engine().time().time;
    teleport->Action();
    teleport->Action();  // ignored while the first one runs
    EXPECT_TRUE(teleport->active());
    // The jump falls between 0.05 s and 0.15 s after the call: x is still 2 at the first check and
    // 10 at the second.
    e.w.StepSeconds(0.05);
    EXPECT_NEAR(player->transform().position().x, 2, 1e-3) << "eyes still closing";
    e.w.StepSeconds(0.1);
    EXPECT_NEAR(player->transform().position().x, 10, 1e-3);
    EXPECT_NEAR(player->transform().eulerAngles().y, 40, 0.01) << "the rotation is kept";
    // Steps to a time counted from t0 rather than by a further interval, so rounding to whole
    // frames does not add up. It can overshoot by up to one frame.
    auto until = [&](double t) {
      while (e.w.engine().time().time < t0 + t) e.w.Step();
    };
    // A one-way teleport is over by now, while the timed one stays active through its whole stay.
    until(0.25);
    EXPECT_EQ(teleport->active(), c.comesBack);
    until(5.25);
    EXPECT_NEAR(player->transform().position().x, 10, 1e-3);
    // The way back falls between 5.25 s and 5.35 s, but the teleport ends only by 5.45 s: position
    // and active() do not change together.
    until(5.35);
    EXPECT_NEAR(player->transform().position().x, c.comesBack ? 2 : 10, 1e-3);
    EXPECT_EQ(teleport->active(), c.comesBack);
    until(5.45);
    EXPECT_FALSE(teleport->active());
  }
}

// Counted from the call: at 0.45 s the delay of 0.5 s still runs; at 1.05 s the fade is 0.55 s
// into its 1 s, so alpha is about 1 - 0.55 = 0.45; at 2.05 s it is long over.
TEST(EventFade, FadesOutToItsLastStepBelowTheEnd) {
  EventWorld e(1, std::string(R"({ "name": "Figure", "components": [ )") + kBox + R"( ] },
      { "name": "Event", "components": [ { "component": "Event_Fade", "_GameObject": "Figure", "_time": 1, "_delay": 0.5 } ] })");
  On<Event_Fade>(e, "Event")->Action();
  // Looks the material up anew on each call, so the value comes from whichever one the renderer
  // holds at that moment.
  auto alpha = [&] { return e.w.Find("Figure")->GetComponent<MeshRenderer>()->sharedMaterial()->color().a; };
  e.w.StepSeconds(0.45);
  EXPECT_FLOAT_EQ(alpha(), 1) << "waiting out the delay";
  e.w.StepSeconds(0.6);
  EXPECT_NEAR(alpha(), 0.45f, 0.05f);
  e.w.StepSeconds(1);
  // The fade stops one step short of its end and alpha stays at that last value; an exact zero
  // would fail here.
  EXPECT_GT(alpha(), 0);
  EXPECT_LT(alpha(), 0.05f);
}

// With a delay of 0.5 s and a time of 1 s the figure is visible from 0.5 s to 1.5 s after the
// call. The checks sit 0.05 s on either side of both edges.
TEST(EventJumpScare, HiddenUntilItsMomentThenShownBriefly) {
  EventWorld e(1, R"({ "name": "Figure" },
      { "name": "Event", "components": [ { "component": "Event_JumpScare", "_GameObject": "Figure", "_time": 1, "_delay": 0.5 } ] })");
  GameObject* figure = e.w.Find("Figure");
  // The JSON does not switch the figure off; the event does so while the level starts, before its
  // Action is called.
  EXPECT_FALSE(figure->activeSelf());
  On<Event_JumpScare>(e, "Event")->Action();
  e.w.StepSeconds(0.45);
  EXPECT_FALSE(figure->activeSelf());
  e.w.StepSeconds(0.1);
  EXPECT_TRUE(figure->activeSelf());
  e.w.StepSeconds(0.9);
  EXPECT_TRUE(figure->activeSelf());
  e.w.StepSeconds(0.1);
  EXPECT_FALSE(figure->activeSelf());
}

// The box holds what the gun lacks to 16 rounds: 10 held gives 6, 1 gives 15. From 16 up there is
// nothing to add and the box is hidden. The picture follows the amount: 6 and 8 use Box1, 12 uses
// Box2, 15 uses Box3.
TEST(EventSpawnAmmo, MakesUpTheDifferenceTable) {
  struct Case {
    int held;
    bool shown;
    const char* label;
    const char* texture;
  } cases[] = {{10, true, "6", "Box1"}, {1, true, "15", "Box3"}, {8, true, "8", "Box1"},
               {4, true, "12", "Box2"}, {16, false, "", ""},     {20, false, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    EventWorld e(1, std::string(R"({ "name": "AmmoBox", "components": [ )") + kBox + R"(, { "component": "objAmmo" } ],
          "children": [ { "name": "Label", "components": [ { "component": "TextMesh" } ] } ] },
        { "name": "Event", "components": [ { "component": "Event_SpawnAmmo", "_TargetAmmoBox": "AmmoBox" } ] },
        { "name": "Gun", "components": [ { "component": "FakeGun" } ] })");
    // The gun is looked for below the player.
    e.w.Find("Gun")->transform().SetParent(&e.w.Find("Player")->transform());
    auto* spawn = On<Event_SpawnAmmo>(e, "Event");
    for (const char* name : {"Box1", "Box2", "Box3"}) {
      // The fourth character of the name, its digit, picks the member. The nested conditional
      // yields the member itself, so the assignment at its end writes into it.
      auto t = std::make_shared<Texture>(name, 4, 4);
      (name[3] == '1' ? spawn->texAmmoBox1 : name[3] == '2' ? spawn->texAmmoBox2 : spawn->texAmmoBox3) = t;
    }
    e.w.Find("Player/Gun")->GetComponent<FakeGun>()->rounds = c.held;
    // The gun joined after the start: a level restarted with it in place finds it.
    spawn->Start();
    spawn->Action();
    GameObject* box = e.w.Find("AmmoBox");
    EXPECT_EQ(box->activeSelf(), c.shown);
    // Rows without a box stop here: their label is empty, and std::stoi throws on an empty string.
    if (!c.shown) continue;
    EXPECT_EQ(box->GetComponent<objAmmo>()->ammunitionAmount, std::stoi(c.label));
    EXPECT_EQ(e.w.Find("AmmoBox/Label")->GetComponent<TextMesh>()->text, c.label);
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture()->name(), c.texture);
  }
}

// No Action is called: without a _TargetAmmoBox the component logs the message and switches its
// own object off during set-up.
TEST(EventSpawnAmmo, WithoutABoxItSwitchesItsObjectOff) {
  EventWorld e(1, R"({ "name": "Event", "components": [ { "component": "Event_SpawnAmmo" } ] })");
  EXPECT_TRUE(e.w.log().Contains("AmmoBox target missing!"));
  EXPECT_FALSE(e.w.Find("Event")->activeSelf());
}

TEST(EventActions, HealthMusicObjectsAndAnimation) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Swing";
  clip->length = 2;
  EventWorld e(1, R"({ "name": "Lamp" }, { "name": "Picture" }, { "name": "Music", "components": [ { "component": "FakeMusic" } ] },
      { "name": "Event", "components": [
          { "component": "Event_RegainHP", "RegainHP": 1 },
          { "component": "Event_SFX", "_SFX": "Music", "_Volume": 0.2, "_Time": 3 },
          { "component": "Event_GameObject", "_GameObject": "Lamp", "_State": false },
          { "component": "Event_Animation", "_AnimationObject": "Picture" } ] })");
  // Set by hand, so the expected 3 is 2 plus the RegainHP of 1 and does not hang on the starting
  // health.
  PlayerOf(e.w)->HP = 2;
  On<Event_RegainHP>(e, "Event")->Action();
  EXPECT_EQ(PlayerOf(e.w)->HP, 3);
  On<Event_SFX>(e, "Event")->Action();
  EXPECT_FLOAT_EQ(On<FakeMusic>(e, "Music")->lastValue, 0.2f);
  EXPECT_FLOAT_EQ(On<FakeMusic>(e, "Music")->lastTime, 3);
  On<Event_GameObject>(e, "Event")->Action();
  EXPECT_FALSE(e.w.Find("Lamp")->activeSelf());
  // The clip player is added at set-up; a clip given later is not registered, so nothing plays.
  auto* animation = On<Event_Animation>(e, "Event");
  Animation* player = e.w.Find("Picture")->GetComponent<Animation>();
  ASSERT_NE(player, nullptr);
  animation->Action();
  EXPECT_FALSE(player->isPlaying());
  animation->animationClip = clip;
  // Awake is run again by hand, since that is where the clip reaches the player. The earlier
  // pointer is checked afterwards, so this run has to reuse the Animation already on Picture.
  animation->Awake();
  animation->Action();
  EXPECT_TRUE(player->IsPlaying("Swing"));
}

}  // namespace
}  // namespace nw::test
