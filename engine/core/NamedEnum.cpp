/*
 * Converts enumeration values to names and back by position in a name list, so reordering the list
 * changes what stored numbers mean.
 */
#include "engine/core/NamedEnum.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Suggest.h"

namespace nw::detail {

int LoadNamedEnum(const Json& j, std::span<const char* const> names) {
  // Only whole numbers enter here; a fraction such as 1.5 falls through to the error at the end.
  if (j.is_number_integer()) {
    const int i = j.get<int>();
    if (i < 0 || i >= static_cast<int>(names.size())) throw FieldError("no such choice: " + j.dump());
    return i;
  }
  if (j.is_string()) {
    for (size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) return static_cast<int>(i);
  }
  std::string message = "expected " + NamedEnumTypeName(names);
  if (j.is_string()) {
    // The hint is left out when ClosestName returns an empty string.
    const std::string close = ClosestName(j.get<std::string>(), {names.begin(), names.end()});
    if (!close.empty()) message += "; did you mean '" + close + "'?";
  }
  throw FieldError(message);
}

std::string NamedEnumTypeName(std::span<const char* const> names) {
  std::string list;
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  return "one of " + list;
}

// With three names, 1 gives the second name and 7 is written as the number 7.
Json DumpNamedEnum(int value, std::span<const char* const> names) {
  const auto i = static_cast<size_t>(value);
  return value >= 0 && i < names.size() ? Json(names[i]) : Json(value);
}

}  // namespace nw::detail
