#pragma once
// A list of operations on scene objects, set up in the scene and invoked in order: button clicks,
// interactable actions, event actions. In scene data:
//   [ { "target": "House/Door_3", "component": "objDoor", "op": "Action" },
//     { "target": "Lamp", "component": "GameObject", "op": "SetActive", "arg": false },
//     { "target": "UI/Subtitle", "component": "Subtitle", "op": "NewSubtitle", "arg": "Hello" } ]
// "arg" may be true/false, a whole number, a number, a string, or {"object": "path"}. Every entry
// is checked when the list is loaded: the target exists and has the component, the operation
// exists and takes the argument given (an entry without one may name an operation taking a
// number: a slider passes its value).
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace nw {

struct CallEntry {
  Ref<GameObject> target;
  std::string targetPath;  // as written, for messages
  std::string component;   // a component type, or "GameObject" for the object itself
  std::string op;
  CallArg arg;
};

class CallList {
 public:
  std::vector<CallEntry> entries;
  // An entry whose target is gone, or that names no such operation, logs one line; the rest
  // still run.
  void Invoke() const;
  bool empty() const { return entries.empty(); }
};

template <>
struct FieldCodec<CallList> {
  static void Load(const Json& j, CallList& v, LoadContext& ctx);
  static Json Dump(const CallList& v, const DumpContext& ctx);
  static std::string TypeName() { return "call list"; }
};

}  // namespace nw
