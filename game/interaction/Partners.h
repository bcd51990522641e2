#pragma once
// Reaching the behaviours that sit beside ours but are known only by their type name (the hand,
// the inventory, doors, enemies, touch controls, the gaze walker). Every helper takes a possibly
// empty partner and does nothing, or answers the fallback, when it is missing or does not offer
// what is asked.
#include <optional>
#include <string_view>

#include "engine/core/Reflection.h"

namespace partners {

// A bound operation with no or one argument.
void Do(nw::Component* partner, std::string_view op, const nw::CallArg& arg = {});
// An operation's answer; `args` is a JSON list of arguments in their field forms.
std::optional<nw::Json> Ask(nw::Component* partner, std::string_view op,
                            const nw::Json& args = nw::Json::array());
bool AskBool(nw::Component* partner, std::string_view op, const nw::Json& args = nw::Json::array(),
             bool fallback = false);
int AskInt(nw::Component* partner, std::string_view op, int fallback);
bool FieldBool(nw::Component* partner, std::string_view field, bool fallback = false);
void SetField(nw::Component* partner, std::string_view field, const nw::Json& value);
// An object as an argument of Ask: exact even when several objects share its name.
nw::Json ObjectArg(const nw::GameObject& object);

// The first component of the type on the object or one of its parents.
nw::Component* InParents(nw::GameObject& object, std::string_view typeName);
// Every component of the type on the object, in the order they stand on it.
std::vector<nw::Component*> AllOn(nw::GameObject& object, std::string_view typeName);

}  // namespace partners
