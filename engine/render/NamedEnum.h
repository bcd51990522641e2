#pragma once
// Scene fields for enumerations written by name ("SolidColor", "Spot"), as level designers read
// them; a whole number is accepted too. Specialise EnumNames<T> with the names in value order and
// declare `template <> struct FieldCodec<T> : NamedEnumCodec<T> {};`.
#include <array>
#include <string>

#include "engine/core/Reflection.h"

namespace nw {

template <class T>
struct EnumNames;

template <class T>
struct NamedEnumCodec {
  static void Load(const Json& j, T& v, LoadContext&) {
    const auto& names = EnumNames<T>::kNames;
    if (j.is_number_integer()) {
      const int i = j.get<int>();
      if (i < 0 || i >= static_cast<int>(names.size())) throw FieldError("no such choice: " + j.dump());
      v = static_cast<T>(i);
      return;
    }
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          v = static_cast<T>(i);
          return;
        }
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expected one of " + list);
  }
  static Json Dump(const T& v, const DumpContext&) {
    const auto& names = EnumNames<T>::kNames;
    const auto i = static_cast<size_t>(v);
    return i < names.size() ? Json(names[i]) : Json(static_cast<int>(v));
  }
};

}  // namespace nw
