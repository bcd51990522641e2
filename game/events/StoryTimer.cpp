/*
 * Counts the time spent in a stage and invokes a hint list when the delay is reached. Start notes
 * which things are watched, and Update then checks for a solution first, the stage second and the
 * clock last. Being solved, or a single hint without repeat, disables the component.
 */
#include "game/events/StoryTimer.h"

#include "engine/core/Engine.h"
#include "game/flow/Management.h"
#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(StoryTimer)

void StoryTimer::Describe(nw::TypeBuilder<StoryTimer>& t) {
  t.Summary(
      "Keeps a lost player moving: after `_Delay` s in its stage without what it watches being solved, it runs its "
      "hint call list (again and again with `_Repeat`).");
  t.Field("_Delay", &StoryTimer::delay)
      .Means("seconds in its stage before the hint runs").Range(0, 100000)
      .Field("atStage", &StoryTimer::atStage)
      .Means("the stage it watches; 0 for any").Range(0, 105)
      .Field("_Repeat", &StoryTimer::repeat)
      .Means("runs the hint again every _Delay seconds until solved")
      .Field("_SolvedWhenGone", &StoryTimer::solvedWhenGone)
      .Means("solved once this object is gone or switched off")
      .Field("_SolvedWhenUnlocked", &StoryTimer::solvedWhenUnlocked)
      .Means("solved once this lock is open")
      .Field("_Hint", &StoryTimer::hint)
      .Means("the calls the hint runs (a thought, a sound)")
      .Field("waited", &StoryTimer::waited_);
}

void StoryTimer::Start() {
  if (nw::GameObject* m = scene().Find("Management")) management_ = m->GetComponent<Management>();
  // What was given in the scene is watched; a watched thing that goes away counts as solved.
  watchesObject_ = static_cast<bool>(solvedWhenGone);
  // Remembered now because an empty reference later could mean either never given or since
  // destroyed.
  watchesLock_ = static_cast<bool>(solvedWhenUnlocked);
}

// Either watched thing alone is enough; with nothing watched this stays false and only the clock
// decides.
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
    // Leaving the stage drops the time gathered, so the delay must pass in one unbroken stay.
    waited_ = 0;
    return;
  }
  waited_ += engine().time().deltaTime;
  if (waited_ < delay) return;
  // Any overshoot is dropped: with delay 60 reached at 60.02, the next round starts from 0.
  waited_ = 0;
  if (!repeat) SetEnabled(false);
  hint.Invoke();
}
