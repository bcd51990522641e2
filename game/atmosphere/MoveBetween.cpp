/*
 * Moves the object between its starting place and a target, using the timer and direction that
 * Lerping keeps. The target's position is read once in Start(), so a target that moves later isn't
 * followed.
 */
#include "game/atmosphere/MoveBetween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(MoveBetween)

void MoveBetween::Describe(nw::TypeBuilder<MoveBetween>& t) {
  t.Summary("A light that glides to `targetLocation` and back, a leg every `secondsBetween` seconds.");
  t.Base<Lerping>().Field("targetLocation", &MoveBetween::targetLocation);
}

void MoveBetween::Start() {
  Lerping::Start();
  if (targetLocation) {
    secondPosition_ = targetLocation->transform().position();
  } else {
    nw::Log::Error(missingTargetLine());
  }
}

void MoveBetween::Leg() {
  const bool out = movingTowardSecond();
  // The timer climbs from 0 to 1 in both directions, so the ends are swapped for the way back.
  transform().SetPosition(nw::math::Lerp(out ? originalPosition_ : secondPosition_,
                                   out ? secondPosition_ : originalPosition_, timer()));
}
