#pragma once
// What a header needs to give a type of its own a form in scene files: the JSON type, declared
// but not defined (only .cpp files include nlohmann/json.hpp, through Reflection.h), the load and
// dump contexts and the codec template to specialise, its functions defined in the .cpp:
//
//   template <>
//   struct FieldCodec<MeshRef> {
//     static void Load(const Json& j, MeshRef& v, LoadContext& ctx);
//     static Json Dump(const MeshRef& v, const DumpContext& ctx);
//   };
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace nw {

class Engine;
class GameObject;

using Json = nlohmann::json;

// Thrown by a field codec while loading; the loader adds file, object path and field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  explicit LoadContext(Engine& e) : engine(e) {}
  virtual ~LoadContext() = default;
  // Object references resolve once every object of the file exists. `assign` may throw
  // FieldError (wrong component on the target, say).
  virtual void DeferRef(const Json& value, std::function<void(GameObject*)> assign) = 0;
  Engine& engine;
};

class DumpContext {
 public:
  virtual ~DumpContext() = default;
  virtual Json RefValue(const GameObject* target) const = 0;
};

// The argument of a bound operation.
using CallArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
std::string DescribeArg(const CallArg& arg);

template <class T, class Enable = void>
struct FieldCodec;  // specialise for every field type

}  // namespace nw
