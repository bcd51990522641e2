#pragma once
// Gives an object one push in its own axes and lets physics do the rest (a book flies off the
// shelf, a chair tips over).
#include "engine/core/Reflection.h"
#include "game/events/EventAction.h"

// The push's direction, as ticked in the scene; when several are ticked the last in this order wins.
struct Direction1 {
  bool forward = false, back = false, left = false, right = false, up = false, down = false;
  nw::Vec3 Resolve() const;
};

template <>
struct nw::FieldCodec<Direction1> {
  static void Load(const nw::Json& j, Direction1& v, nw::LoadContext& ctx);
  static nw::Json Dump(const Direction1& v, const nw::DumpContext& ctx);
};

class Event_MoveObject : public UsableEventAction {
  NW_COMPONENT(Event_MoveObject)
 public:
  static void Describe(nw::TypeBuilder<Event_MoveObject>& t);
  void Awake() override;
  EventKind kind() const override { return EventKind::MoveObject; }
  void Action() override;

  float movePower = 0;
  nw::Ref<nw::GameObject> target;
  Direction1 selectDirection;
  nw::Vec3 direction() const { return direction_; }

 private:
  nw::Vec3 direction_{0.0f};
};
