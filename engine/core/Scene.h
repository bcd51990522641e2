#pragma once
// Every live scene object of the running game: the current level plus the objects that survive
// scene loads. Owns the objects, calls their hooks in order and destroys them at the end of the
// frame.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace nw {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new, active, empty object at the origin (or below `parent`, at its local origin).
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // A copy of `original` and everything below it, components and their values included; creation
  // and enable hooks run at once, starts before the copies' first update. References inside the
  // copied hierarchy point into the copy.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);

  // Destruction happens at the end of the frame (or of the first frame `delay` game seconds
  // later); weak handles read "gone" afterwards.
  void Destroy(GameObject* object, double delay = 0);
  void Destroy(Component* component, double delay = 0);

  // The oldest live active object with this tag.
  GameObject* FindWithTag(std::string_view tag) const;
  // Every live active object with this tag, in scene order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // By name, or by a path of names from a root object ("House/Kitchen/Door_3").
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Every live object, in scene order (the order they were created in).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  // Frame phases, called by the engine.
  void RunPendingStarts();
  template <class F>
  void ForEachBehaviour(uint32_t hookMask, F&& fn);
  void ProcessDestroys();
  // Destroys every object that does not survive scene loads, now, hooks included.
  void DestroyAllButSurvivors();
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneLoader;
  struct Slot {
    int order;
    uint64_t seq;
    uint32_t hooks;
    Component* component;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  GameObject* NewObject(std::string name);
  void Register(Component* c);
  void Unregister(Component* c);
  void MergePending();
  static void SortByExecutionOrder(std::vector<Slot>& slots);
  void RebuildHookLists();
  void DestroyNow(GameObject* g);
  void DestroyNow(Component* c);
  void RemoveDeadObjects();
  void MarkStartPending() { startsPending_ = true; }

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Slot> behaviours_;
  // The slots of behaviours_ with each frame hook, in the same order: a frame visits only what
  // updates, not the ten thousand props that never do.
  static constexpr uint32_t kFrameHooks[] = {hooks::kUpdate, hooks::kFixedUpdate, hooks::kLateUpdate};
  std::vector<Slot> withHook_[std::size(kFrameHooks)];
  size_t emptySlots_ = 0;  // unregistered slots waiting to be swept out
  std::vector<Slot>& SlotsFor(uint32_t hookMask);
  std::vector<Slot> added_;
  std::vector<PendingDestroy> destroys_;
  // Tagged objects by tag, each list in creation order; "Untagged" ones are not listed. The
  // dead leave the lists with the dead.
  void Retag(GameObject& g, const std::string& from, const std::string& to);
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  int iterating_ = 0;
  bool startsPending_ = false;
  bool deadObjects_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& g : objects_) {
    if (!g->live() || (!includeInactive && !g->activeInHierarchy())) continue;
    if (auto* c = g->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& g : objects_) {
    if (!g->live() || (!includeInactive && !g->activeInHierarchy())) continue;
    for (auto* c : g->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class F>
void Scene::ForEachBehaviour(uint32_t hookMask, F&& fn) {
  MergePending();
  ++iterating_;
  const std::vector<Slot>& slots = SlotsFor(hookMask);
  const size_t n = slots.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots[i];
    if (!s.component || !(s.hooks & hookMask)) continue;
    Component* c = s.component;
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    LogScope at(c->owner_);
    fn(c);
  }
  --iterating_;
}

}  // namespace nw
