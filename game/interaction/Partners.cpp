/*
 * Reaches components through reflection, by operation, field or type name, so that callers need no
 * header of the partner's class. Ask is the base of the typed questions, which check the kind of
 * the JSON answer before converting it.
 */
#include "game/interaction/Partners.h"

#include "engine/core/GameObject.h"

namespace partners {

void Do(nw::Component* partner, std::string_view op, const nw::CallArg& arg) {
  if (partner) nw::Invoke(*partner, op, arg);
}

std::optional<nw::Json> Ask(nw::Component* partner, std::string_view op, const nw::Json& args) {
  if (!partner) return std::nullopt;
  return nw::Call(*partner, op, args);
}

bool AskBool(nw::Component* partner, std::string_view op, const nw::Json& args, bool fallback) {
  auto v = Ask(partner, op, args);
  // An answer of another kind, such as the number 1, counts as no answer and gives the fallback.
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

int AskInt(nw::Component* partner, std::string_view op, int fallback) {
  auto v = Ask(partner, op);
  return v && v->is_number_integer() ? v->get<int>() : fallback;
}

bool FieldBool(nw::Component* partner, std::string_view field, bool fallback) {
  if (!partner) return fallback;
  auto v = nw::GetField(*partner, field);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

void SetField(nw::Component* partner, std::string_view field, const nw::Json& value) {
  if (partner) nw::SetField(*partner, field, value);
}

nw::Json ObjectArg(const nw::GameObject& object) { return nw::Json{{"id", object.instanceId()}}; }

nw::Component* InParents(nw::GameObject& object, std::string_view typeName) {
  // The walk starts at the object itself, so its own component wins over a parent's.
  for (nw::GameObject* g = &object; g; g = g->parent())
    if (nw::Component* c = g->GetComponent(typeName)) return c;
  return nullptr;
}

std::vector<nw::Component*> AllOn(nw::GameObject& object, std::string_view typeName) {
  std::vector<nw::Component*> out;
  // The names must match exactly. The pointers are borrowed; the object keeps its components.
  for (const auto& c : object.components())
    if (c->typeName() == typeName) out.push_back(c.get());
  return out;
}

}  // namespace partners
