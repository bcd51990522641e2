#include "engine/devtools/UseReports.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace nw {

namespace {
// Centimetres are all a designer measures a reach by.
std::string Metres(float m) { return ShortNumber(std::round(m * 100.0) / 100.0) + " m"; }
}  // namespace

std::string Describe(const RefusedUse& use) {
  std::string why;
  switch (use.reason) {
    case UseRefusal::NothingInFocus: why = "nothing in focus"; break;
    case UseRefusal::OutOfReach:
      why = "out of reach (" + Metres(use.distance) + ", the player reaches " + Metres(use.reach) + ")";
      break;
    case UseRefusal::Locked: why = "locked"; break;
    case UseRefusal::NeedsItem: why = "needs item " + use.item; break;
    case UseRefusal::WrongStage:
      why = "opens at stage " + std::to_string(use.stage) + " (now " + std::to_string(use.currentStage) + ")";
      break;
    case UseRefusal::AlreadyUsed: why = "already used"; break;
  }
  return use.object.empty() ? why : use.object + ": " + why;
}

UseReports* UseReports::Of(Engine& engine) { return engine.Get<UseReports>(); }

void UseReports::SetLookedAt(GameObject* target, float distance) {
  lookedAt_ = target;
  lookedAtDistance_ = target ? distance : 0;
}

void UseReports::OnSceneLoaded(const std::string&) {
  lastRefusal_.reset();
  lookedAt_.reset();
}

}  // namespace nw
