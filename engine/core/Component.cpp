#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace nw {

Component::~Component() {
  // Routines reference their owner; none may outlive it. A routine that is running right now (it
  // freed its own component) ends at its next wait; it must not reach back into this one.
  const std::vector<RoutineTask*> list = routines_;
  routines_.clear();
  for (RoutineTask* t : list) {
    t->owner = nullptr;
    t->scheduler->Stop(t);
  }
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
Scene& Component::scene() const { return owner_->scene(); }
const std::string& Component::typeName() const { return type().name; }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || owner_->loading_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!enableSent_ && enabled_) {
      enableSent_ = true;
      OnEnable();
    }
    owner_->scene().MarkStartPending();
  } else if (enableSent_) {
    enableSent_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy() || owner_->loading_) {
    Log::Warning("Cannot start a routine on the inactive object '" +
                 (owner_ ? owner_->path() : std::string("?")) + "'");
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (RoutineTask* t = handle.task()) t->scheduler->Stop(t);
}

void Component::StopAllRoutines() {
  // Stop() edits routines_; work on a copy.
  const std::vector<RoutineTask*> list = routines_;
  for (RoutineTask* t : list) t->scheduler->Stop(t);
}

}  // namespace nw
