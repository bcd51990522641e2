#pragma once
// The base of every behaviour on a scene object. A component overrides the hooks it needs, and
// describes its scene fields and bound operations once (see Reflection.h):
//
//   class objDoor : public nw::Component {
//     NW_COMPONENT(objDoor)
//    public:
//     static void Describe(nw::TypeBuilder<objDoor>& t);
//     void Update() override;
//   };
//   // objDoor.cpp
//   NW_REGISTER_COMPONENT(objDoor)
//
// Hooks must be public so that the engine can tell which ones a type overrides.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace nw {

class GameObject;
class Transform;
class Engine;
class Scene;
struct TypeInfo;
template <class T>
class TypeBuilder;
// Physics facts the contact hooks carry; defined by the physics module.
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  Scene& scene() const;
  virtual const TypeInfo& type() const = 0;
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Hooks, in the order the frame calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
  virtual void Update() {}
  virtual void OnAnimatorMove() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Routines. StartRoutine runs the first step at once; a routine cannot start while the
  // object is inactive (one log line, nothing runs).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  size_t routineCount() const { return routines_.size(); }

  // Shortcuts to the object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class RoutineScheduler;
  friend class SceneLoader;
  GameObject* owner_ = nullptr;
  uint64_t order_ = 0;        // creation sequence, for a stable update order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;   // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  std::vector<RoutineTask*> routines_;
};

// Bit set of the hooks a type overrides, so the frame loop calls only those.
namespace hooks {
enum : uint32_t {
  kUpdate = 1u << 0,
  kFixedUpdate = 1u << 1,
  kLateUpdate = 1u << 2,
  kAnimatorMove = 1u << 3,
  kTrigger = 1u << 4,
  kCollision = 1u << 5,
  kControllerHit = 1u << 6,
  kApplicationPause = 1u << 7,
  kApplicationQuit = 1u << 8,
};
}  // namespace hooks

template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= hooks::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= hooks::kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    m |= hooks::kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>)
    m |= hooks::kAnimatorMove;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    m |= hooks::kTrigger;
  using CollisionHook = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
    m |= hooks::kCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnControllerColliderHit),
                                void (Component::*)(const ControllerColliderHit&)>)
    m |= hooks::kControllerHit;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
    m |= hooks::kApplicationPause;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
    m |= hooks::kApplicationQuit;
  return m;
}

template <class T>
const TypeInfo& TypeOf() {
  return T::StaticType();
}

}  // namespace nw

// Inside the class body of every component.
#define NW_COMPONENT(T)                                              \
 public:                                                             \
  static constexpr const char* kTypeName = #T;                       \
  static const ::nw::TypeInfo& StaticType();                         \
  const ::nw::TypeInfo& type() const override { return StaticType(); } \
                                                                     \
 private:

// The typed lookups of GameObject and their shortcuts here need both classes whole.
namespace nw {

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const Transform* child : transform_.children()) {
    child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* g = this; g; g = g->parent()) {
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (auto* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponentOfType(TypeOf<T>(), std::make_unique<T>()));
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
}  // namespace nw
