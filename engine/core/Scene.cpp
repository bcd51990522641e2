/*
 * Keeps the running game's objects and the ordered lists of their components, and takes both apart
 * in stages. A new component waits in `added_` until MergePending folds it into `behaviours_`,
 * sorted by execution order and then by registration number; `withHook_` holds copies of the same
 * slots for each frame hook. While `iterating_` is above zero those lists are not rebuilt:
 * Unregister only blanks a slot, and ProcessDestroys sweeps the blanks out later. Destroy merely
 * queues a request; ProcessDestroys runs the hooks through DestroyNow, and RemoveDeadObjects frees
 * whole objects once their hooks are done.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"

namespace nw {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { DestroyAll(); }

// Ids only rise and objects are appended, so `objects_` stays sorted by instance id. The tag lists
// use the same order.
GameObject* Scene::NewObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
  return objects_.back().get();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  GameObject* g = NewObject(std::move(name));
  if (parent) g->transform().SetParent(parent, false);
  return g;
}

// Null when the copy could not be built, as Clone reports.
GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  return SceneLoader::Clone(*this, original, parent);
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
  // The pose goes into Clone instead of being set on the result, so the copy's Awake and OnEnable
  // already find it in place.
  GameObject* g = SceneLoader::Clone(*this, original, parent, &position, &rotation);
  return g;
}

// With a delay the pending flag stays unset, so a later request without one is still accepted. At
// time 10 a delay of 2.5 falls due at 12.5; a negative delay counts as 0.
void Scene::Destroy(GameObject* object, double delay) {
  if (!object || object->destroyPending_) return;
  if (delay <= 0) object->destroyPending_ = true;
  destroys_.push_back({object, nullptr, engine_.time().time + std::max(delay, 0.0)});
}

void Scene::Destroy(Component* component, double delay) {
  if (!component || component->destroyPending_) return;
  if (delay <= 0) component->destroyPending_ = true;
  destroys_.push_back({nullptr, component, engine_.time().time + std::max(delay, 0.0)});
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
// For std::lower_bound on a tag list, which is valid only because those lists are kept sorted by
// instance id.
bool ById(const GameObject* a, uint64_t id) { return a->instanceId() < id; }
}  // namespace

// Moves the object between tag lists while keeping each sorted by id. An object with id 5 tagged
// after 3 and 9 lands between them, so FindWithTag still meets the oldest first.
void Scene::Retag(GameObject& g, const std::string& from, const std::string& to) {
  if (from != kUntagged) {
    if (auto list = tagged_.find(from); list != tagged_.end()) {
      auto& v = list->second;
      auto it = std::lower_bound(v.begin(), v.end(), g.instanceId(), ById);
      if (it != v.end() && *it == &g) v.erase(it);
    }
  }
  if (to != kUntagged) {
    auto& v = tagged_[to];
    v.insert(std::lower_bound(v.begin(), v.end(), g.instanceId(), ById), &g);
  }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  // Untagged objects have no list, so this one tag costs a scan of all objects.
  if (tag == kUntagged) {
    for (const auto& g : objects_)
      if (g->live() && g->activeInHierarchy() && g->tag() == tag) return g.get();
    return nullptr;
  }
  auto list = tagged_.find(tag);
  if (list == tagged_.end()) return nullptr;
  for (GameObject* g : list->second)
    if (g->live() && g->activeInHierarchy()) return g;
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    for (const auto& g : objects_)
      if (g->live() && g->activeInHierarchy() && g->tag() == tag) out.push_back(g.get());
    return out;
  }
  auto list = tagged_.find(tag);
  if (list == tagged_.end()) return out;
  for (GameObject* g : list->second)
    if (g->live() && g->activeInHierarchy()) out.push_back(g);
  return out;
}

// For "House/Kitchen/Door_3" the root name is "House" and the remaining "Kitchen/Door_3" is
// searched below it. Roots may share a name: if one lacks the path, or leads to an inactive object
// that is not wanted, the next is tried.
GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& g : objects_) {
      if (!g->live() || g->parent() || g->name() != rootName) continue;
      Transform* t = g->transform().Find(nameOrPath.substr(slash + 1));
      if (t && (includeInactive || t->gameObject().activeInHierarchy())) return &t->gameObject();
    }
    return nullptr;
  }
  for (const auto& g : objects_) {
    if (!g->live() || g->name() != nameOrPath) continue;
    if (includeInactive || g->activeInHierarchy()) return g.get();
  }
  return nullptr;
}

// The result is a separate list, so callers may destroy objects while walking it.
std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (const auto& g : objects_)
    if (g->live() && !g->parent()) out.push_back(g.get());
  return out;
}

// Touches only `added_`, so a hook may create components while a loop runs over the other lists.
void Scene::Register(Component* c) {
  c->order_ = nextSeq_++;
  const TypeInfo& t = c->type();
  added_.push_back({t.executionOrder, c->order_, t.hooks, c});
}

void Scene::Unregister(Component* c) {
  // Components join `added_` in the order of their numbers, so both lists are searched.
  auto pending = std::lower_bound(added_.begin(), added_.end(), c->order_,
                                  [](const Slot& a, uint64_t seq) { return a.seq < seq; });
  // Blanked, not erased; MergePending drops such slots before sorting.
  if (pending != added_.end() && pending->component == c) pending->component = nullptr;
  // Carries the same order and number the lists are sorted by, so the binary search lands on the
  // component's own slot.
  const Slot key{c->type().executionOrder, c->order_, 0, nullptr};
  const auto clear = [&](std::vector<Slot>& slots) {
    auto it = std::lower_bound(slots.begin(), slots.end(), key, [](const Slot& a, const Slot& b) {
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    if (it == slots.end() || it->component != c) return false;
    it->component = nullptr;
    return true;
  };
  // A component that was still waiting in `added_` has no slot in the merged lists, and must not
  // be counted as an empty one.
  if (!clear(behaviours_)) return;
  ++emptySlots_;
  for (size_t h = 0; h < std::size(kFrameHooks); ++h)
    if (c->type().hooks & kFrameHooks[h]) clear(withHook_[h]);
}

// Matches a single hook exactly. Any other mask gets the full list, where ForEachBehaviour's own
// mask test does the filtering.
std::vector<Scene::Slot>& Scene::SlotsFor(uint32_t hookMask) {
  for (size_t h = 0; h < std::size(kFrameHooks); ++h)
    if (hookMask == kFrameHooks[h]) return withHook_[h];
  return behaviours_;
}

// Components join in the order of their numbers, so among one execution order they are sorted
// already; a level's ten thousand fall into a handful of orders, each placed in one pass.
void Scene::SortByExecutionOrder(std::vector<Slot>& slots) {
  std::vector<std::pair<int, size_t>> orders;  // each order met and how many slots have it
  for (const auto& s : slots) {
    auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.first == s.order; });
    if (it == orders.end()) orders.emplace_back(s.order, 1);
    else ++it->second;
  }
  // With one order or none, the slots are already sorted by number.
  if (orders.size() < 2) return;
  std::sort(orders.begin(), orders.end());
  size_t at = 0;
  // Counts turn into start positions: orders -10, 0 and 20 with 2, 5 and 1 slots start at 0, 2 and
  // 7.
  for (auto& o : orders) o.second = std::exchange(at, at + o.second);  // now where each order starts
  std::vector<Slot> sorted(slots.size());
  for (const auto& s : slots) {
    auto it = std::lower_bound(orders.begin(), orders.end(), std::make_pair(s.order, size_t{0}),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each slot takes the next place of its order, so slots of equal order keep their sequence,
    // which the merge relies on.
    sorted[it->second++] = s;
  }
  slots = std::move(sorted);
}

// Does nothing during a loop over the lists, because that loop holds indices and references into
// the vectors replaced here. Blank slots in `behaviours_` keep their order and number, so they
// merge correctly and `emptySlots_` stays right.
void Scene::MergePending() {
  if (iterating_ > 0) return;
  if (!added_.empty()) {
    const auto less = [](const Slot& a, const Slot& b) {
      return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    };
    std::erase_if(added_, [](const Slot& s) { return !s.component; });
    SortByExecutionOrder(added_);
    std::vector<Slot> merged;
    merged.reserve(behaviours_.size() + added_.size());
    std::merge(behaviours_.begin(), behaviours_.end(), added_.begin(), added_.end(),
               std::back_inserter(merged), less);
    behaviours_ = std::move(merged);
    added_.clear();
    RebuildHookLists();
  }
}

// The hook lists hold copies of slots, not references, so they must be rebuilt whenever
// `behaviours_` gains or loses entries.
void Scene::RebuildHookLists() {
  for (size_t h = 0; h < std::size(kFrameHooks); ++h) {
    withHook_[h].clear();
    for (const Slot& s : behaviours_)
      if (s.component && (s.hooks & kFrameHooks[h])) withHook_[h].push_back(s);
  }
}

// A Start that creates objects can raise `startsPending_` again, which brings another pass. After
// eight passes the flag stays up and the next call goes on from there, so an endless chain of
// starts cannot hang the frame.
void Scene::RunPendingStarts() {
  for (int pass = 0; pass < 8 && startsPending_; ++pass) {
    startsPending_ = false;
    MergePending();
    ++iterating_;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = behaviours_[i].component;
      // The slot may have been blanked since the loop began. An inactive component stays
      // unstarted, so `startsPending_` has to be raised again once it becomes active.
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      LogScope at(&c->gameObject());
      c->Start();
    }
    --iterating_;
  }
}

void Scene::ProcessDestroys() {
  // Read once: a request made without delay by a hook during this call is due at this same time,
  // so the next pass takes it.
  const double now = engine_.time().time;
  // Destroying may schedule more destruction (OnDestroy of a component); loop until quiet.
  for (int pass = 0; pass < 16 && !destroys_.empty(); ++pass) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The queue is emptied before any hook runs, so requests made by hooks are appended to what
    // was kept for later and never to a list being walked.
    for (auto& d : destroys_) (d.due <= now ? due : later).push_back(std::move(d));
    destroys_ = std::move(later);
    if (due.empty()) break;
    for (auto& d : due) {
      if (GameObject* g = d.object.get()) DestroyNow(g);
      if (Component* c = d.component.get()) DestroyNow(c);
    }
    RemoveDeadObjects();
  }
  MergePending();
  // Sweeping moves slots, so it waits until no loop is running. The hook lists still hold their
  // own blanks and are rebuilt with it.
  if (iterating_ == 0 && emptySlots_ > 0) {
    std::erase_if(behaviours_, [](const Slot& s) { return s.component == nullptr; });
    emptySlots_ = 0;
    RebuildHookLists();
  }
}

// OnDisable goes only to a component that was sent OnEnable, and OnDestroy only to one that was
// awoken. The component is unregistered before it is freed, since Unregister still asks it for its
// type and number.
void Scene::DestroyNow(Component* c) {
  GameObject& g = c->gameObject();
  LogScope at(&g);
  if (c->enableSent_) {
    // Cleared before the call, so that OnDisable cannot be sent twice.
    c->enableSent_ = false;
    c->OnDisable();
  }
  c->StopAllRoutines();
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  auto& list = g.components_;
  // Looked up only after the hooks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Taken out of the list first and freed at the end of this block, so the destructor runs when
    // the object no longer lists the component.
    std::unique_ptr<Component> keep = std::move(*it);
    list.erase(it);
  }
}

// Works in phases over the whole subtree: every component is disabled before the first OnDestroy,
// and all those hooks have run before any slot is blanked. The objects stay allocated until
// RemoveDeadObjects, so hooks can still reach each other's objects.
void Scene::DestroyNow(GameObject* g) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{g};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    subtree.push_back(x);
    const auto& ch = x->transform().children();
    // Pushed in reverse so that they pop in sibling order: A with children B and C is visited as
    // A, B, B's descendants, C.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* x : subtree) {
    // Makes Destroy return early if a hook asks for this object again.
    x->destroyPending_ = true;
    LogScope at(x);
    for (auto& c : x->components_) {
      if (c->enableSent_) {
        c->enableSent_ = false;
        c->OnDisable();
      }
      c->StopAllRoutines();
    }
  }
  for (GameObject* x : subtree)
    for (auto& c : x->components_)
      if (c->awoken_) {
        c->awoken_ = false;
        LogScope at(x);
        c->OnDestroy();
      }
  for (GameObject* x : subtree)
    for (auto& c : x->components_) Unregister(c.get());
  // Only the top is detached. Links inside the subtree last until RemoveDeadObjects cuts them.
  g->transform().DetachFromParent();
  for (GameObject* x : subtree) x->dead_ = true;
  deadObjects_ = true;
}

void Scene::RemoveDeadObjects() {
  if (!deadObjects_) return;
  deadObjects_ = false;
  // Children go before their parents so that no transform outlives its owner's pointers.
  std::vector<std::unique_ptr<GameObject>> dead;
  // Stable, because scene order and the tag lists depend on objects staying in creation order.
  auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const auto& g) { return !g->dead_; });
  for (auto it = keep; it != objects_.end(); ++it) dead.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  for (auto& [tag, list] : tagged_) std::erase_if(list, [](const GameObject* g) { return g->dead_; });
  // Links are cut in both directions for all the dead before the first is freed, so none of them
  // still points at a freed one.
  for (auto& g : dead) g->transform_.children_.clear();
  for (auto& g : dead) g->transform_.parent_ = nullptr;
  dead.clear();
}

// Only the flag of a root counts; a child goes or stays with its root.
void Scene::DestroyAllButSurvivors() {
  for (GameObject* r : roots())
    if (!r->survives_) DestroyNow(r);
  RemoveDeadObjects();
  // Requests whose target is now gone are dropped, while a delayed destruction of a survivor stays
  // queued.
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [](const PendingDestroy& d) { return !d.object && !d.component; }),
                  destroys_.end());
}

void Scene::DestroyAll() {
  for (GameObject* r : roots()) DestroyNow(r);
  // Objects of a scene still being built are not roots yet; they go without hooks.
  for (auto& g : objects_) {
    if (!g->dead_) {
      g->dead_ = true;
      deadObjects_ = true;
    }
  }
  RemoveDeadObjects();
  // Also drops whatever the hooks queued during this teardown.
  destroys_.clear();
  behaviours_.clear();
  added_.clear();
  for (auto& slots : withHook_) slots.clear();
  emptySlots_ = 0;
}

}  // namespace nw
