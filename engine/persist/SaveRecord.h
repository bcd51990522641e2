#pragma once
// One saved record: an ordered list of named, typed fields. On disk every field carries its name,
// its type and the length of its value, so a save written before a field was added still loads
// (the reader falls back to its default), and a field a newer build added is skipped.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

class SaveRecord {
 public:
  // The order of the alternatives is the type code written to disk: never reorder, only append.
  using Value = std::variant<bool, int32_t, float, double, std::string, Vec3>;
  struct Field {
    std::string name;
    Value value;
    bool operator==(const Field&) const = default;
  };

  // Replaces the value of an existing field in place (keeping the order), or appends the field.
  // False, and the record unchanged, when the name, the text or the field count is over the limits.
  bool Set(std::string_view name, Value value);
  // One overload per type, so that a literal 0 is an int and never a null text.
  bool Set(std::string_view name, bool v) { return Set(name, Value(v)); }
  bool Set(std::string_view name, int32_t v) { return Set(name, Value(v)); }
  bool Set(std::string_view name, float v) { return Set(name, Value(v)); }
  bool Set(std::string_view name, double v) { return Set(name, Value(v)); }
  bool Set(std::string_view name, Vec3 v) { return Set(name, Value(v)); }
  bool Set(std::string_view name, std::string text) { return Set(name, Value(std::move(text))); }
  bool Set(std::string_view name, const char* text) { return Set(name, Value(std::string(text ? text : ""))); }

  // The stored value, or `fallback` when the field is missing or holds another type.
  bool GetBool(std::string_view name, bool fallback) const { return GetAs(name, fallback); }
  int32_t GetInt(std::string_view name, int32_t fallback) const { return GetAs(name, fallback); }
  float GetFloat(std::string_view name, float fallback) const { return GetAs(name, fallback); }
  double GetDouble(std::string_view name, double fallback) const { return GetAs(name, fallback); }
  std::string GetString(std::string_view name, std::string_view fallback) const {
    return GetAs(name, std::string(fallback));
  }
  Vec3 GetVec3(std::string_view name, Vec3 fallback) const { return GetAs(name, fallback); }

  const Field* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  bool Remove(std::string_view name);
  const std::vector<Field>& fields() const { return fields_; }
  bool operator==(const SaveRecord&) const = default;

  std::vector<uint8_t> Encode() const;
  // Fills `out` from `bytes`; on failure returns false, leaves `out` empty and says why in
  // `reason`. Never trusts the input: every length is checked against what is left.
  static bool Decode(std::span<const uint8_t> bytes, SaveRecord& out, std::string* reason = nullptr);

  static constexpr size_t kMaxFields = 4096;
  static constexpr size_t kMaxNameLength = 255;
  static constexpr size_t kMaxValueLength = 1u << 20;

 private:
  template <class T>
  T GetAs(std::string_view name, T fallback) const {
    const Field* f = Find(name);
    if (!f) return fallback;
    const T* v = std::get_if<T>(&f->value);
    return v ? *v : fallback;
  }

  std::vector<Field> fields_;
};

}  // namespace nw
