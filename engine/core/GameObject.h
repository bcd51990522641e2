#pragma once
// A scene object: name, tag, layer, active flag, transform and components. The typed component
// lookups are defined in Component.h, which every component's header includes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace nw {

class Component;
class Scene;
class Engine;
struct TypeInfo;
template <class T>
const TypeInfo& TypeOf();

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name, uint64_t id);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  uint64_t instanceId() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation wakes (the first time) and enables the components below; deactivation disables
  // them and ends their routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  Engine& engine() const;
  GameObject* parent() const;
  // "Scene path" of names from the root, for messages: "House/Kitchen/Door_3".
  std::string path() const;

  // Components, in the order they stand on the object.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then the descendants in pre-order; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  Component* GetComponent(std::string_view typeName) const;
  // By type name, self first then the descendants in pre-order.
  Component* GetComponentInChildren(std::string_view typeName, bool includeInactive = false) const;

  template <class T>
  T* AddComponent();
  // Adds a registered component by type name; null when the name is unknown.
  Component* AddComponent(std::string_view typeName);
  // Adds a component built elsewhere (the scene loader), without running any hook.
  Component* AttachComponent(std::unique_ptr<Component> c);

  // Keeps the whole hierarchy of this object alive across scene loads.
  void DontDestroyOnLoad();
  bool survivesSceneLoad() const;
  bool destroyPending() const { return destroyPending_; }
  // Not being built by the loader and not yet torn down: what lookups may return.
  bool live() const { return !loading_ && !dead_; }

  // Calls the bound operation `op` on every component that has one.
  void SendMessage(std::string_view op);
  // The same on this object, then on each parent up to the root.
  void SendMessageUpwards(std::string_view op);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class SceneLoader;
  void OnParentChanged();
  void RefreshActiveInHierarchy();
  void ActivateTree();    // effective state became true
  void DeactivateTree();  // effective state became false
  Component* AddComponentOfType(const TypeInfo& type, std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survives_ = false;
  bool destroyPending_ = false;
  bool loading_ = false;  // built by the loader; hooks wait until the whole scene stands
  bool dead_ = false;     // torn down, memory goes at the end of the destruction pass
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace nw
