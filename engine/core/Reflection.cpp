#include "engine/core/Reflection.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace nw {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) { types_.push_back(std::move(info)); }

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

namespace {
class PlainValues : public LoadContext, public DumpContext {
 public:
  explicit PlainValues(Engine& e) : LoadContext(e) {}
  void DeferRef(const Json&, std::function<void(GameObject*)>) override {
    throw FieldError("references cannot be set this way");
  }
  Json RefValue(const GameObject* target) const override {
    return target ? Json(target->path()) : Json(nullptr);
  }
};
}  // namespace

std::optional<Json> GetField(const Component& c, std::string_view field) {
  const FieldInfo* f = c.type().FindField(field);
  if (!f) return std::nullopt;
  PlainValues ctx(c.engine());
  return f->dump(c, ctx);
}

bool SetField(Component& c, std::string_view field, const Json& value) {
  const FieldInfo* f = c.type().FindField(field);
  if (!f) return false;
  PlainValues ctx(c.engine());
  try {
    f->load(c, value, ctx);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool Invoke(Component& c, std::string_view op, const CallArg& arg) {
  const OpInfo* o = c.type().FindOp(op);
  return o && o->invoke(c, arg);
}

std::string DescribeArg(const CallArg& arg) {
  struct V {
    std::string operator()(std::monostate) const { return "no argument"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Ref<GameObject>& r) const {
      return r ? "object " + r->path() : "no object";
    }
  };
  return std::visit(V{}, arg);
}

namespace detail {
void LoadFloats(const Json& j, float* out, int minCount, int maxCount, float fill) {
  const auto n = static_cast<int>(j.is_array() ? j.size() : 0);
  if (!j.is_array() || n < minCount || n > maxCount) {
    throw FieldError(minCount == maxCount
                         ? "expected a list of " + std::to_string(minCount) + " numbers"
                         : "expected a list of " + std::to_string(minCount) + " to " +
                               std::to_string(maxCount) + " numbers");
  }
  for (int i = 0; i < maxCount; ++i) {
    if (i < n) {
      if (!j[static_cast<size_t>(i)].is_number()) throw FieldError("expected a number at " + std::to_string(i));
      out[i] = j[static_cast<size_t>(i)].get<float>();
    } else {
      out[i] = fill;
    }
  }
}
}  // namespace detail

}  // namespace nw
