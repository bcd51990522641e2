// One use reaches the behaviours on its object in one fixed order: the companions' feedback,
// the action list, the event actions kind by kind, the object behaviours, the thought line last.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/interaction/Interactable_Audio.h"
#include "tests/interaction/InteractionWorld.h"

namespace nw::test {
namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// The kinds in the order the game runs them, written out here so that the test does not read the
// order from the table it checks.
const char* const kKindNames[] = {
    "EventAnimation", "EventAudio", "EventDoor", "EventGameObject", "EventMoveObject",
    "EventTeleport", "EventRegainHP", "EventInteractable", "EventAction", "EventSFX",
    "Ammo", "CameraMove", "Crouch", "Door", "Drawer", "Enabler", "ItemHands", "ItemInventory",
    "ItemPlacement", "Removeable", "SpriteBtn", "Stage", "Teleporter", "Watchable", "Weapon",
    "Thought"};
constexpr int kKinds = static_cast<int>(std::size(kKindNames));
static_assert(kKinds == static_cast<int>(std::size(kUseOrder)));
constexpr int kDoor = 13;

// A stand-in behaviour of each kind that writes down what reached it.
template <int N>
class Recorder : public Component, public InteractionBehaviour {
 public:
  static const TypeInfo& StaticType() {
    static const std::string name = "DispatchRec_" + std::to_string(N);
    static const TypeInfo& info = BuildType<Recorder<N>>(name.c_str());
    return info;
  }
  const TypeInfo& type() const override { return StaticType(); }
  static void Describe(TypeBuilder<Recorder>&) {}
  BehaviourKind behaviourKind() const override { return static_cast<BehaviourKind>(N); }
  void OnUse(const UseContext& use) override {
    std::string entry = kKindNames[N];
    if (N == kDoor)  // what a door needs: where to swing away from, and whether to close by itself
      entry += "(" + std::to_string(static_cast<int>(std::round(use.playerPosition.z))) + "," +
               (use.interactOnCollision ? "true" : "false") + ")";
    Journal().push_back(entry);
  }
  void OnRefusedUse() override { Journal().push_back(std::string(kKindNames[N]) + "(refused)"); }
};

template <int... N>
void AddAll(GameObject& g, std::integer_sequence<int, N...>) {
  // Added in reverse, so that the order of the components on the object cannot be what orders them.
  (g.AddComponent<Recorder<kKinds - 1 - N>>(), ...);
}

GameObject* DeskWithEveryKind(TestWorld& w, const std::string& interactableFields) {
  LoadLevel(w, InteractionLevel(R"({ "name": "Desk", "position": [5, 1, 5], "components": [
      { "component": "BoxCollider" }, { "component": "Interactable", )" + interactableFields + " } ] }"));
  w.Step(2);
  GameObject* desk = w.Find("Desk");
  PlayerOf(w)->transform().SetPosition({0, 1.1f, 7});
  AddAll(*desk, std::make_integer_sequence<int, kKinds>{});
  // A second of the first event kind (every one runs) and of the door (only the first runs).
  desk->AddComponent<Recorder<0>>();
  desk->AddComponent<Recorder<kDoor>>();
  Journal().clear();
  return desk;
}

TEST(Dispatch, OneUseRunsEveryBehaviourOnTheObjectInTheGameOrder) {
  TestWorld w;
  GameObject* desk = DeskWithEveryKind(w, R"("interactOnCollision": true)");
  desk->GetComponent<Interactable>()->Interact();

  std::vector<std::string> expected;
  for (int i = 0; i < kKinds; ++i) {
    std::string n = kKindNames[i];
    if (i == kDoor) n += "(7,true)";  // the door swings away from the player, closes by itself
    expected.push_back(n);
    if (i == 0) expected.push_back(n);  // every event action of a kind runs
  }
  EXPECT_EQ(Journal(), expected);
}

TEST(Dispatch, ARefusedUseReachesTheBehavioursOnlyAsRefused) {
  TestWorld w;
  GameObject* desk = DeskWithEveryKind(w, R"("locked": true)");
  desk->GetComponent<Interactable>()->Action();
  ASSERT_FALSE(Journal().empty());
  for (const std::string& entry : Journal()) EXPECT_NE(entry.find("(refused)"), std::string::npos) << entry;
  EXPECT_EQ(Journal().back(), "Thought(refused)");  // the thought line says why, last
  EXPECT_EQ(w.log().Count("Interactable:Action"), 0);
}

TEST(Dispatch, FeedbackAndTheActionListComeBeforeTheBehaviours) {
  TestWorld w;
  w.engine().Get<AudioSystem>()->RegisterClip("radio_on", 2.0);
  LoadLevel(w, InteractionLevel(R"({ "name": "Radio", "position": [5, 1, 5], "components": [
      { "component": "BoxCollider" },
      { "component": "Interactable", "actionEvent": [
          { "target": "Radio", "component": "ItemHolderStub", "op": "GrabItem", "arg": "listed" } ] },
      { "component": "Interactable_Audio", "_ActionClip": "radio_on" },
      { "component": "ItemHolderStub" } ] })"));
  w.Step(2);
  auto* stub = w.Find("Radio")->GetComponent<ItemHolderStub>();
  w.Find("Radio")->GetComponent<Interactable>()->Action();
  EXPECT_EQ(stub->presented, "listed");
  EXPECT_TRUE(w.Find("Radio")->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace nw::test
