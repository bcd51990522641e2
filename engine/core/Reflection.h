#pragma once
// How components describe themselves: their scene fields (under the names level designers use)
// and their bound operations (what call lists, buttons and animation events may invoke). That one
// description loads scene values, invokes call lists, clones objects and dumps state.
//
// Component headers do not include this file (Component.h declares what they name); the .cpp that
// describes a component does. Headers that give a type a scene form include FieldCodec.h.
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace nw {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<Json(const Component&, const DumpContext&)> dump;
  // For the component reference: the value's form in words (asked late, once every type is
  // registered), its meaning in one line and the numbers it may hold (a value outside is refused).
  std::function<std::string()> typeName;
  std::string meaning;
  std::optional<std::pair<double, double>> range;
};

struct OpInfo {
  std::string name;
  // Returns false when the argument cannot be turned into what the operation takes.
  std::function<bool(Component&, const CallArg&)> invoke;
  // For operations that answer or take several arguments: the arguments as a JSON list, each in
  // its field form; the answer in its field form (null for none). Empty for the others.
  std::function<std::optional<Json>(Component&, const Json&, LoadContext&, const DumpContext&)> call;
  // What a call list may pass to `invoke`, and that in words ("a whole number"), checked when
  // the list is loaded. Empty for operations a call list cannot reach (several arguments).
  std::function<bool(const CallArg&)> accepts;
  std::string takes;
  // For the component reference: the arguments' forms (asked late), the answer's form ("" for
  // none) and the meaning in one line.
  std::function<std::vector<std::string>()> argTypes;
  std::function<std::string()> answers;
  std::string meaning;
  std::optional<std::pair<double, double>> range;  // of a number argument
};

struct TypeInfo {
  std::string name;
  std::string summary;  // what the component is for, in one line
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  int executionOrder = 0;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  std::vector<std::string> fieldNames() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(std::string_view name) const;
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<const TypeInfo*> all() const;
  // The names a scene may place (abstract types left out).
  std::vector<std::string> names() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class A>
std::optional<A> ConvertArg(const CallArg& arg) {
  using D = std::decay_t<A>;
  if constexpr (IsOptional<D>::value) {
    // An argument a call list may leave out: none given reads as an empty optional.
    if (std::holds_alternative<std::monostate>(arg)) return std::optional<A>(std::in_place, std::nullopt);
    if (auto v = ConvertArg<typename D::value_type>(arg)) return std::optional<A>(std::in_place, *v);
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b ? 1 : 0);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
  } else if constexpr (std::is_same_v<D, GameObject*>) {
    if (auto* r = std::get_if<Ref<GameObject>>(&arg)) return r->get();
    if (std::holds_alternative<std::monostate>(arg)) return static_cast<GameObject*>(nullptr);
  } else {
    static_assert(sizeof(D) == 0, "unsupported argument type for a bound operation");
  }
  return std::nullopt;
}

inline bool TakesNothing(const CallArg& arg) { return std::holds_alternative<std::monostate>(arg); }

template <class A>
std::string ArgWords() {
  using D = std::decay_t<A>;
  if constexpr (IsOptional<D>::value) return "nothing or " + ArgWords<typename D::value_type>();
  else if constexpr (std::is_same_v<D, bool>) return "true or false";
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return "a whole number";
  else if constexpr (std::is_floating_point_v<D>) return "a number";
  else if constexpr (std::is_same_v<D, std::string>) return "a text";
  else return "an object";
}
// A field type's form in words, for the component reference: a codec may say it with a static
// TypeName(); the basic forms are named here.
template <class F>
std::string TypeNameOf() {
  using D = std::decay_t<F>;
  if constexpr (requires { FieldCodec<D>::TypeName(); }) return FieldCodec<D>::TypeName();
  else if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return "int";
  else if constexpr (std::is_floating_point_v<D>) return "number";
  else if constexpr (std::is_same_v<D, std::string>) return "text";
  else return "value";
}

