#include "game/interaction/objItemHands.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/interaction/GhostLure.h"
#include "game/interaction/Hand.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/objDrawer.h"

NW_REGISTER_COMPONENT(objItemHands)

namespace {
nw::Quat Nlerp(const nw::Quat& a, nw::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  t = nw::math::Clamp01(t);
  return glm::normalize(a * (1 - t) + b * t);
}
bool CountsAsWorld(const nw::Collider& other) {
  const nw::GameObject& g = other.gameObject();
  return !other.isTrigger() && !g.CompareTag("AvCollider") && !g.CompareTag("Playr") &&
         !g.CompareTag("InteractionHint");
}
}  // namespace

void objItemHands::Describe(nw::TypeBuilder<objItemHands>& t) {
  t.Field("_HandPosition", &objItemHands::_HandPosition)
      .Field("_HandRotation", &objItemHands::_HandRotation)
      .Field("_GrabRotation", &objItemHands::_GrabRotation)
      .Field("_GrabPosition", &objItemHands::_GrabPosition)
      .Field("_CollisionCount", &objItemHands::_CollisionCount)
      .Field("_lerpTime", &objItemHands::_lerpTime)
      .Field("_isLerping", &objItemHands::_isLerping)
      .Field("_useableCounter", &objItemHands::_useableCounter)
      .Field("_isFading", &objItemHands::_isFading)
      .Field("OnPlatform", &objItemHands::OnPlatform)
      .Field("_CheckPlatform", &objItemHands::_CheckPlatform)
      .Field("_PlayDropSFX", &objItemHands::_PlayDropSFX)
      .Field("_DropSFX", &objItemHands::_DropSFX)
      .Field("_inHand", &objItemHands::_inHand)
      .Field("_visible", &objItemHands::_visible)
      .Field("_grab", &objItemHands::_grab)
      .Op("Action", &objItemHands::Action)
      .Op("Pickup", &objItemHands::Pickup)
      .Op("Drop", &objItemHands::Drop)
      .Op("Grab", &objItemHands::Grab)
      .Op("ExitGrab", &objItemHands::ExitGrab)
      .Op("Use", &objItemHands::Use)
      .Op("UseUp", &objItemHands::UseUp)
      .Op("IsMoving", &objItemHands::IsMoving)
      .Op("IsColliding", &objItemHands::IsColliding)
      .Op("IsBusy", &objItemHands::IsBusy)
      .Op("Hide", &objItemHands::Hide)
      .Op("Show", &objItemHands::Show)
      .Op("FadeOut", &objItemHands::FadeOut)
      .Op("FadeIn", &objItemHands::FadeIn)
      .Op("SetAlpha", &objItemHands::SetAlpha);
}

void objItemHands::Awake() {
  // The item sits on its world layer while it lies about (so the view ray can find it) and on
  // the hand-item layer while it is carried.
  _worldLayer = gameObject().layer();
  for (nw::Collider* c : gameObject().GetComponents<nw::Collider>()) _Colliders.emplace_back(c);
  _Rigidbody = GetComponent<nw::Rigidbody>();
  if (!_Rigidbody) _Rigidbody = gameObject().AddComponent<nw::Rigidbody>();
  if (_Rigidbody) _Rigidbody->SetCollisionDetectionMode(nw::CollisionDetectionMode::ContinuousSpeculative);

  _Renderer = GetComponent<nw::Renderer>();
  if (!_Renderer) _Renderer = GetComponentInChildren<nw::Renderer>(true);
  for (nw::Renderer* r : gameObject().GetComponentsInChildren<nw::Renderer>(true))
    _Renderers.emplace_back(r);
  _Animator = GetComponentInChildren<nw::Animator>(true);
  _Interactable = gameObject().GetComponentInChildren<Interactable>(true);
  _TriggerGhost = GetComponent<GhostLure>();

  if (nw::Transform* p = transform().parent()) _originalParent = &p->gameObject();
  _AudSource = GetComponent<nw::AudioSource>();
  if (!_AudSource) {
    _AudSource = gameObject().AddComponent<nw::AudioSource>();
    if (_AudSource) _AudSource->SetPlayOnAwake(false);
  }
}

void objItemHands::Start() {
  if (!_hand)
    if (nw::GameObject* player = scene().FindWithTag("Playr"))
      _hand = player->GetComponentInChildren<Hand>(true);
}

void objItemHands::Action() {
  Start();
  if (_hand && !_spent) _hand->NewItem(this);
}

