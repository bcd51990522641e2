/*
 * Turns direction flags from the scene into one vector and, at Action, into a force on the
 * object's body. One table of flags serves reading, writing and resolving alike, so a new
 * direction needs a row there and a member in Direction1. Awake fixes the vector; ticking a flag
 * afterwards changes nothing.
 */
#include "game/events/Event_MoveObject.h"

#include "engine/physics/Rigidbody.h"

NW_REGISTER_COMPONENT(Event_MoveObject)

namespace {
struct Flag {
  const char* name;
  bool Direction1::*member;
  nw::Vec3 direction;
};
constexpr Flag kFlags[] = {
    {"forward", &Direction1::forward, {0, 0, 1}}, {"back", &Direction1::back, {0, 0, -1}},
    {"left", &Direction1::left, {-1, 0, 0}},      {"right", &Direction1::right, {1, 0, 0}},
    {"up", &Direction1::up, {0, 1, 0}},           {"down", &Direction1::down, {0, -1, 0}},
};
}  // namespace

// With forward and up ticked the result is {0, 1, 0}, not a diagonal; with none ticked it is zero
// and the push has no force.
nw::Vec3 Direction1::Resolve() const {
  nw::Vec3 d{0.0f};
  for (const Flag& f : kFlags)
    if (this->*f.member) d = f.direction;
  return d;
}

// Keys that are absent leave their flags as they were; an unknown key is an error and is not
// skipped.
void nw::FieldCodec<Direction1>::Load(const nw::Json& j, Direction1& v, nw::LoadContext& ctx) {
  if (!j.is_object()) throw nw::FieldError("expected an object of direction flags");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Flag* flag = nullptr;
    for (const Flag& f : kFlags)
      if (it.key() == f.name) flag = &f;
    if (!flag) throw nw::FieldError("no direction '" + it.key() + "'");
    nw::FieldCodec<bool>::Load(it.value(), v.*(flag->member), ctx);
  }
}

nw::Json nw::FieldCodec<Direction1>::Dump(const Direction1& v, const nw::DumpContext&) {
  nw::Json out = nw::Json::object();
  for (const Flag& f : kFlags) out[f.name] = v.*f.member;
  return out;
}

void Event_MoveObject::Describe(nw::TypeBuilder<Event_MoveObject>& t) {
  t.Summary(
      "Gives an object one push in its own axes and lets physics do the rest (a book flies off the shelf, a chair "
      "tips over).");
  t.Field("_MovePower", &Event_MoveObject::movePower)
      .Field("_GameObject", &Event_MoveObject::target)
      .Field("_Direction", &Event_MoveObject::direction_)
      .Field("selectDirection", &Event_MoveObject::selectDirection)
      .Op("Action", &Event_MoveObject::Action);
}

void Event_MoveObject::Awake() { direction_ = selectDirection.Resolve(); }

void Event_MoveObject::Action() {
  if (!target) return;
  auto* body = target->GetComponent<nw::Rigidbody>();
  if (!body) body = target->AddComponent<nw::Rigidbody>();
  // A kinematic body does not answer to forces, so this must come before the push.
  body->SetIsKinematic(false);
  body->AddRelativeForce(direction_ * movePower);
}
