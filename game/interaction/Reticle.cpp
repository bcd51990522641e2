/*
 * While active, casts a ray through the middle of the view each frame and puts the reticle at the
 * hit distance, or back at its resting place when nothing is hit. Awake records the resting pose
 * that the rest works from. HideReticle stops these updates; ShowReticle only lets them resume,
 * and the sprite itself comes back in a later Update.
 */
#include "game/interaction/Reticle.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Settings.h"
#include "game/interaction/ReticleSprite.h"

NW_REGISTER_COMPONENT(Reticle)

void Reticle::Describe(nw::TypeBuilder<Reticle>& t) {
  t.Summary(
      "Keeps the reticle sprite on the surface the player looks at, scaled with its distance so that it keeps its "
      "apparent size.");
  t.Field("_active", &Reticle::active)
      .Field("_VRMode", &Reticle::vrMode)
      .Field("_DebugLog", &Reticle::debugLog)
      .Op("HideReticle", &Reticle::HideReticle)
      .Op("ShowReticle", &Reticle::ShowReticle);
}

void Reticle::Awake() {
  originalPosition = transform().localPosition();
  idleScale = transform().localScale();
  minRayDistance = 0.1f;
  // The resting depth is also the ray's reach, so a hit cannot put the reticle farther out than
  // where it rests.
  maxRayDistance = originalPosition.z;
  reticleSprite = GetComponentInChildren<ReticleSprite>(true);
  layerMask = nw::layers::GetMask({"Default", "Enemies", "Tool", "UI", "CopiedLightmap"});
  active = true;
}

void Reticle::Start() {
  // A Settings component overrides the mode set in the field; without one the field's value
  // stands.
  if (nw::GameObject* s = scene().FindWithTag("Settings"))
    if (auto* settings = s->GetComponent<Settings>()) vrMode = settings->useVR;
}

void Reticle::HideReticle() {
  active = false;
  if (reticleSprite) reticleSprite->HideReticle(true);
}

void Reticle::Update() {
  if (!active) return;
  nw::Camera* cam = nw::Camera::main(engine());
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!cam || !physics) return;
  const nw::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  hit = {};
  if (physics->Raycast(ray, hit, maxRayDistance, layerMask)) {
    if (debugLog && hit.gameObject) nw::Log::Info(hit.gameObject->name());
    // Pressed against a wall the reticle would fill the view; in the headset it must stay, as
    // the eyes need it to judge depth.
    if (hit.distance <= minRayDistance && !vrMode) {
      // Not forced, so a reticle that is showing a positive or negative status stays visible, at
      // the pose it had last.
      if (reticleSprite) reticleSprite->HideReticle(false);
      return;
    }
    transform().SetLocalPosition({0, 0, hit.distance});
    // Size grows in step with distance: an idle scale of 0.01 becomes 0.02 at distance 2 and 0.03
    // at 3.
    transform().SetLocalScale(idleScale * hit.distance);
  } else {
    transform().SetLocalPosition(originalPosition);
    transform().SetLocalScale(idleScale * maxRayDistance);
  }
  if (reticleSprite) reticleSprite->ShowReticle();
}