void objItemHands::SetParent(nw::GameObject* parent) {
  transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

void objItemHands::CrossFade(const char* state, float normalized) {
  if (_Animator) _Animator->CrossFade(state, normalized);
}

void objItemHands::Pickup() {
  _inHand = true;
  OnPlatform = false;
  _CheckPlatform = false;
  _ridden.reset();
  gameObject().SetLayer(nw::layers::kHandItem);
  if (_Rigidbody) {
    _Rigidbody->SetIsKinematic(true);
    _Rigidbody->SetVelocity(nw::Vec3(0.0f));
  }
  if (_Interactable) _Interactable->DestroyIcon();
  CrossFade("GrabIdle", 0.3f);
  for (auto& c : _Colliders)
    if (c) c->SetIsTrigger(true);
  MoveTo(_HandPosition, _HandRotation, _lerpTime);
}

void objItemHands::MoveTo(nw::Vec3 position, nw::Vec3 euler, float duration) {
  StopRoutine(_LerpLatencyRoutine);
  StopRoutine(_MoveRoutine);
  _isLerping = true;
  _MoveRoutine = StartRoutine(MoveRoutine(position, euler, duration));
}

// Advances by one physics step per rendered frame, so a move lasts a fixed number of frames.
nw::Routine objItemHands::MoveRoutine(nw::Vec3 position, nw::Vec3 euler, float duration) {
  const nw::Vec3 startPos = transform().localPosition();
  const nw::Quat startRot = transform().localRotation();
  const nw::Quat targetRot = nw::math::Euler(euler);
  double elapsed = 0;
  while (elapsed < duration) {
    const float f = static_cast<float>(elapsed / duration);
    transform().SetLocalPositionAndRotation(nw::math::Lerp(startPos, position, f),
                                            Nlerp(startRot, targetRot, f));
    elapsed += engine().time().fixedDeltaTime;
    co_await nw::NextFrame();
  }
  transform().SetLocalPositionAndRotation(position, targetRot);
  _isLerping = false;
}

void objItemHands::Grab() {
  MoveTo(_HandPosition + nw::Vec3(0, 0, 0.1f) + _GrabPosition, _GrabRotation, _lerpTime);
  _grab = true;
}

void objItemHands::ExitGrab() {
  StopRoutine(_LerpLatencyRoutine);
  _LerpLatencyRoutine = StartRoutine(ReturnRoutine());
  _grab = false;
}

nw::Routine objItemHands::ReturnRoutine() {
  co_await nw::Wait(0.9);
  // MoveTo stops the pending return (this routine); start the move without stopping ourselves.
  StopRoutine(_MoveRoutine);
  _isLerping = true;
  _MoveRoutine = StartRoutine(MoveRoutine(_HandPosition, _HandRotation, _lerpTime));
}

bool objItemHands::Use() {
  CrossFade("Use", 0.01f);
  if (_useableCounter <= 0) return true;
  if (_useableCounter == 1) {
    Spend();
    return false;
  }
  --_useableCounter;
  return true;
}

void objItemHands::UseUp() {
  CrossFade("Use", 0.01f);
  Spend();
}

void objItemHands::Spend() {
  if (_spent) return;
  _spent = true;
  _inHand = false;
  _grab = false;
  StopRoutine(_LerpLatencyRoutine);
  StartRoutine(SpendRoutine());
}

nw::Routine objItemHands::SpendRoutine() {
  SetParent(_originalParent.get());
  for (auto& c : _Colliders)
    if (c) c->SetEnabled(false);
  co_await nw::Wait(0.2);
  if (_Animator) co_await nw::Until([this] { return !_Animator || _Animator->currentClipName() != "Use"; });
  if (HasColor()) {
    FadeOut(0);
  } else {
    Hide();
  }
  co_await nw::Until([this] { return !_isFading; });
  scene().Destroy(&gameObject());
}

void objItemHands::Drop(bool /*_SFX*/) {
  StopRoutine(_LerpLatencyRoutine);
  SetParent(_originalParent.get());
  StopRoutine(_MoveRoutine);
  _isLerping = false;
  gameObject().SetLayer(_worldLayer);

  if (_Rigidbody) {
    _Rigidbody->SetIsKinematic(false);
    _Rigidbody->SetVelocity(nw::Vec3(0.0f));
    nw::Random& rnd = engine().random();
    const nw::Camera* cam = nw::Camera::main(engine());
    const nw::Vec3 forward = cam ? cam->transform().forward() : transform().forward();
    _Rigidbody->AddForce(forward * static_cast<float>(rnd.Range(20, 29)));
    _Rigidbody->AddRelativeTorque(nw::Vec3(static_cast<float>(rnd.Range(-50, 49)),
                                           static_cast<float>(rnd.Range(-20, 19)),
                                           static_cast<float>(rnd.Range(30, 79))));
  }
  if (_Interactable) _Interactable->GenerateIcon(false);
  CrossFade("Idle", 0.3f);
  for (auto& c : _Colliders)
    if (c) c->SetIsTrigger(false);
  // The overlaps counted while held were trigger overlaps; they end with the triggers.
  _CollisionCount = 0;
  _CheckPlatform = true;
  if (_TriggerGhost) _TriggerGhost->TriggerGhostPosition();
  _inHand = false;
  _grab = false;
  _PlayDropSFX = true;
  if (!_visible) {
    _visible = true;
    FadeIn();
  }
}

void objItemHands::Update() {
  if (!_inHand) return;
  if (_CollisionCount > 0 && !_grab) {
    if (_visible) {
      _visible = false;
      FadeOut(0.1f);
    }
  } else if (!_visible) {
    _visible = true;
    FadeIn();
  }
}

void objItemHands::OnTriggerEnter(nw::Collider& other) {
  if (CountsAsWorld(other)) ++_CollisionCount;
}

void objItemHands::OnTriggerExit(nw::Collider& other) {
  if (CountsAsWorld(other) && _CollisionCount > 0) --_CollisionCount;
}

void objItemHands::OnCollisionEnter(const nw::Collision& collision) {
  nw::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Interactable") && _CheckPlatform && !OnPlatform) {
    nw::GameObject* parent = other->parent();
    if (parent && parent->GetComponent<objDrawer>()) {
      OnPlatform = true;
      if (nw::Transform* p = transform().parent()) _originalParent = &p->gameObject();
      else _originalParent.reset();
      _ridden = other;
      SetParent(other);
    }
  }
  if (_PlayDropSFX && !other->CompareTag("Playr")) {
    _PlayDropSFX = false;
    if (_DropSFX && _AudSource) _AudSource->PlayOneShot(_DropSFX);
  }
}

