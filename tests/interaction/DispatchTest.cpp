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

// Stand-ins for the behaviours, one type per kind, named so that they cannot meet the real ones.
template <int N>
class Recorder : public Component {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& type() const override { return StaticType(); }
  static void Describe(TypeBuilder<Recorder>& t) {
    switch (Interactable::BehaviourTable()[N].arg) {
      case Interactable::UseArg::None: t.Op("Action", &Recorder::Plain); break;
      case Interactable::UseArg::NotLocked: t.Op("Action", &Recorder::Flag); break;
      case Interactable::UseArg::FromPlayer: t.Op("Action", &Recorder::Door); break;
    }
  }
  void Plain() { Journal().push_back(typeName()); }
  void Flag(bool locked) { Journal().push_back(typeName() + (locked ? "(true)" : "(false)")); }
  void Door(Vec3 from, bool autoClose, bool invert) {
    Journal().push_back(typeName() + "(" + std::to_string(static_cast<int>(std::round(from.z))) + "," +
                        (autoClose ? "true" : "false") + "," + (invert ? "true" : "false") + ")");
  }
};

std::string RecorderName(int n) { return "DispatchRec_" + std::string(Interactable::BehaviourTable()[n].typeName); }

template <int N>
const TypeInfo& Recorder<N>::StaticType() {
  static const std::string name = RecorderName(N);
  static const TypeInfo& info = BuildType<Recorder<N>>(name.c_str());
  return info;
}

template <int... N>
void RegisterAll(std::integer_sequence<int, N...>) {
  (Recorder<N>::StaticType(), ...);
}

TEST(Dispatch, TheTableHoldsTheKindsInTheGameOrder) {
  std::vector<std::string> names;
  for (const auto& c : Interactable::BehaviourTable()) names.push_back(c.typeName);
  const std::vector<std::string> expected = {
      "Event_Animation", "Event_Audio", "Event_Door", "Event_GameObject", "Event_MoveObject",
      "Event_Teleport", "Event_RegainHP", "Event_Interactable", "Event_Action", "Event_SFX",
      "objAmmo", "objCameraMove", "objCrouch", "objDoor", "objDrawer", "objEnabler",
      "objItemHands", "objItemInventory", "objItemPlacement", "objRemoveable", "objSpriteBtn",
      "objStage", "objTeleporter", "objWatchable", "objWeapon", "objThought"};
  EXPECT_EQ(names, expected);
}

TEST(Dispatch, OneUseRunsEveryBehaviourOnTheObjectInTableOrder) {
  constexpr int kKinds = 26;
  ASSERT_EQ(Interactable::BehaviourTable().size(), static_cast<size_t>(kKinds));
  RegisterAll(std::make_integer_sequence<int, kKinds>{});

  // The same calls, addressed to the stand-ins.
  std::vector<Interactable::BehaviourCall> table = Interactable::BehaviourTable();
  std::vector<std::string> names;
  names.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) names.push_back(RecorderName(static_cast<int>(i)));
  for (size_t i = 0; i < table.size(); ++i) table[i].typeName = names[i].c_str();

  TestWorld w;
  LoadLevel(w, InteractionLevel(R"({ "name": "Desk", "position": [5, 1, 5], "components": [
      { "component": "BoxCollider" }, { "component": "Interactable", "interactOnCollision": true } ] })"));
  w.Step(2);
  GameObject* desk = w.Find("Desk");
  PlayerOf(w)->transform().SetPosition({0, 1.1f, 7});
  // Added in reverse, so that the order of the components on the object cannot be what orders them;
  // two of the first event kind, one twice of a behaviour kind (only the first runs).
  for (int i = kKinds - 1; i >= 0; --i) desk->AddComponent(names[static_cast<size_t>(i)]);
  desk->AddComponent(names[0]);
  desk->AddComponent(names[13]);
  Journal().clear();
  desk->GetComponent<Interactable>()->RunBehaviours(table);

  std::vector<std::string> expected;
  for (int i = 0; i < kKinds; ++i) {
    std::string n = names[static_cast<size_t>(i)];
    if (i == 13) n += "(7,true,false)";  // the door swings away from the player, closes by itself
    if (i == kKinds - 1) n += "(false)";  // the thought line for a successful use
    expected.push_back(n);
    if (i == 0) expected.push_back(n);  // every event action of a kind runs
  }
  EXPECT_EQ(Journal(), expected);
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
