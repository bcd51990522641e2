/*
 * Awake takes the light's intensity as the base, and Update sets the light to that base times a
 * factor worked out afresh from the ghost's distance. Because the base is stored, the dimming does
 * not compound from frame to frame.
 */
#include "game/atmosphere/GhostDimmer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "game/adversaries/Ghost.h"

NW_REGISTER_COMPONENT(GhostDimmer)

void GhostDimmer::Describe(nw::TypeBuilder<GhostDimmer>& t) {
  t.Summary(
      "A lamp that sags as the ghost comes near: full brightness while she is farther than `dimDistance`, down to "
      "`minimumFactor` of its own intensity once she is within `darkDistance`.");
  t.Field("dimDistance", &GhostDimmer::dimDistance)
      .Field("darkDistance", &GhostDimmer::darkDistance)
      .Field("minimumFactor", &GhostDimmer::minimumFactor)
      .Field("factor", &GhostDimmer::factor_);
}

void GhostDimmer::Awake() {
  light_ = GetComponent<nw::Light>();
  if (light_) intensity_ = light_->intensity;
}

void GhostDimmer::Update() {
  if (!light_) return;
  // The search repeats while the reference is empty, so a ghost that appears later is still found.
  if (!ghost_) {
    if (nw::GameObject* g = scene().FindWithTag("Ghost")) ghost_ = g->GetComponent<Ghost>();
  }
  factor_ = 1;
  if (ghost_ && ghost_->gameObject().activeInHierarchy()) {
    const nw::Vec3 offset = ghost_->transform().position() - transform().position();
    // Her feet are on the floor and the lamp near the ceiling: on another floor she is far.
    const float d = std::fabs(offset.y) > kOtherFloor ? dimDistance : glm::length(offset);
    // With the defaults a distance of 4.5 gives a nearness of 0.5 and a factor of 0.575. A
    // distance of dimDistance gives a factor of 1, which is how another floor counts as far.
    const float nearness = 1 - nw::math::InverseLerp(darkDistance, dimDistance, d);
    factor_ = nw::math::Lerp(1.0f, minimumFactor, nearness);
  }
  light_->intensity = intensity_ * factor_;
}
