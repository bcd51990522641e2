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
  // Adds the objects of `doc` to the scene. On success the creation hooks of every new object
  // have run, then the enable hooks; starts follow before the first update.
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
  static bool LoadNodes(Scene& scene, const std::string& file, const Json& nodes,
                        const PrefabSource& prefabs, bool selfScoped, Transform* parent, bool keep,
                        std::string& error, const std::function<void(GameObject&)>& place = {},
                        GameObject** firstRoot = nullptr);
};

}  // namespace nw
