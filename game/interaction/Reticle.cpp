#include "game/interaction/Reticle.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Settings.h"
#include "game/interaction/ReticleSprite.h"

NW_REGISTER_COMPONENT(Reticle)

void Reticle::Describe(nw::TypeBuilder<Reticle>& t) {
  t.Field("_active", &Reticle::_active)
      .Field("_VRMode", &Reticle::_VRMode)
      .Field("_DebugLog", &Reticle::_DebugLog)
      .Op("HideReticle", &Reticle::HideReticle)
      .Op("ShowReticle", &Reticle::ShowReticle);
}

void Reticle::Awake() {
  _OriginalPosition = transform().localPosition();
  _IdleScale = transform().localScale();
  _MinRayDistance = 0.1f;
  _MaxRayDistance = _OriginalPosition.z;
  _ReticleSprite = GetComponentInChildren<ReticleSprite>(true);
  _LayerMask = nw::layers::GetMask({"Default", "Enemies", "Tool", "UI", "CopiedLightmap"});
  _active = true;
}

void Reticle::Start() {
  if (nw::GameObject* s = scene().FindWithTag("Settings"))
    if (auto* settings = s->GetComponent<Settings>()) _VRMode = settings->useVR;
}

void Reticle::HideReticle() {
  _active = false;
  if (_ReticleSprite) _ReticleSprite->HideReticle(true);
}

void Reticle::Update() {
  if (!_active) return;
  nw::Camera* cam = nw::Camera::main(engine());
  auto* physics = nw::PhysicsWorld::Of(engine());
  if (!cam || !physics) return;
  const nw::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  _Hit = {};
  if (physics->Raycast(ray, _Hit, _MaxRayDistance, _LayerMask)) {
    if (_DebugLog && _Hit.gameObject) nw::Log::Info(_Hit.gameObject->name());
    // Pressed against a wall the reticle would fill the view; in the headset it must stay, as
    // the eyes need it to judge depth.
    if (_Hit.distance <= _MinRayDistance && !_VRMode) {
      if (_ReticleSprite) _ReticleSprite->HideReticle(false);
      return;
    }
    transform().SetLocalPosition({0, 0, _Hit.distance});
    transform().SetLocalScale(_IdleScale * _Hit.distance);
  } else {
    transform().SetLocalPosition(_OriginalPosition);
    transform().SetLocalScale(_IdleScale * _MaxRayDistance);
  }
  if (_ReticleSprite) _ReticleSprite->ShowReticle();
}
