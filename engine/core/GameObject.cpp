/*
 * Ties an object to its components and its place in the hierarchy, and decides when component
 * hooks run. An object has its own switch and an effective state, which also needs the parent's
 * effective state; a new switch value or parent leads to RefreshActiveInHierarchy, which sends the
 * hooks through the affected subtree. While an object is loading, only the flags change. Lookups
 * in children, messages to parents and survival across scene loads walk the same transform links.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace nw {

GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : scene_(scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, while the transform and the object are still whole.
  components_.clear();
}

Engine& GameObject::engine() const { return scene_.engine(); }

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    p = t->gameObject().name() + "/" + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* p = parent();
  // Reads the parent's stored flag, so a parent must be updated before its children.
  const bool state = activeSelf_ && (!p || p->activeInHierarchy_);
  if (state == activeInHierarchy_) return;
  if (loading_) {
    // Still being built: only the flags follow; the loader runs the hooks once the scene stands.
    activeInHierarchy_ = state;
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
    return;
  }
  if (state)
    ActivateTree();
  else
    DeactivateTree();
}

namespace {
// The objects below `root` (itself included) whose effective state follows root's, pre-order.
void CollectFollowers(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  // A child switched off itself stays inactive whatever root does, so its whole branch is left
  // out.
  for (Transform* c : g.transform().children())
    if (c->gameObject().activeSelf()) CollectFollowers(c->gameObject(), out);
}
}  // namespace

void GameObject::ActivateTree() {
  std::vector<GameObject*> objs;
  CollectFollowers(*this, objs);
  // All flags are set before the first hook, so a hook sees the final state of the whole subtree.
  for (GameObject* g : objs) g->activeInHierarchy_ = true;
  for (GameObject* g : objs) {
    // Hooks may add components; walk by index.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // An earlier hook may have switched this object off; its remaining components then wait for
      // the next activation.
      if (!g->activeInHierarchy_) break;
      if (!c->awoken_) {
        // Set before the call, so that an activation started inside Awake doesn't wake the
        // component twice.
        c->awoken_ = true;
        LogScope at(g);
        c->Awake();
      }
      // Tested after Awake, which may have disabled the component, switched the object off, or
      // caused OnEnable to be sent already.
      if (c->enabled_ && !c->enableSent_ && g->activeInHierarchy_) {
        c->enableSent_ = true;
        LogScope at(g);
        c->OnEnable();
      }
    }
  }
  scene_.MarkStartPending();
}

void GameObject::DeactivateTree() {
  std::vector<GameObject*> objs;
  CollectFollowers(*this, objs);
  for (GameObject* g : objs) g->activeInHierarchy_ = false;
  for (GameObject* g : objs) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Pairs the hooks: OnDisable goes only to a component whose OnEnable was sent. Routines are
      // stopped either way.
      if (c->enableSent_) {
        c->enableSent_ = false;
        LogScope at(g);
        c->OnDisable();
      }
      c->StopAllRoutines();
    }
  }
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type().name == typeName) return c.get();
  return nullptr;
}

Component* GameObject::GetComponentInChildren(std::string_view typeName, bool includeInactive) const {
  // Nothing below an inactive object is active, so the search can drop the whole branch here.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = GetComponent(typeName)) return c;
  for (const Transform* child : transform_.children())
    if (Component* c = child->gameObject().GetComponentInChildren(typeName, includeInactive)) return c;
  return nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  // The owner is set before the scene is handed the component.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_.Register(raw);
  return raw;
}

Component* GameObject::AddComponentOfType(const TypeInfo&, std::unique_ptr<Component> c) {
  Component* raw = AttachComponent(std::move(c));
  if (!loading_ && activeInHierarchy_) {
    LogScope at(this);
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroyPending_) {
      raw->enableSent_ = true;
      raw->OnEnable();
    }
    scene_.MarkStartPending();
  }
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Instance().Find(typeName);
  // A type registered without a create function gives null too.
  if (!t || !t->create) return nullptr;
  return AddComponentOfType(*t, t->create());
}

// Only the root carries the mark. Moving an object under another root therefore changes what
// survivesSceneLoad answers for it.
void GameObject::DontDestroyOnLoad() { transform_.root()->gameObject().survives_ = true; }

bool GameObject::survivesSceneLoad() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().survives_;
}

void GameObject::SendMessageUpwards(std::string_view op) {
  // Collect first: an operation may re-parent or destroy what is above.
  std::vector<Ref<GameObject>> chain;
  for (GameObject* g = this; g; g = g->parent()) chain.emplace_back(g);
  for (auto& g : chain)
    if (g) g->SendMessage(op);
}

void GameObject::SendMessage(std::string_view op) {
  // Inactive objects ignore messages, but a component's own enabled flag isn't consulted.
  if (!activeInHierarchy_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (const OpInfo* o = c->type().FindOp(op)) o->invoke(*c, CallArg{});
  }
}

void GameObject::SetTag(std::string t) {
  if (t == tag_) return;
  // The scene needs both the old and the new tag, so this comes before tag_ is overwritten.
  scene_.Retag(*this, tag_, t);
  tag_ = std::move(t);
}

}  // namespace nw
