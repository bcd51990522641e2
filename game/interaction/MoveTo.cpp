/*
 * Moves an object in local space with a per-frame routine that blends from wherever it stands when
 * the routine starts to either the target or the place recorded on waking.
 */
#include "game/interaction/MoveTo.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

NW_REGISTER_COMPONENT(MoveTo)

void MoveTo::Describe(nw::TypeBuilder<MoveTo>& t) {
  t.Summary("An object that slides to a target place and back when told (a bookcase that opens a passage).");
  t.Field("_TargetPosition", &MoveTo::targetPosition)
      .Field("time", &MoveTo::time)
      .Field("_OriginalPosition", &MoveTo::originalPosition_)
      .Op("MoveToTargetPosition", &MoveTo::MoveToTargetPosition)
      .Op("MoveToOriginalPosition", &MoveTo::MoveToOriginalPosition);
}

void MoveTo::Awake() { originalPosition_ = transform().localPosition(); }

void MoveTo::SetPosition(nw::Vec3 nextPosition) { transform().SetLocalPosition(nextPosition); }

void MoveTo::MoveToTargetPosition() {
  // On an inactive object the request is dropped, not kept for later.
  if (gameObject().activeInHierarchy()) StartRoutine(Slide(targetPosition));
}

void MoveTo::MoveToOriginalPosition() {
  if (gameObject().activeInHierarchy()) StartRoutine(Slide(originalPosition_));
}

nw::Routine MoveTo::Slide(nw::Vec3 to) {
  const nw::Vec3 from = transform().localPosition();
  // The end itself is never written: the last step is the last one below it.
  for (float t = 0; t < 1; t += static_cast<float>(engine().time().deltaTime) / time) {
    // Each frame adds its share of the whole time: with time 2 and frames of 0.5 seconds, t runs
    // through 0, 0.25, 0.5 and 0.75.
    transform().SetLocalPosition(nw::math::Lerp(from, to, t));
    co_await nw::NextFrame();
  }
}
