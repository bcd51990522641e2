/*
 * Looks up component types, fields and operations by name and applies JSON values to them.
 * GetField, SetField, Invoke and Call find the description through the component's type(), then
 * run the function stored in it, so none of them needs the concrete class. PlainValues and
 * CallValues are the contexts handed to those functions and decide how object references are read
 * and written. The detail functions check numbers for the codecs and declared ranges, and the
 * loading ones refuse a value by throwing FieldError.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace nw {

// The first match wins. The pointer leads into the fields vector, so adding a field afterwards can
// invalidate it.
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

std::vector<std::string> TypeInfo::fieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.name);
  return out;
}

TypeRegistry& TypeRegistry::Instance() {
  // Built on first use, so components that register during static initialisation find it ready
  // whatever order their .cpp files start in.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // Each TypeInfo has its own allocation, so returned pointers stay valid while types_ grows.
  // BuildType relies on this when it returns its reference after Add.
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

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& t : types_)
    if (t->create) out.push_back(t->name);
  return out;
}

namespace {
class PlainValues : public LoadContext, public DumpContext {
 public:
  explicit PlainValues(Engine& e) : LoadContext(e) {}
  // Reached only for non-null values: the reference codecs clear the reference and return early on
  // null, so SetField can still empty one.
  void DeferRef(const Json&, std::function<void(GameObject*)>) override {
    throw FieldError("references cannot be set this way");
  }
  Json RefValue(const GameObject* target) const override {
    return target ? Json(target->path()) : Json(nullptr);
  }
};
// Arguments of Call: object references are a path of names from the scene root, or
// {"id": instance id} for one object among several of the same name.
class CallValues : public PlainValues {
 public:
  explicit CallValues(Engine& e) : PlainValues(e) {}
  // Resolves at once instead of later, because the operation runs right after its arguments are
  // loaded and `assign` writes into a local tuple of that call.
  void DeferRef(const Json& value, std::function<void(GameObject*)> assign) override {
    GameObject* target = nullptr;
    if (value.is_string()) {
      target = engine.scene().Find(value.get<std::string>(), true);
    } else if (value.is_object() && value.contains("id") && value["id"].is_number_unsigned()) {
      const auto id = value["id"].get<uint64_t>();
      for (const auto& g : engine.scene().objects())
        if (g->live() && g->instanceId() == id) target = g.get();
    }
    if (!target) throw FieldError("no such object");
    assign(target);
  }
};
}  // namespace

std::optional<Json> GetField(const Component& c, std::string_view field) {
  // An unknown field gives an empty optional, while an unset reference gives a JSON null.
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
  // Operations with several arguments store an invoke that returns false, so they are reachable
  // only through Call.
  return o && o->invoke(c, arg);
}

std::optional<Json> Call(Component& c, std::string_view op, const Json& args) {
  const OpInfo* o = c.type().FindOp(op);
  if (!o) return std::nullopt;
  if (o->call) {
    CallValues ctx(c.engine());
    // The one context serves for both loading the arguments and dumping the answer. The stored
    // function checks the argument count itself.
    return o->call(c, args, ctx, ctx);
  }
  // A plain operation: no argument, or one in the forms call lists carry.
  if (!args.is_array() || args.size() > 1) return std::nullopt;
  CallArg arg;
  if (args.size() == 1) {
    // Integers are tested before numbers in general because is_number() accepts both: 3 travels as
    // an int, 3.0 as a float, which an operation taking a whole number refuses.
    const Json& a = args[0];
    if (a.is_boolean()) arg = a.get<bool>();
    else if (a.is_number_integer()) arg = a.get<int>();
    else if (a.is_number()) arg = a.get<float>();
    else if (a.is_string()) arg = a.get<std::string>();
    else return std::nullopt;
  }
  if (!o->invoke(c, arg)) return std::nullopt;
  return Json(nullptr);
}

std::string DescribeArg(const CallArg& arg) {
  struct V {
    std::string operator()(std::monostate) const { return "no argument"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return ShortNumber(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Ref<GameObject>& r) const {
      return r ? "object " + r->path() : "no object";
    }
  };
  return std::visit(V{}, arg);
}

namespace detail {
int64_t WholeNumber(const Json& j, int64_t lo, uint64_t hi) {
  const auto outside = [&](const std::string& shown) {
    return FieldError("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                      ", found " + shown);
  };
  // Tested first because is_number_integer() is also true for unsigned values. `lo` needs no test
  // here as callers pass zero or less. A uint64_t above the int64_t maximum comes back negative
  // and the codec's cast restores it.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > hi) throw outside(std::to_string(u));
    return static_cast<int64_t>(u);
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    // The sign test guards the cast: -5 turned unsigned would be huge and fail any ordinary `hi`.
    if (i < lo || (i > 0 && static_cast<uint64_t>(i) > hi)) throw outside(std::to_string(i));
    return i;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (d != std::floor(d)) throw FieldError("expected a whole number");
    // The 9.2e18 limit keeps the cast below defined: the int64_t maximum rounds up to 2^63 as a
    // double, so comparing with `hi` alone would let 2^63 through.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi) && std::abs(d) < 9.2e18))
      throw outside(ShortNumber(d));
    return static_cast<int64_t>(d);
  }
  throw FieldError("expected a whole number");
}

float FloatNumber(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  const double d = j.get<double>();
  // Written as a negated comparison so that NaN is refused too, along with values such as 1e39.
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw FieldError("the number " + ShortNumber(d) + " is too large");
  return static_cast<float>(d);
}

void CheckRange(const Json& j, double lo, double hi) {
  const auto check = [&](const Json& n) {
    if (!n.is_number()) return;  // the field's own codec says what it expected
    const double d = n.get<double>();
    if (!(d >= lo && d <= hi))
      throw FieldError("expected a number " + FromTo(lo, hi) + ", found " + ShortNumber(d));
  };
  if (j.is_array())
    for (const Json& n : j) check(n);
  else
    check(j);
}

std::string FromTo(double lo, double hi) { return "from " + ShortNumber(lo) + " to " + ShortNumber(hi); }

bool WithinRange(const CallArg& arg, double lo, double hi) {
  double d = 0;
  if (const int* i = std::get_if<int>(&arg)) d = *i;
  else if (const float* f = std::get_if<float>(&arg)) d = *f;
  else return true;
  return d >= lo && d <= hi;
}

void LoadFloats(const Json& j, float* out, int minCount, int maxCount, float fill) {
  const auto n = static_cast<int>(j.is_array() ? j.size() : 0);
  if (!j.is_array() || n < minCount || n > maxCount) {
    throw FieldError(minCount == maxCount
                         ? "expected a list of " + std::to_string(minCount) + " numbers"
                         : "expected a list of " + std::to_string(minCount) + " to " +
                               std::to_string(maxCount) + " numbers");
  }
  // Writes maxCount consecutive floats from `out`. With counts 3 to 4 and fill 1, [1, 0.5, 0]
  // becomes 1, 0.5, 0, 1.
  for (int i = 0; i < maxCount; ++i) {
    if (i < n) {
      if (!j[static_cast<size_t>(i)].is_number()) throw FieldError("expected a number at " + std::to_string(i));
      try {
        out[i] = FloatNumber(j[static_cast<size_t>(i)]);
      } catch (const FieldError& e) {
        throw FieldError(std::string(e.what()) + " at " + std::to_string(i));
      }
    } else {
      out[i] = fill;
    }
  }
}
}  // namespace detail

}  // namespace nw
