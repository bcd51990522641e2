#pragma once
// Reads the JSON of scene and prefab files strictly: comments are allowed, but a key written
// twice in one object, a number too large for a double (1e999) and nesting deeper than
// kMaxJsonDepth are refused, each with the line and column where it stands. Parsing never
// recurses, so no file can overflow the stack.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace nw {

// Lists and objects inside one another; the deepest scene we make nests about 12.
constexpr int kMaxJsonDepth = 128;

// The document, or nothing with `error` = "<label>: line L, column C: what is wrong", the place
// being where the reader stood (at or just past the fault).
std::optional<Json> ReadJsonStrict(std::string_view text, const std::string& label, std::string& error);

}  // namespace nw
