/*
 * Runs, reads and writes lists of calls, each naming a target object, a component, an operation
 * and an optional argument. Load is strict: it checks entries against the type registry and throws
 * a FieldError on the first mistake, leaving object references to callbacks that fill them in.
 * Invoke looks up the component and operation by name again at every call, and a call that cannot
 * be made costs one warning while the rest go on. "GameObject" stands in the component's place for
 * the object itself and offers only SetActive.
 */
#include "engine/core/CallList.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Suggest.h"

namespace nw {

namespace {
// Runs `read` and puts the entry's place before its error, so a bad number reads as: call 2:
// "arg": and then the reason.
template <class F>
auto Checked(const std::string& at, F read) {
  try {
    return read();
  } catch (const FieldError& e) {
    throw FieldError(at + "\"arg\": " + e.what());
  }
}
}  // namespace

void CallList::Invoke() const {
  // Copy: an operation may edit the list it was called from.
  const std::vector<CallEntry> list = entries;
  for (const CallEntry& e : list) {
    GameObject* g = e.target.get();
    // The stored path serves the message here, as there is no object left to ask for its name.
    if (!g) {
      Log::Warning("Call list: target '" + e.targetPath + "' of " + e.component + "." + e.op +
                   " is missing");
      continue;
    }
    // The object itself is not among its components, so this case must be settled before
    // GetComponent.
    if (e.component == "GameObject") {
      if (e.op == "SetActive" && std::holds_alternative<bool>(e.arg)) {
        g->SetActive(std::get<bool>(e.arg));
      } else {
        Log::Warning("Call list: GameObject has no operation " + e.op + " taking " + DescribeArg(e.arg));
      }
      continue;
    }
    LogScope at(g);
    Component* c = g->GetComponent(e.component);
    if (!c) {
      Log::Warning("Call list: '" + g->path() + "' has no " + e.component);
      continue;
    }
    const OpInfo* op = c->type().FindOp(e.op);
    if (!op) {
      Log::Warning("Call list: " + e.component + " has no operation " + e.op);
      continue;
    }
    // The argument can still fail here: Load lets an entry without one name an operation that
    // takes a number, counting on the caller to supply it.
    if (!op->invoke(*c, e.arg))
      Log::Warning("Call list: " + e.component + "." + e.op + " cannot take " + DescribeArg(e.arg));
  }
}

// Null loads as an empty list. When an error is thrown, `v` keeps the entries read so far and
// blank ones after them, not its former content.
void FieldCodec<CallList>::Load(const Json& j, CallList& v, LoadContext& ctx) {
  v.entries.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw FieldError("expected a list of calls");
  // Sized once, before the loop, because the callbacks below keep pointers to the entries. The
  // list must not grow or give up its storage until they have run.
  v.entries.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    CallEntry& out = v.entries[i];
    const std::string at = "call " + std::to_string(i) + ": ";
    if (!e.is_object()) throw FieldError(at + "expected an object");
    // Unknown keys are refused, since a misspelt "arg" would otherwise load as a call without an
    // argument.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
        throw FieldError(at + "unknown key '" + it.key() + "'" +
                         DidYouMean(it.key(), {"target", "component", "op", "arg"}, "key"));
    if (!e.contains("component") || !e["component"].is_string())
      throw FieldError(at + "\"component\" must name a component type or GameObject");
    if (!e.contains("op") || !e["op"].is_string()) throw FieldError(at + "\"op\" must name an operation");
    out.component = e["component"].get<std::string>();
    out.op = e["op"].get<std::string>();
    // Stays null for GameObject, which has no OpInfo; the argument check at the end relies on
    // that.
    const OpInfo* op = nullptr;
    if (out.component == "GameObject") {
      if (out.op != "SetActive")
        throw FieldError(at + "GameObject has no operation '" + out.op + "'" +
                         DidYouMean(out.op, {"SetActive"}, "operation"));
    } else {
      const TypeInfo* t = TypeRegistry::Instance().Find(out.component);
      if (!t) {
        std::vector<std::string> types = TypeRegistry::Instance().names();
        types.push_back("GameObject");
        throw FieldError(at + "unknown component type '" + out.component + "'" +
                         DidYouMean(out.component, types, "component type"));
      }
      op = t->FindOp(out.op);
      if (!op) {
        // Only operations that a call list may use are suggested, so the hint never leads to the
        // next error.
        std::vector<std::string> callable;
        for (const OpInfo& o : t->ops)
          if (o.accepts) callable.push_back(o.name);
        throw FieldError(at + out.component + " has no operation '" + out.op + "'" +
                         DidYouMean(out.op, callable, "operation"));
      }
      if (!op->accepts) throw FieldError(at + out.component + "." + out.op + " cannot be called from a call list");
    }
    if (!e.contains("target") || !(e["target"].is_string() || e["target"].is_object()))
      throw FieldError(at + "\"target\" must be an object path");
    if (e["target"].is_string()) out.targetPath = e["target"].get<std::string>();
    {
      CallEntry* slot = &out;
      // The callback captures `at` by value because it may outlive this pass of the loop. Whether
      // the target has the component can be told only once the object is known; its own path then
      // replaces the one written in the file.
      ctx.DeferRef(e["target"], [slot, at](GameObject* g) {
        if (slot->component != "GameObject" && !g->GetComponent(slot->component))
          throw FieldError(at + "'" + g->path() + "' has no " + slot->component);
        slot->target = g;
        slot->targetPath = g->path();
      });
    }
    if (e.contains("arg")) {
      const Json& a = e["arg"];
      if (a.is_boolean()) {
        out.arg = a.get<bool>();
      } else if (a.is_number_integer()) {
        out.arg = static_cast<int>(Checked(at, [&] {
          return detail::WholeNumber(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        }));
      } else if (a.is_number()) {
        out.arg = Checked(at, [&] { return detail::FloatNumber(a); });
      } else if (a.is_string()) {
        out.arg = a.get<std::string>();
      } else if (a.is_object() && a.contains("object")) {
        // The empty reference is set at once so that the check below sees an argument of object
        // type, though the object itself comes with the callback.
        out.arg = Ref<GameObject>();
        CallEntry* slot = &out;
        ctx.DeferRef(a["object"], [slot](GameObject* g) { slot->arg = Ref<GameObject>(g); });
      } else if (!a.is_null()) {
        throw FieldError(at + "\"arg\" must be true/false, a number, a string or {\"object\": path}");
      }
    }
    // An entry without an argument may name an operation taking a number: a slider passes its value.
    const bool fits = op ? op->accepts(out.arg) ||
                               (std::holds_alternative<std::monostate>(out.arg) && op->accepts(CallArg(0.0f)))
                         : std::holds_alternative<bool>(out.arg);
    // SetActive needs a bool: leaving "arg" out fails here, and so does 1 in place of true.
    if (!fits)
      throw FieldError(at + out.component + "." + out.op + " takes " + (op ? op->takes : "true or false") + ", not " +
                       DescribeArg(out.arg));
  }
}

// Writes the keys that Load reads, with references in the form the context gives them.
Json FieldCodec<CallList>::Dump(const CallList& v, const DumpContext& ctx) {
  Json out = Json::array();
  for (const CallEntry& e : v.entries) {
    Json j{{"target", ctx.RefValue(e.target.get())}, {"component", e.component}, {"op", e.op}};
    // One overload for each type an argument can hold; an object is wrapped as {"object": ...},
    // which tells it from a plain string on loading.
    struct V {
      const DumpContext& ctx;
      Json operator()(std::monostate) const { return nullptr; }
      Json operator()(bool b) const { return b; }
      Json operator()(int i) const { return i; }
      Json operator()(float f) const { return f; }
      Json operator()(const std::string& s) const { return s; }
      Json operator()(const Ref<GameObject>& r) const { return Json{{"object", ctx.RefValue(r.get())}}; }
    };
    Json arg = std::visit(V{ctx}, e.arg);
    // A call without an argument leaves the key out, and Load reads that back as no argument.
    if (!arg.is_null()) j["arg"] = std::move(arg);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace nw
