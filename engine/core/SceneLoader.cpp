/*
 * Turns JSON object nodes into live objects and writes live objects back as JSON. PlanBuilder
 * first expands prefabs and overrides into a tree of plans without touching the scene; Builder
 * then creates the objects and components and loads their fields, and Resolver assigns the
 * references between them. Hooks run only after that, in Activate. A LoadError on the way makes
 * BuildNodes discard what was created and hand back the message. Cloning takes the same path:
 * Dumper writes the original as a node and BuildNodes reads it in.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Suggest.h"

namespace nw {

namespace {

// The keys of an object node, for the message about a misspelt one.
const std::vector<std::string> kObjectKeys = {"name", "prefab", "new", "tag", "layer", "active", "position",
                                              "rotation", "scale", "components", "children"};

struct ObjectPlan;

// A value travels with the scope and file it came from, because fields of one component may come
// from a prefab and from the scene overriding it, each with its own starting point for paths and
// its own name in messages.
struct FieldValue {
  std::string name;
  Json value;
  const ObjectPlan* scope;  // null: paths start at the scene's roots
  std::string file;
};

// `enabled` stays empty when no layer mentions it, and the component then keeps its own default.
struct ComponentPlan {
  std::string type;
  std::optional<bool> enabled;
  std::vector<FieldValue> fields;
  std::string file;
};

// One object after prefabs and overrides are combined. The optionals tell "not given" from a given
// value, so a later layer replaces only what it names. Children are held by pointer, which keeps
// the addresses used by `parent` and by field scopes valid while the lists grow.
struct ObjectPlan {
  std::string name = "GameObject";
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position, rotation, scale;
  std::vector<ComponentPlan> components;
  std::vector<std::unique_ptr<ObjectPlan>> children;
  // The file that first introduced the node. OverlayChild compares it to tell a prefab's child
  // from a sibling written in the same document.
  std::string file;
  bool fromPrefab = false;  // its children so far are a prefab's, which an instance overrides
  ObjectPlan* parent = nullptr;
  // Filled in by Builder::Create, which gets the plans as const, and read by Resolver as the start
  // of a scoped path.
  mutable GameObject* created = nullptr;

  std::string path() const { return parent ? parent->path() + "/" + name : name; }
};

// Thrown through Fail and caught in BuildNodes, which needs this one type to know that it must
// discard.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names in the message come from files: a newline or an escape code in one is shown, not obeyed.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw LoadError(EscapeControls(file + ": " + (where.empty() ? "" : where + ": ") + what));
}

Vec3 ReadVec3(const Json& j, const std::string& file, const std::string& where, const char* key) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    Fail(file, where, std::string(key) + ": expected a list of 3 numbers");
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    // Compared as a double, before narrowing to float. The negated test also refuses NaN, for
    // which every comparison is false.
    const double d = j[static_cast<size_t>(i)].get<double>();
    // Past the bound a float loses the millimetres physics needs, and one body at infinity
    // spoils the broad phase for every other.
    if (!(std::abs(d) <= kWorldBound))
      Fail(file, where, std::string(key) + ": " + ShortNumber(d) + " is outside the world (-" +
                            ShortNumber(kWorldBound) + " to " + ShortNumber(kWorldBound) + ")");
    v[i] = static_cast<float>(d);
  }
  return v;
}

// Ends a message with, for example, "its children are 'Door', 'Lamp'".
std::string NameList(const std::vector<std::unique_ptr<ObjectPlan>>& children) {
  if (children.empty()) return "it has no children";
  std::string out = "its children are ";
  for (size_t i = 0; i < children.size(); ++i) out += (i ? ", '" : "'") + children[i]->name + "'";
  return out;
}

// One instance serves a whole BuildNodes call, so the object limit covers all roots and every
// prefab expansion together.
class PlanBuilder {
 public:
  PlanBuilder(const PrefabSource& prefabs) : prefabs_(prefabs) {}

  // With `selfScoped`, the node's own references start at the node (a clone, like a prefab).
  std::unique_ptr<ObjectPlan> Build(const Json& node, const std::string& file, const ObjectPlan* scope,
                                 ObjectPlan* parent, bool selfScoped = false) {
    // A scene's list may hold anything, so the type is tested before any key is looked up.
    if (!node.is_object()) Fail(file, parent ? parent->path() : "", "expected an object node");
    auto plan = std::make_unique<ObjectPlan>();
    plan->parent = parent;
    plan->file = file;
    // A root has depth 1, its child 2. The check comes before descending, which also bounds the
    // recursion of the later steps over the same tree.
    const int depth = parent ? Depth(*parent) + 1 : 1;
    if (depth > kMaxObjectDepth)
      Fail(file, NodeWhere(node, parent),
           "objects nested deeper than " + std::to_string(kMaxObjectDepth));
    // Counted before the node is expanded, so prefabs that multiply each other stop at the limit
    // instead of filling memory first. The root of a prefab is not counted again, as it is laid
    // into the plan of its instance.
    if (++objectCount_ > kMaxSceneObjects)
      Fail(file, NodeWhere(node, parent),
           "more than " + std::to_string(kMaxSceneObjects) + " objects" +
               (prefabChain_.empty() ? std::string() : " (expanding prefabs " + Chain() + ")"));
    if (node.contains("prefab")) {
      ApplyPrefab(*plan, node, file, parent);
      // Set only after the prefab is laid down. While the prefab's own nodes are read, a child
      // with an unmatched name is simply added; in the instance's node, read next, it is an error.
      plan->fromPrefab = true;
    }
    // Comes after the prefab so that the node's own keys win.
    Overlay(*plan, node, file, selfScoped ? plan.get() : scope);
    return plan;
  }

 private:
  static int Depth(const ObjectPlan& plan) { return plan.parent ? Depth(*plan.parent) + 1 : 1; }

  // Lays the prefab `node` names under the plan. A prefab whose root is itself an instance of
  // another prefab ("a zombie is a figure with a brain") gets that one's body first.
  void ApplyPrefab(ObjectPlan& plan, const Json& node, const std::string& file, const ObjectPlan* parent) {
    const Json& p = node["prefab"];
    if (!p.is_string()) Fail(file, NodeWhere(node, parent), "prefab: expected a prefab name");
    const std::string prefabName = p.get<std::string>();
    // The chain holds only prefabs still being expanded: A containing B containing A is caught
    // with the chain at A, B, while using one prefab twice side by side is fine.
    if (std::find(prefabChain_.begin(), prefabChain_.end(), prefabName) != prefabChain_.end())
      Fail(file, NodeWhere(node, parent), "prefab '" + prefabName + "' contains itself");
    std::string err;
    // The document is still read after nested prefabs have been fetched, so a source must keep the
    // documents it returned earlier valid.
    const Json* doc = prefabs_ ? prefabs_(prefabName, err) : nullptr;
    if (!doc) Fail(file, NodeWhere(node, parent), err.empty() ? "unknown prefab '" + prefabName + "'" : err);
    const std::string prefabFile = prefabName + ".json";
    prefabChain_.push_back(prefabName);
    // The base is laid first and this prefab's document over it, so the outer one overrides the
    // inner.
    if (doc->is_object() && doc->contains("prefab")) ApplyPrefab(plan, *doc, prefabFile, parent);
    // The prefab's own references start at the instance root.
    Overlay(plan, *doc, prefabFile, &plan);
    prefabChain_.pop_back();
  }

  std::string Chain() const {
    std::string out;
    for (const std::string& p : prefabChain_) out += (out.empty() ? "" : " > ") + p;
    return out;
  }

  // Locates a node that has no plan yet, or whose plan has not taken its name, with "?" where no
  // usable name is given.
  static std::string NodeWhere(const Json& node, const ObjectPlan* parent) {
    std::string n = node.is_object() && node.contains("name") && node["name"].is_string()
                        ? node["name"].get<std::string>()
                        : "?";
    return parent ? parent->path() + "/" + n : n;
  }

  // Lays one JSON node over a plan, touching only the keys it contains. ApplyPrefab calls it for
  // each prefab layer, Build for the node itself and OverlayChild for an override, so a plan may
  // pass through here several times.
  void Overlay(ObjectPlan& plan, const Json& node, const std::string& file, const ObjectPlan* scope) {
    if (!node.is_object()) Fail(file, plan.path(), "expected an object node");
    // The name is taken ahead of the other keys, since their messages use the path it is part of.
    if (node.contains("name")) {
      if (!node["name"].is_string()) Fail(file, plan.path(), "name: expected a string");
      plan.name = node["name"].get<std::string>();
    }
    const std::string where = plan.path();
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      // These are dealt with elsewhere: the name above, "prefab" in Build and "new" in
      // OverlayChild.
      if (key == "name" || key == "prefab" || key == "new") continue;
      if (key == "tag") {
        if (!v.is_string()) Fail(file, where, "tag: expected a string");
        plan.tag = v.get<std::string>();
      } else if (key == "layer") {
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
          plan.layer = v.get<int>();
        } else if (v.is_string() && layers::NameToLayer(v.get<std::string>()) >= 0) {
          plan.layer = layers::NameToLayer(v.get<std::string>());
        } else {
          Fail(file, where, "layer: expected a layer name or a number from 0 to 31" +
                                (v.is_string() ? DidYouMean(v.get<std::string>(), layers::Names(), "layer") : ""));
        }
      } else if (key == "active") {
        if (!v.is_boolean()) Fail(file, where, "active: expected true or false");
        plan.active = v.get<bool>();
      } else if (key == "position") {
        plan.position = ReadVec3(v, file, where, "position");
      } else if (key == "rotation") {
        plan.rotation = ReadVec3(v, file, where, "rotation");
      } else if (key == "scale") {
        plan.scale = ReadVec3(v, file, where, "scale");
      } else if (key == "components") {
        if (!v.is_array()) Fail(file, where, "components: expected a list");
        // One flag for each component present before this list, so that each is overridden at most
        // once by it.
        std::vector<bool> matched(plan.components.size(), false);
        for (const Json& c : v) OverlayComponent(plan, matched, c, file, scope);
      } else if (key == "children") {
        if (!v.is_array()) Fail(file, where, "children: expected a list");
        for (const Json& c : v) OverlayChild(plan, c, file, scope);
      } else {
        Fail(file, where, "unknown key '" + key + "'" + DidYouMean(key, kObjectKeys, "key"));
      }
    }
  }

  // Pairs by type in order: with two components of one type in the plan, the first such entry in
  // the list overrides the first, the second overrides the second, and a third is added.
  void OverlayComponent(ObjectPlan& plan, std::vector<bool>& matched, const Json& c,
                        const std::string& file, const ObjectPlan* scope) {
    const std::string where = plan.path();
    if (!c.is_object() || !c.contains("component") || !c["component"].is_string())
      Fail(file, where, "a component needs \"component\": its type name");
    const std::string type = c["component"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // Create uses the type and its factory without testing them again, so an unknown type has to
    // be refused here.
    if (!info || !info->create)
      Fail(file, where, "unknown component type '" + type + "'" +
                            DidYouMean(type, TypeRegistry::Instance().names(), "component type"));
    ComponentPlan* target = nullptr;
    // Bounded by `matched`, not by the components, so one added by this same list is never taken
    // as a target for a later entry.
    for (size_t i = 0; i < matched.size(); ++i) {
      if (!matched[i] && plan.components[i].type == type) {
        matched[i] = true;
        target = &plan.components[i];
        break;
      }
    }
    if (!target) {
      plan.components.push_back(ComponentPlan{type, std::nullopt, {}, file});
      // Taken after the push, which may have moved the whole vector.
      target = &plan.components.back();
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "component") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) Fail(file, where, type + ".enabled: expected true or false");
        target->enabled = it.value().get<bool>();
        continue;
      }
      // LoadFields uses the result of FindField unchecked and relies on this test.
      if (!info->FindField(it.key()))
        Fail(file, where,
             type + "." + it.key() + ": unknown field" + DidYouMean(it.key(), info->fieldNames(), "field"));
      bool replaced = false;
      for (auto& f : target->fields) {
        if (f.name == it.key()) {
          // Scope and file are replaced along with the value, so a path in an override starts
          // where the overriding document's paths start.
          f = FieldValue{it.key(), it.value(), scope, file};
          replaced = true;
        }
      }
      if (!replaced) target->fields.push_back(FieldValue{it.key(), it.value(), scope, file});
    }
  }

  // In a prefab instance a child names one of the prefab's children to override it; a child the
  // prefab does not have says "new": true, so that a misspelt override is not taken for one.
  void OverlayChild(ObjectPlan& plan, const Json& c, const std::string& file, const ObjectPlan* scope) {
    if (c.is_object() && c.contains("new")) {
      if (!c["new"].is_boolean()) Fail(file, NodeWhere(c, &plan), "new: expected true or false");
      if (c["new"].get<bool>()) {
        plan.children.push_back(Build(c, file, scope, &plan));
        return;
      }
    }
    // A child that itself names a prefab is never taken for an override; it is built as an
    // additional child.
    if (c.is_object() && c.contains("name") && c["name"].is_string() && !c.contains("prefab")) {
      const std::string n = c["name"].get<std::string>();
      for (auto& existing : plan.children) {
        // The file must differ, so two children of the same name in one document remain two
        // objects instead of the second overriding the first.
        if (existing->name == n && existing->file != file) {
          Overlay(*existing, c, file, scope);
          return;
        }
      }
      if (plan.fromPrefab)
        Fail(file, NodeWhere(c, &plan),
             "no child '" + n + "' to override in this prefab instance (" + NameList(plan.children) +
                 "; a child to add says \"new\": true)");
    }
    // Reached by nodes without a usable name, by those naming a prefab, and by ordinary children
    // outside a prefab instance. Build reports the malformed ones.
    plan.children.push_back(Build(c, file, scope, &plan));
  }

  // Held by reference, so the source has to outlive the builder. The null source Clone passes is a
  // temporary that lasts until BuildNodes returns.
  const PrefabSource& prefabs_;
  std::vector<std::string> prefabChain_;  // the prefabs being expanded, outermost first
  size_t objectCount_ = 0;
};

// Resolves references once every object exists.
class Resolver : public LoadContext {
 public:
  Resolver(Scene& scene, std::vector<const ObjectPlan*> roots)
      : LoadContext(scene.engine()), scene_(scene), roots_(std::move(roots)) {}

  // Must be called before each field is loaded, as DeferRef takes the scope, file and location
  // from here.
  void Begin(const FieldValue* f, std::string where) {
    field_ = f;
    where_ = std::move(where);
  }

  void DeferRef(const Json& value, std::function<void(GameObject*)> assign) override {
    // These are copied now because `field_` has moved on to the last field loaded by the time
    // ResolveAll runs.
    pending_.push_back({value, field_->scope, field_->file, where_, std::move(assign)});
  }

  void ResolveAll() {
    for (auto& p : pending_) {
      GameObject* g = Find(p.value, p.scope, p.file, p.where);
      try {
        // The assignment may refuse the object it is given. That becomes a LoadError, so the whole
        // build is undone.
        p.assign(g);
      } catch (const FieldError& e) {
        Fail(p.file, "", p.where + ": " + e.what());
      }
    }
  }

 private:
  struct Pending {
    Json value;
    const ObjectPlan* scope;
    std::string file;
    std::string where;
    std::function<void(GameObject*)> assign;
  };

  // Follows a path one part at a time: "." stays, "#2" takes the child at index 2, and anything
  // else the first child of that name. From a root, "#0/#2" is the child at index 2 of the child
  // at index 0. An empty path gives the start itself, and a part that is not found gives null.
  static Transform* Walk(Transform* t, std::string_view path) {
    while (t && !path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      if (part == ".") {
        // stays
      } else if (part.size() > 1 && part[0] == '#') {
        t = t->GetChild(std::atoi(std::string(part.substr(1)).c_str()));
      } else {
        Transform* next = nullptr;
        for (Transform* c : t->children())
          if (c->gameObject().name() == part) {
            next = c;
            break;
          }
        t = next;
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
    return t;
  }

  GameObject* Find(const Json& v, const ObjectPlan* scope, const std::string& file,
                   const std::string& where) {
    // The form Dumper writes for a reference that leaves the copied hierarchy.
    if (v.is_object() && v.contains("$id") && v["$id"].is_number_unsigned()) {
      const uint64_t id = v["$id"].get<uint64_t>();
      for (const auto& g : scene_.objects())
        // One that goes at the end of this frame still counts: the copy's handle reads "gone"
        // then, as the original's does.
        if (g->instanceId() == id && g->live()) return g.get();
      Fail(file, "", where + ": the referenced object is gone");
    }
    if (!v.is_string()) Fail(file, "", where + ": expected an object path");
    const std::string path = v.get<std::string>();
    Transform* t = nullptr;
    if (scope) {
      // Every plan has its object by now, since BuildNodes creates all of them before loading any
      // field.
      t = Walk(&scope->created->transform(), path);
    } else {
      // Without a scope the first part names a root: "House/Door" splits into "House" and "Door".
      const size_t slash = path.find('/');
      const std::string first = path.substr(0, slash);
      const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
      // Several roots may share the name, so the search goes on until one of them also has the
      // rest of the path.
      for (const ObjectPlan* r : roots_)
        if (r->name == first && (t = Walk(&r->created->transform(), rest))) break;
      if (!t) {
        // Besides its own objects a scene sees only those that survive the load: the objects
        // it replaces are gone by the time it stands.
        for (GameObject* r : scene_.roots())
          if (r->survivesSceneLoad() && r->name() == first && (t = Walk(&r->transform(), rest)))
            break;
      }
    }
    if (!t) Fail(file, "", where + ": no object at '" + path + "'");
    return &t->gameObject();
  }

  Scene& scene_;
  std::vector<const ObjectPlan*> roots_;
  const FieldValue* field_ = nullptr;
  std::string where_;
  std::vector<Pending> pending_;
};

}  // namespace

// Creates objects depth first and records each before its children. Clone relies on that when it
// takes the first as the root of the copy, and Activate runs the hooks in this order.
struct SceneLoader::Builder {
  Builder(Scene& scene) : scene_(scene) {}

  GameObject* Create(const ObjectPlan& plan, Transform* parent) {
    GameObject* g = scene_.NewObject(plan.name);
    // Stays set until Activate, which clears it for the whole batch.
    g->loading_ = true;
    // Recorded at once, so that Discard takes the object back if a later step fails.
    created_.push_back(g);
    plan.created = g;
    if (parent) g->transform().SetParent(parent, false);
    if (plan.tag) g->SetTag(*plan.tag);
    if (plan.layer) g->SetLayer(*plan.layer);
    Transform& t = g->transform();
    // Set after the parent, as the values are local to it. A missing position means the local
    // origin, a missing rotation none.
    t.SetLocalPositionAndRotation(plan.position.value_or(Vec3(0.0f)),
                                  plan.rotation ? math::Euler(*plan.rotation) : math::Identity());
    if (plan.scale) t.SetLocalScale(*plan.scale);
    if (plan.active && !*plan.active) g->SetActive(false);
    for (const ComponentPlan& c : plan.components) {
      const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
      // Not tested for null here: OverlayComponent has already refused types that are unknown or
      // cannot be created.
      Component* comp = g->AttachComponent(info->create());
      // Written straight to the field; Activate looks at it later when it decides who gets
      // OnEnable.
      if (c.enabled) comp->enabled_ = *c.enabled;
      // Points into the plans, which BuildNodes must keep alive and unchanged until LoadFields is
      // done.
      comps_.push_back({comp, &c, &plan});
    }
    for (const auto& child : plan.children) Create(*child, &t);
    return g;
  }

  // Runs after all objects are created. Plain values are stored at once, while references are
  // queued in the resolver by the field's load.
  void LoadFields(Resolver& r) {
    for (const auto& [comp, cs, os] : comps_) {
      const TypeInfo& info = comp->type();
      for (const FieldValue& f : cs->fields) {
        const std::string where = os->path() + ": " + cs->type + "." + f.name;
        r.Begin(&f, where);
        try {
          info.FindField(f.name)->load(*comp, f.value, r);
        } catch (const FieldError& e) {
          // Both kinds of error become a LoadError, the only kind BuildNodes catches and cleans up
          // after.
          Fail(f.file, "", where + ": " + e.what());
        } catch (const Json::exception& e) {
          Fail(f.file, "", where + ": " + e.what());
        }
      }
    }
  }

  Scene& scene_;
  std::vector<GameObject*> created_;
  struct CompEntry {
    Component* comp;
    const ComponentPlan* plan;
    const ObjectPlan* obj;
  };
  std::vector<CompEntry> comps_;
};

// Creation hooks for every new object in scene order, then the enable hooks.
void SceneLoader::Activate(Scene& scene, const std::vector<GameObject*>& objects) {
  // Done for all objects first, so an Awake that reaches another new object no longer finds it
  // loading.
  for (GameObject* g : objects) g->loading_ = false;
  for (GameObject* g : objects) {
    // By index and with the size read anew each time, since Awake may add components and move the
    // list.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Tested again for each component, because an earlier Awake may have deactivated the object
      // or destroyed this component.
      if (!g->activeInHierarchy() || c->awoken_ || c->destroyPending_) continue;
      c->awoken_ = true;
      LogScope at(g);
      c->Awake();
    }
  }
  // A second loop, so that the first OnEnable sent here comes after the Awake calls of the whole
  // batch.
  for (GameObject* g : objects) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!g->activeInHierarchy() || !c->awoken_ || !c->enabled_ || c->enableSent_) continue;
      // Set before the call, so the hook is not sent a second time if OnEnable leads back to this
      // component.
      c->enableSent_ = true;
      LogScope at(g);
      c->OnEnable();
    }
  }
  // Start is not called here; the next RunPendingStarts does it.
  scene.MarkStartPending();
}

// Takes back objects no hook has run on.
void SceneLoader::Discard(Scene& scene, const std::vector<GameObject*>& objects) {
  // The usual case for a Staged that was committed or moved from.
  if (objects.empty()) return;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject* g = *it;
    // Slots hold plain pointers, so they are blanked before the components are freed.
    for (auto& c : g->components_) scene.Unregister(c.get());
    // All are marked before the next loop, which tells an outermost object by its parent not being
    // marked.
    g->dead_ = true;
  }
  // Only the outermost leave a parent that stays; the rest go with theirs.
  for (GameObject* g : objects)
    if (const GameObject* p = g->parent(); p && !p->dead_) g->transform_.DetachFromParent();
  scene.deadObjects_ = true;
  scene.RemoveDeadObjects();
}

// All or nothing: on success `built` holds the new objects with no hook run yet; on failure the
// scene keeps none of them and `error` says why.
bool SceneLoader::BuildNodes(Scene& scene, const std::string& file, const Json& nodes,
                             const PrefabSource& prefabs, bool selfScoped, Transform* parent,
                             std::vector<GameObject*>& built, std::string& error) {
  PlanBuilder planner(prefabs);
  // Declared outside the try block, so the handler can still reach the list of created objects.
  SceneLoader::Builder builder(scene);
  try {
    std::vector<std::unique_ptr<ObjectPlan>> roots;
    // All nodes are planned before the first object is created, so a misspelt key or unknown
    // prefab is reported without touching the scene.
    for (const Json& n : nodes) roots.push_back(planner.Build(n, file, nullptr, nullptr, selfScoped));
    std::vector<const ObjectPlan*> rootPtrs;
    for (const auto& r : roots) {
      builder.Create(*r, parent);
      rootPtrs.push_back(r.get());
    }
    Resolver resolver(scene, rootPtrs);
    builder.LoadFields(resolver);
    // Comes last, when the fields of every root have been read and each path can reach any of
    // them.
    resolver.ResolveAll();
  } catch (const LoadError& e) {
    error = e.what();
    Discard(scene, builder.created_);
    return false;
  }
  built = std::move(builder.created_);
  return true;
}

SceneLoader::Staged::Staged(Scene& scene, std::vector<GameObject*> objects)
    : scene_(&scene), objects_(std::move(objects)) {}

SceneLoader::Staged::Staged(Staged&& other) noexcept
    : scene_(other.scene_), objects_(std::move(other.objects_)) {
  // Leaves the source with nothing to discard when it is destroyed.
  other.objects_.clear();
}

// Dropping a Staged without Commit takes its objects back; after Commit the list is empty and
// nothing happens.
SceneLoader::Staged::~Staged() { Discard(*scene_, objects_); }

void SceneLoader::Staged::Commit() {
  // Moved out before any hook runs, so the destructor can no longer discard objects that have been
  // activated.
  const std::vector<GameObject*> objects = std::move(objects_);
  objects_.clear();
  Activate(*scene_, objects);
}

namespace {

// The result points into `doc` and is valid only as long as that is. Unknown keys are reported
// before a missing "objects", so a misspelt one gets a suggestion.
const Json* ObjectsOf(const std::string& file, const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = file + ": expected an object with \"objects\"";
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects") {
      error = file + ": unknown key '" + it.key() + "'" + DidYouMean(it.key(), {"objects"}, "key");
      return nullptr;
    }
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": expected \"objects\": a list of objects";
    return nullptr;
  }
  return &doc["objects"];
}

// Dumps references as name paths, or, for clones, inside the copied hierarchy as index paths
// from its root and outside it by instance id.
class Dumper : public DumpContext {
 public:
  // With a null root, references are written as name paths, as in a scene file; with a root, in
  // the form Clone reads back.
  explicit Dumper(const GameObject* cloneRoot) : root_(cloneRoot) {}

  Json RefValue(const GameObject* target) const override {
    if (!target) return nullptr;
    if (!root_) return target->path();
    if (target->transform().IsChildOf(root_->transform())) {
      std::string p;
      // Climbs from the target to the root, putting each index in front: index 2 below index 0
      // gives "#2" and then "#0/#2". Indices are used because siblings may share a name.
      for (const Transform* t = &target->transform(); t != &root_->transform(); t = t->parent())
        p = "#" + std::to_string(t->GetSiblingIndex()) + (p.empty() ? "" : "/" + p);
      return p.empty() ? "." : p;
    }
    return Json{{"$id", target->instanceId()}};
  }

  // Writes every value out, defaults included, so the node needs no prefab to be read back.
  // Reference fields return to RefValue through the context passed to their dump.
  Json Object(const GameObject& g) const {
    Json n;
    n["name"] = g.name();
    n["tag"] = g.tag();
    n["layer"] = g.layer();
    n["active"] = g.activeSelf();
    const Transform& t = g.transform();
    const Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    n["position"] = {p.x, p.y, p.z};
    n["rotation"] = {r.x, r.y, r.z};
    n["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (const auto& c : g.components()) {
      Json cj;
      cj["component"] = c->type().name;
      cj["enabled"] = c->enabled();
      for (const auto& f : c->type().fields) cj[f.name] = f.dump(*c, *this);
      comps.push_back(std::move(cj));
    }
    n["components"] = std::move(comps);
    Json children = Json::array();
    for (const Transform* ch : t.children())
      if (ch->gameObject().live()) children.push_back(Object(ch->gameObject()));
    n["children"] = std::move(children);
    return n;
  }

 private:
  const GameObject* root_;
};

}  // namespace

std::optional<SceneLoader::Staged> SceneLoader::Stage(Scene& scene, const std::string& file,
                                                      const Json& doc, const PrefabSource& prefabs,
                                                      std::string& error) {
  const Json* objects = ObjectsOf(file, doc, error);
  std::vector<GameObject*> built;
  // A document without a usable list stops here, before anything is built.
  if (!objects || !BuildNodes(scene, file, *objects, prefabs, false, nullptr, built, error))
    return std::nullopt;
  return Staged(scene, std::move(built));
}

// Hooks run only once the whole document has been built, so a failed load never activates part of
// a scene.
bool SceneLoader::Load(Scene& scene, const std::string& file, const Json& doc,
                       const PrefabSource& prefabs, std::string& error) {
  std::optional<Staged> staged = Stage(scene, file, doc, prefabs, error);
  if (staged) staged->Commit();
  return staged.has_value();
}

bool SceneLoader::Validate(Scene& scene, const std::string& file, const Json& doc,
                           const PrefabSource& prefabs, std::string& error) {
  // Builds the scene for real, references included, then lets the temporary Staged discard it
  // without running a hook.
  return Stage(scene, file, doc, prefabs, error).has_value();
}

// The dumped values pass through the same checks as a file, so a copy can fail; the error is then
// logged and null returned.
GameObject* SceneLoader::Clone(Scene& scene, const GameObject& original, Transform* parent,
                               const Vec3* position, const Quat* rotation) {
  const Dumper dumper(&original);
  // A copy of a running object starts out as the original is now, active or not.
  const Json nodes = Json::array({dumper.Object(original)});
  std::string error;
  std::vector<GameObject*> built;
  // No prefab source is needed, as a dumped node never names one. The self scope makes "." and
  // "#0" start at the copy's root.
  if (!BuildNodes(scene, original.name() + " (copy)", nodes, nullptr, true, parent, built, error)) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  GameObject* root = built.front();
  // Done before Activate, so that creation hooks see the final pose. A half that is not given
  // keeps its present value.
  if (position || rotation)
    root->transform().SetPositionAndRotation(position ? *position : root->transform().position(),
                                             rotation ? *rotation : root->transform().rotation());
  Activate(scene, built);
  return root;
}

// Produces the same "objects" document that Stage reads, with references as name paths.
Json SceneLoader::DumpScene(const Scene& scene) {
  const Dumper d(nullptr);
  Json objects = Json::array();
  for (GameObject* r : scene.roots()) objects.push_back(d.Object(*r));
  return Json{{"objects", std::move(objects)}};
}

Json SceneLoader::DumpObject(const GameObject& object) { return Dumper(nullptr).Object(object); }

}  // namespace nw
