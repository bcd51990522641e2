/*
 * Casts one ray per frame and turns its result into paired calls: Activate on the target when the
 * ray first meets a tagged object, Deactivate on that same target once it meets none. activated_
 * keeps the state between frames and lastEventer_ remembers whom to tell. Without a camera found
 * in Awake, Update does nothing.
 */
#include "game/events/CamRaycastEvent.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/events/EventerRaycast.h"

NW_REGISTER_COMPONENT(CamRaycastEvent)

namespace {
constexpr float kLookRange = 20;
}

void CamRaycastEvent::Describe(nw::TypeBuilder<CamRaycastEvent>& t) {
  t.Summary(
      "On the player's camera: a 20 m ray from the centre of the view, every frame, that tells the look targets of "
      "scripted events (objects tagged \"EventRaycast\") when they are looked at.");
  t.Field("_Activated", &CamRaycastEvent::activated_).Field("_LastEventer", &CamRaycastEvent::lastEventer_);
}

void CamRaycastEvent::Awake() { cam_ = GetComponent<nw::Camera>(); }

void CamRaycastEvent::Update() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!cam_ || !physics) return;
  nw::RaycastHit hit;
  // Look targets may be trigger volumes, so this ray sees triggers.
  const bool marked = physics->Raycast(cam_->ViewportPointToRay({0.5f, 0.5f, 0}), hit, kLookRange,
                                       nw::layers::kDefaultRaycastLayers, true) &&
                      hit.gameObject->CompareTag("EventRaycast");
  if (marked) {
    // Still looking: without this return the target would be activated again every frame.
    if (activated_) return;
    activated_ = true;
    // A tagged object without an EventerRaycast still sets activated_, with nobody to tell.
    if (auto* target = hit.gameObject->GetComponent<EventerRaycast>()) {
      lastEventer_ = target;
      target->Activate();
    }
    return;
  }
  if (!activated_) return;
  activated_ = false;
  if (lastEventer_) lastEventer_->Deactivate();
  lastEventer_.reset();
}
