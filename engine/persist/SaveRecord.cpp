#include "engine/persist/SaveRecord.h"

#include <bit>
#include <type_traits>
#include <unordered_set>

namespace nw {
namespace {

enum class TypeCode : uint8_t { Bool = 0, Int = 1, Float = 2, Double = 3, String = 4, Vec3 = 5 };
static_assert(std::variant_size_v<SaveRecord::Value> == 6, "a new value type needs a type code");

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& out, float f) { PutU32(out, std::bit_cast<uint32_t>(f)); }

void PutValue(std::vector<uint8_t>& out, const SaveRecord::Value& value) {
  std::vector<uint8_t> bytes;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          bytes.push_back(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int32_t>) {
          PutU32(bytes, static_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
          PutF32(bytes, v);
        } else if constexpr (std::is_same_v<T, double>) {
          uint64_t u = std::bit_cast<uint64_t>(v);
          PutU32(bytes, static_cast<uint32_t>(u));
          PutU32(bytes, static_cast<uint32_t>(u >> 32));
        } else if constexpr (std::is_same_v<T, std::string>) {
          bytes.assign(v.begin(), v.end());
        } else {
          PutF32(bytes, v.x);
          PutF32(bytes, v.y);
          PutF32(bytes, v.z);
        }
      },
      value);
  out.push_back(static_cast<uint8_t>(value.index()));
  // The length goes before the value so that a reader that does not know the type can skip it.
  PutVarint(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t left() const { return bytes_.size() - pos_; }
  bool Byte(uint8_t& b) {
    if (left() < 1) return false;
    b = bytes_[pos_++];
    return true;
  }
  bool Varint(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b;
      if (!Byte(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  std::span<const uint8_t> Take(size_t n) {
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

uint32_t U32At(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Reads a value of a known type; false when its length does not fit the type.
bool ParseValue(TypeCode type, std::span<const uint8_t> b, SaveRecord::Value& out) {
  switch (type) {
    case TypeCode::Bool:
      if (b.size() != 1 || b[0] > 1) return false;
      out = b[0] == 1;
      return true;
    case TypeCode::Int:
      if (b.size() != 4) return false;
      out = static_cast<int32_t>(U32At(b, 0));
      return true;
    case TypeCode::Float:
      if (b.size() != 4) return false;
      out = std::bit_cast<float>(U32At(b, 0));
      return true;
    case TypeCode::Double:
      if (b.size() != 8) return false;
      out = std::bit_cast<double>(uint64_t(U32At(b, 0)) | uint64_t(U32At(b, 4)) << 32);
      return true;
    case TypeCode::String:
      out = std::string(reinterpret_cast<const char*>(b.data()), b.size());
      return true;
    case TypeCode::Vec3:
      if (b.size() != 12) return false;
      out = Vec3(std::bit_cast<float>(U32At(b, 0)), std::bit_cast<float>(U32At(b, 4)),
                 std::bit_cast<float>(U32At(b, 8)));
      return true;
  }
  return false;
}

bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace

bool SaveRecord::Set(std::string_view name, Value value) {
  if (name.size() > kMaxNameLength) return false;
  if (const auto* s = std::get_if<std::string>(&value); s && s->size() > kMaxValueLength) return false;
  for (Field& f : fields_) {
    if (f.name == name) {
      f.value = std::move(value);
      return true;
    }
  }
  if (fields_.size() >= kMaxFields) return false;
  fields_.push_back({std::string(name), std::move(value)});
  return true;
}

const SaveRecord::Field* SaveRecord::Find(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

bool SaveRecord::Remove(std::string_view name) {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (it->name == name) {
      fields_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<uint8_t> SaveRecord::Encode() const {
  std::vector<uint8_t> out;
  PutVarint(out, fields_.size());
  for (const Field& f : fields_) {
    out.push_back(static_cast<uint8_t>(f.name.size()));
    out.insert(out.end(), f.name.begin(), f.name.end());
    PutValue(out, f.value);
  }
  return out;
}

bool SaveRecord::Decode(std::span<const uint8_t> bytes, SaveRecord& out, std::string* reason) {
  out.fields_.clear();
  Reader in(bytes);
  uint64_t count;
  if (!in.Varint(count)) return Fail(reason, "record ends before its field count");
  if (count > kMaxFields) return Fail(reason, "record claims too many fields");
  SaveRecord record;
  std::unordered_set<std::string> seen;
  for (uint64_t i = 0; i < count; ++i) {
    uint8_t nameLength;
    if (!in.Byte(nameLength) || in.left() < nameLength) return Fail(reason, "record ends inside a field name");
    auto nameBytes = in.Take(nameLength);
    std::string name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    uint8_t type;
    uint64_t length;
    if (!in.Byte(type) || !in.Varint(length)) return Fail(reason, "record ends inside a field header");
    if (length > kMaxValueLength || length > in.left()) return Fail(reason, "field value runs past the record");
    auto valueBytes = in.Take(static_cast<size_t>(length));
    if (!seen.insert(name).second) return Fail(reason, "record holds a field twice");
    if (type >= std::variant_size_v<Value>) continue;  // a type from a newer build: skipped
    Value value;
    if (!ParseValue(static_cast<TypeCode>(type), valueBytes, value))
      return Fail(reason, "field value does not fit its type");
    record.fields_.push_back({std::move(name), std::move(value)});
  }
  if (in.left() != 0) return Fail(reason, "bytes after the last field");
  out = std::move(record);
  return true;
}

}  // namespace nw
