#pragma once
// Scene fields for enumerations written by name ("SolidColor", "Spot"), as level designers read
// them; a whole number is accepted too. Specialise EnumNames<T> with the names in value order and
// declare `template <> struct FieldCodec<T> : NamedEnumCodec<T> {};`.
#include <array>
#include <span>

#include "engine/core/FieldCodec.h"

namespace nw {

template <class T>
struct EnumNames;

namespace detail {
// The value a name or number stands for; throws FieldError listing the names.
int LoadNamedEnum(const Json& j, std::span<const char* const> names);
Json DumpNamedEnum(int value, std::span<const char* const> names);
std::string NamedEnumTypeName(std::span<const char* const> names);  // "one of A, B, C"
}  // namespace detail

// J is Json; a parameter only so that the JSON type need not be complete here.
template <class T, class J = Json>
struct NamedEnumCodec {
  static void Load(const J& j, T& v, LoadContext&) {
    v = static_cast<T>(detail::LoadNamedEnum(j, EnumNames<T>::kNames));
  }
  static J Dump(const T& v, const DumpContext&) {
    return detail::DumpNamedEnum(static_cast<int>(v), EnumNames<T>::kNames);
  }
  static std::string TypeName() { return detail::NamedEnumTypeName(EnumNames<T>::kNames); }
};

}  // namespace nw