void objItemHands::OnCollisionExit(const nw::Collision& collision) {
  if (!OnPlatform || collision.gameObject != _ridden.get()) return;
  OnPlatform = false;
  _ridden.reset();
  SetParent(_originalParent.get());
}

bool objItemHands::IsMoving() {
  if (!_Rigidbody) return false;
  const nw::Vec3 v = _Rigidbody->velocity();
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) > 0.01f;
}

bool objItemHands::IsColliding() { return _CollisionCount > 0; }
bool objItemHands::IsBusy() { return _isLerping; }

void objItemHands::Hide() {
  if (_Renderer) _Renderer->SetEnabled(false);
  for (auto& r : _Renderers)
    if (r) r->SetEnabled(false);
}

void objItemHands::Show() {
  if (_Renderer) _Renderer->SetEnabled(true);
  for (auto& r : _Renderers)
    if (r) r->SetEnabled(true);
}

bool objItemHands::HasColor() {
  return _Renderer && _Renderer->sharedMaterial() && _Renderer->sharedMaterial()->HasProperty("_Color");
}

void objItemHands::FadeOut(float _alpha) {
  StopRoutine(_FadeRoutine);
  _FadeRoutine = StartRoutine(FadeRoutine(_alpha));
}

void objItemHands::FadeIn() {
  StopRoutine(_FadeRoutine);
  _FadeRoutine = StartRoutine(FadeRoutine(1));
}

nw::Routine objItemHands::FadeRoutine(float target) {
  if (!HasColor()) {
    _isFading = false;
    co_await nw::NextFrame();
    co_return;
  }
  _isFading = true;
  double t = 0;
  for (;;) {
    if (!_Renderer) break;
    auto material = _Renderer->material();
    nw::Color c = material->GetColor("_Color");
    c.a = nw::math::Lerp(c.a, target, static_cast<float>(t));
    material->SetColor("_Color", c);
    if (std::fabs(c.a - target) <= 0.01f) break;
    co_await nw::NextFrame();
    t += engine().time().deltaTime / 0.5;
    if (t >= 1) break;
  }
  _isFading = false;
}

void objItemHands::SetAlpha(float aValue) {
  if (!HasColor()) return;
  auto material = _Renderer->material();
  nw::Color c = material->GetColor("_Color");
  c.a = aValue;
  material->SetColor("_Color", c);
}