// Refuses a number of `j`, or of the list `j`, outside lo..hi.
void CheckRange(const Json& j, double lo, double hi);
// Whether a number argument lies in lo..hi (an argument that is no number does).
bool WithinRange(const CallArg& arg, double lo, double hi);
std::string FromTo(double lo, double hi);  // "from 0 to 1"
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Lower runs earlier: starts, updates and every other hook.
  TypeBuilder& Order(int order) {
    info_.executionOrder = order;
    return *this;
  }

  // What the component is for, in one line of the component reference.
  TypeBuilder& Summary(const char* text) {
    info_.summary = text;
    return *this;
  }
  // The meaning, in one line, of the field or operation described last.
  TypeBuilder& Means(const char* text) {
    if (lastIsOp_) info_.ops.back().meaning = text;
    else info_.fields.back().meaning = text;
    return *this;
  }
  // The numbers the field described last may hold (each number, for a list), or the number the
  // operation described last takes; a scene value or a call list's argument outside them is
  // refused with the range in the message.
  TypeBuilder& Range(double lo, double hi) {
    if (lastIsOp_) {
      OpInfo& o = info_.ops.back();
      o.accepts = [inner = std::move(o.accepts), lo, hi](const CallArg& arg) {
        return inner(arg) && detail::WithinRange(arg, lo, hi);
      };
      o.invoke = [inner = std::move(o.invoke), lo, hi](Component& c, const CallArg& arg) {
        return detail::WithinRange(arg, lo, hi) && inner(c, arg);
      };
      o.takes += " " + detail::FromTo(lo, hi);
      o.range = {lo, hi};
      return *this;
    }
    FieldInfo& f = info_.fields.back();
    f.range = {lo, hi};
    f.load = [inner = std::move(f.load), lo, hi](Component& c, const Json& j, LoadContext& ctx) {
      detail::CheckRange(j, lo, hi);
      inner(c, j, ctx);
    };
    return *this;
  }

  template <class F, class C>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& j, LoadContext& ctx) {
          FieldCodec<F>::Load(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c, const DumpContext& ctx) {
          return FieldCodec<F>::Dump(static_cast<const T&>(c).*member, ctx);
        },
        &detail::TypeNameOf<F>});
    lastIsOp_ = false;
    return *this;
  }

  template <class C>
  TypeBuilder& Op(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name,
                               [fn](Component& c, const CallArg&) {
                                 (static_cast<T&>(c).*fn)();
                                 return true;
                               },
                               {}, &detail::TakesNothing, "no argument"});
    lastIsOp_ = true;
    return *this;
  }

  template <class C, class A>
  TypeBuilder& Op(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name,
                               [fn](Component& c, const CallArg& arg) {
                                 auto v = detail::ConvertArg<A>(arg);
                                 if (!v) return false;
                                 (static_cast<T&>(c).*fn)(*v);
                                 return true;
                               },
                               {}, [](const CallArg& arg) { return detail::ConvertArg<A>(arg).has_value(); },
                               detail::ArgWords<A>(),
                               [] { return std::vector<std::string>{detail::TypeNameOf<A>()}; }});
    lastIsOp_ = true;
    return *this;
  }

  // An operation that answers (CheckForItemName) or takes several arguments (a door opened from
  // a point); partners known by type name reach it with nw::Call.
  template <class C, class R, class... A>
    requires(!std::is_void_v<R> || sizeof...(A) >= 2)
  TypeBuilder& Op(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    return CallOp<R, A...>(name, [fn](T& c, std::decay_t<A>&... v) -> R { return (c.*fn)(v...); });
  }
  template <class C, class R, class... A>
    requires(!std::is_void_v<R> || sizeof...(A) >= 2)
  TypeBuilder& Op(const char* name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, T>);
    return CallOp<R, A...>(name, [fn](T& c, std::decay_t<A>&... v) -> R { return (c.*fn)(v...); });
  }

  // Takes over the fields and operations of a registered base type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeOf<B>();
    for (const auto& f : base.fields) info_.fields.push_back(f);
    for (const auto& o : base.ops) info_.ops.push_back(o);
    if (info_.executionOrder == 0) info_.executionOrder = base.executionOrder;
    return *this;
  }

 private:
  template <class R, class... A, class F>
  TypeBuilder& CallOp(const char* name, F run) {
    OpInfo op{name, [](Component&, const CallArg&) { return false; }, {}};
    op.call = [run](Component& c, const Json& args, LoadContext& in,
                    const DumpContext& out) -> std::optional<Json> {
      if (!args.is_array() || args.size() != sizeof...(A)) return std::nullopt;
      std::tuple<std::decay_t<A>...> values;
      try {
        LoadArgs(args, values, in, std::index_sequence_for<A...>{});
      } catch (const std::exception&) {
        return std::nullopt;
      }
      auto apply = [&](auto&... v) -> Json {
        if constexpr (std::is_void_v<R>) {
          run(static_cast<T&>(c), v...);
          return Json(nullptr);
        } else {
          return FieldCodec<std::decay_t<R>>::Dump(run(static_cast<T&>(c), v...), out);
        }
      };
      return std::apply(apply, values);
    };
    if constexpr (sizeof...(A) == 0) {
      op.invoke = [run](Component& c, const CallArg&) {
        run(static_cast<T&>(c));
        return true;
      };
      op.accepts = &detail::TakesNothing;
      op.takes = "no argument";
    }
    op.argTypes = [] { return std::vector<std::string>{detail::TypeNameOf<A>()...}; };
    if constexpr (!std::is_void_v<R>) op.answers = &detail::TypeNameOf<R>;
    info_.ops.push_back(std::move(op));
    lastIsOp_ = true;
    return *this;
  }
  template <class Tuple, size_t... I>
  static void LoadArgs(const Json& args, Tuple& values, LoadContext& ctx, std::index_sequence<I...>) {
    (FieldCodec<std::tuple_element_t<I, Tuple>>::Load(args[I], std::get<I>(values), ctx), ...);
  }
  TypeInfo& info_;
  bool lastIsOp_ = false;
};

