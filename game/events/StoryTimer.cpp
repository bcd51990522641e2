#include "game/events/StoryTimer.h"

#include "engine/core/Engine.h"
#include "game/flow/Management.h"
#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(StoryTimer)

void StoryTimer::Describe(nw::TypeBuilder<StoryTimer>& t) {
  t.Summary("Keeps a lost player moving: after `_Delay` s in its stage without what it watches being solved, it runs its hint call list (again and again with `_Repeat`).");
  t.Field("_Delay", &StoryTimer::delay)
      .Field("atStage", &StoryTimer::atStage)
      .Field("_Repeat", &StoryTimer::repeat)
      .Field("_SolvedWhenGone", &StoryTimer::solvedWhenGone)
      .Field("_SolvedWhenUnlocked", &StoryTimer::solvedWhenUnlocked)
      .Field("_Hint", &StoryTimer::hint)
      .Field("waited", &StoryTimer::waited_);
}

void StoryTimer::Start() {
  if (nw::GameObject* m = scene().Find("Management")) management_ = m->GetComponent<Management>();
  // What was given in the scene is watched; a watched thing that goes away counts as solved.
  watchesObject_ = static_cast<bool>(solvedWhenGone);
  watchesLock_ = static_cast<bool>(solvedWhenUnlocked);
}

bool StoryTimer::Solved() const {
  if (watchesObject_ && (!solvedWhenGone || !solvedWhenGone->activeInHierarchy())) return true;
  if (watchesLock_ && (!solvedWhenUnlocked || !solvedWhenUnlocked->locked())) return true;
  return false;
}

void StoryTimer::Update() {
  if (Solved()) {
    SetEnabled(false);
    return;
  }
  if (atStage > 0 && (!management_ || management_->Stage != atStage)) {
    waited_ = 0;
    return;
  }
  waited_ += engine().time().deltaTime;
  if (waited_ < delay) return;
  waited_ = 0;
  if (!repeat) SetEnabled(false);
  hint.Invoke();
}
