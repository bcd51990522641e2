#pragma once
// Builds scene objects from scene data (content/scenes/<Name>.json, prefabs from
// content/prefabs/<Name>.json), clones objects and dumps them. A file with any error is refused
// whole, with one message naming the file, the object path and the field.
//
// An object node:
//   { "name": "Door_3", "tag": "Interactable", "layer": "Default", "active": true,
//     "position": [0, 0, 2], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "component": "objDoor", "enabled": true, "_OpenAngle": 90 } ],
//     "children": [ ... ] }
// A prefab instance names "prefab": "Door" and overrides what it lists: keys of the object,
// components matched by type (in order, for several of one type) and children matched by name;
// unmatched components are added, and so are children that say "new": true ("Sign" below); a
// child naming no child of the prefab is refused, with the prefab's children listed.
//   { "prefab": "Door", "children": [ { "name": "Leaf", "tag": "Red" }, { "name": "Sign", "new": true } ] }
//
// Object references are paths of names. In a scene they start at a root object
// ("House/Kitchen/Door_3"); in a prefab they start below the prefab's root, "." being the root
// itself. A segment "#2" picks a child by index.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/FieldCodec.h"

namespace nw {

class Scene;
class Transform;

// Finds prefab documents by name; returns null and sets `error` when there is none.
using PrefabSource = std::function<const Json*(const std::string& name, std::string& error)>;

// Limits on what one scene file may make, each refused with a message naming where it was met:
// every position, rotation and scale number lies within +-kWorldBound (metres for positions),
// objects nest at most kMaxObjectDepth deep and one document, with all its prefabs expanded,
// makes at most kMaxSceneObjects objects (the house makes about 400).
constexpr double kWorldBound = 10000.0;
constexpr int kMaxObjectDepth = 64;
constexpr size_t kMaxSceneObjects = 100000;

class SceneLoader {
 public:
  // The objects of one document, built in a single pass with their values and references but not
  // yet standing: no lookup finds them and none of their hooks has run. Commit runs the creation
  // hooks of every object, then the enable hooks (starts follow before the first update); a
  // staged document dropped uncommitted takes its objects back as if it had never been read.
  // Staging the next scene before the current one goes keeps a refused file from costing the
  // current scene, without building the new one twice.
  class Staged {
   public:
    Staged(Staged&& other) noexcept;
    Staged& operator=(Staged&&) = delete;
    ~Staged();
    void Commit();

   private:
    friend class SceneLoader;
    Staged(Scene& scene, std::vector<GameObject*> objects);
    Scene* scene_;
    std::vector<GameObject*> objects_;  // in scene order; empty once committed or moved from
  };

  // Builds the objects of `doc`; on any error nothing stays built and `error` says what and where.
  static std::optional<Staged> Stage(Scene& scene, const std::string& file, const Json& doc,
                                     const PrefabSource& prefabs, std::string& error);
  // Stages and commits at once.
  static bool Load(Scene& scene, const std::string& file, const Json& doc,
                   const PrefabSource& prefabs, std::string& error);
  // Checks a document without keeping anything.
  static bool Validate(Scene& scene, const std::string& file, const Json& doc,
                       const PrefabSource& prefabs, std::string& error);
  // A copy of `original`; with a position and rotation those become its world pose.
  static GameObject* Clone(Scene& scene, const GameObject& original, Transform* parent,
                           const Vec3* position = nullptr, const Quat* rotation = nullptr);
  // State of the objects for tests and the runner's --dump: references as name paths.
  static Json DumpScene(const Scene& scene);
  static Json DumpObject(const GameObject& object);

 private:
  struct Builder;  // has the loader's access to objects and components under construction
  // Builds `nodes` below `parent` into `built`; on an error takes back what it built.
  static bool BuildNodes(Scene& scene, const std::string& file, const Json& nodes,
                         const PrefabSource& prefabs, bool selfScoped, Transform* parent,
                         std::vector<GameObject*>& built, std::string& error);
  static void Activate(Scene& scene, const std::vector<GameObject*>& objects);
  static void Discard(Scene& scene, const std::vector<GameObject*>& objects);
};

}  // namespace nw