template <class T>
TypeInfo& BuildType(const char* name) {
  auto owned = std::make_unique<TypeInfo>();
  TypeInfo& info = *owned;
  info.name = name;
  info.hooks = HookMaskOf<T>();
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
    TypeBuilder<T> b(info);
    T::Describe(b);
  }
  TypeRegistry::Instance().Add(std::move(owned));
  return info;
}

// Reaching a component through its description, for partners known only by type name: reads and
// writes plain field values (no references) and invokes bound operations. False when the field or
// operation does not exist or the value does not fit.
std::optional<Json> GetField(const Component& c, std::string_view field);
bool SetField(Component& c, std::string_view field, const Json& value);
bool Invoke(Component& c, std::string_view op, const CallArg& arg = {});
// Calls an operation with a JSON list of arguments in their field forms ([[1, 0, 2], true,
// false]) and returns its answer (null for none); empty when there is no such operation or the
// arguments do not fit. An object argument is its path from the scene root or {"id": instance
// id}. Plain operations of no or one argument are reached this way too.
std::optional<Json> Call(Component& c, std::string_view op, const Json& args = Json::array());

// ---- Field codecs for the basic types -------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Load(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
  }
  static Json Dump(const bool& v, const DumpContext&) { return v; }
};

namespace detail {
// The whole number in `j` if it lies in lo..hi; a FieldError saying what is wrong otherwise.
int64_t WholeNumber(const Json& j, int64_t lo, uint64_t hi);
// A number a float can hold (a larger one would become infinity).
float FloatNumber(const Json& j);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Load(const Json& j, T& v, LoadContext&) {
    v = static_cast<T>(detail::WholeNumber(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                           static_cast<uint64_t>(std::numeric_limits<T>::max())));
  }
  static Json Dump(const T& v, const DumpContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Load(const Json& j, T& v, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected a whole number");
    v = static_cast<T>(detail::WholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  static Json Dump(const T& v, const DumpContext&) { return static_cast<int>(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Load(const Json& j, T& v, LoadContext&) {
    if constexpr (std::is_same_v<T, float>) {
      v = detail::FloatNumber(j);
    } else {
      if (!j.is_number()) throw FieldError("expected a number");
      v = j.get<T>();  // a document holds no number a double cannot
    }
  }
  static Json Dump(const T& v, const DumpContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Load(const Json& j, std::string& v, LoadContext&) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a string");
    v = j.get<std::string>();
  }
  static Json Dump(const std::string& v, const DumpContext&) { return v; }
};

namespace detail {
void LoadFloats(const Json& j, float* out, int minCount, int maxCount, float fill);
}

template <>
struct FieldCodec<Vec2> {
  static void Load(const Json& j, Vec2& v, LoadContext&) { detail::LoadFloats(j, &v.x, 2, 2, 0); }
  static Json Dump(const Vec2& v, const DumpContext&) { return Json::array({v.x, v.y}); }
  static std::string TypeName() { return "[x, y]"; }
};

template <>
struct FieldCodec<Vec3> {
  static void Load(const Json& j, Vec3& v, LoadContext&) { detail::LoadFloats(j, &v.x, 3, 3, 0); }
  static Json Dump(const Vec3& v, const DumpContext&) { return Json::array({v.x, v.y, v.z}); }
  static std::string TypeName() { return "[x, y, z]"; }
};

// Four numbers; for colours the alpha may be left out and is then 1.
template <>
struct FieldCodec<Vec4> {
  static void Load(const Json& j, Vec4& v, LoadContext&) { detail::LoadFloats(j, &v.x, 3, 4, 1); }
  static Json Dump(const Vec4& v, const DumpContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
  static std::string TypeName() { return "[x, y, z, w]"; }
};

// Rotations are written as Euler degrees [pitch, yaw, roll].
template <>
struct FieldCodec<Quat> {
  static void Load(const Json& j, Quat& v, LoadContext& ctx) {
    Vec3 e;
    FieldCodec<Vec3>::Load(j, e, ctx);
    v = math::Euler(e);
  }
  static Json Dump(const Quat& v, const DumpContext& ctx) {
    return FieldCodec<Vec3>::Dump(math::ToEuler(v), ctx);
  }
  static std::string TypeName() { return "[pitch, yaw, roll] degrees"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) throw FieldError("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Load(j[i], v[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static Json Dump(const std::vector<T>& v, const DumpContext& ctx) {
    Json out = Json::array();
    for (const auto& x : v) out.push_back(FieldCodec<T>::Dump(x, ctx));
    return out;
  }
  static std::string TypeName() { return "list of " + detail::TypeNameOf<T>(); }
};

// An object reference: a path of names from the scene root ("House/Kitchen/Door_3"), or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Load(const Json& j, Ref<GameObject>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    ctx.DeferRef(j, [&v](GameObject* g) { v = g; });
  }
  static Json Dump(const Ref<GameObject>& v, const DumpContext& ctx) { return ctx.RefValue(v.get()); }
  static std::string TypeName() { return "object path"; }
};

// A component reference: the path of its object; the first component of the field's type there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    ctx.DeferRef(j, [&v](GameObject* g) {
      T* c = g->GetComponent<T>();
      if (!c) throw FieldError("object '" + g->path() + "' has no " + TypeOf<T>().name);
      v = c;
    });
  }
  static Json Dump(const Ref<T>& v, const DumpContext& ctx) {
    return ctx.RefValue(v ? &v->gameObject() : nullptr);
  }
  static std::string TypeName() { return "path of an object with " + TypeOf<T>().name; }
};

}  // namespace nw

// In the .cpp file of every component, inside its namespace.
#define NW_REGISTER_COMPONENT(T)                                       \
  const ::nw::TypeInfo& T::StaticType() {                              \
    static const ::nw::TypeInfo& info = ::nw::BuildType<T>(#T);        \
    return info;                                                       \
  }                                                                    \
  namespace {                                                          \
  [[maybe_unused]] const bool nw_registered_##T = (T::StaticType(), true); \
  }
