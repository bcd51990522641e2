#include "game/interaction/InteractionIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Interactions.h"

NW_REGISTER_COMPONENT(InteractionIcon)

void InteractionIcon::Describe(nw::TypeBuilder<InteractionIcon>& t) {
  t.Field("_Icon", &InteractionIcon::_Icon)
      .Field("_Active", &InteractionIcon::_Active)
      .Field("_Transparency", &InteractionIcon::_Transparency)
      .Field("owner", &InteractionIcon::owner)
      .Op("Visible", &InteractionIcon::Visible)
      .Op("Transparent", &InteractionIcon::Transparent)
      .Op("SetEnable", &InteractionIcon::SetEnable)
      .Op("SetAlpha", &InteractionIcon::SetAlpha)
      .Op("FadeToAlpha", &InteractionIcon::FadeToAlpha);
}

void InteractionIcon::Start() {
  nw::GameObject* ownerObject = owner ? owner.get() : gameObject().parent();
  // Watchable objects are looked at closely by gaze; an icon would sit in the way.
  if (ownerObject && Interactable::HasBehaviour(*ownerObject, BehaviourKind::Watchable)) {
    nw::GameObject* player = scene().FindWithTag("Playr");
    auto* controller = player ? player->GetComponentInChildren<Interactions>(true) : nullptr;
    if (controller && controller->inputMode == InputMode::HeadsetGaze) {
      gameObject().SetActive(false);
      return;
    }
  }
  nw::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  nw::Transform* sprite = first ? first->Find("Sprite") : nullptr;
  if (sprite) {
    _Icon = &sprite->gameObject();
    _OriginalIconScale = sprite->localScale();
    _IconRenderer = sprite->gameObject().GetComponent<nw::SpriteRenderer>();
    if (_IconRenderer) _OriginalIconColor = _IconRenderer->color;
    SetEnable(_Active);
  } else {
    nw::Log::Error("Icon & Text missing on: " + (ownerObject ? ownerObject->name() : std::string()) +
                   "/" + gameObject().name());
    gameObject().SetActive(false);
  }
}

void InteractionIcon::OnTriggerEnter(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr") && !_Active) {
    _Active = true;
    SetEnable(true);
  }
}

void InteractionIcon::OnTriggerExit(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr") && _Active) {
    _Active = false;
    SetEnable(false);
  }
}

void InteractionIcon::SetEnable(bool status) {
  if (!_Icon) return;
  StopRoutine(fade_);
  _Icon->SetActive(status);
  SetAlpha(_OriginalIconColor.a * _Transparency);
}

void InteractionIcon::Visible() {
  if (!_Icon) return;
  StopRoutine(fade_);
  FadeToAlpha(_OriginalIconColor.a, 0.3f);
  _Icon->transform().SetLocalScale(_OriginalIconScale * 1.08f);
}

void InteractionIcon::Transparent() {
  if (!_Icon) return;
  StopRoutine(fade_);
  FadeToAlpha(_OriginalIconColor.a * _Transparency, 0.3f);
  _Icon->transform().SetLocalScale(_OriginalIconScale);
}

void InteractionIcon::SetAlpha(float aValue) {
  if (_IconRenderer) _IconRenderer->color.a = aValue;
}

void InteractionIcon::FadeToAlpha(float aValue, float aTime) {
  if (!_Icon || !gameObject().activeInHierarchy()) return;
  StopRoutine(fade_);
  fade_ = StartRoutine(FadeRoutine(aValue, aTime));
}

nw::Routine InteractionIcon::FadeRoutine(float aValue, float aTime) {
  co_await nw::Wait(0.02);
  if (!_IconRenderer) co_return;
  const float start = _IconRenderer->color.a;
  float t = 0;
  // Stops one step short of the target, as the icon always has.
  while (true) {
    SetAlpha(nw::math::LerpUnclamped(start, aValue, t));
    t += static_cast<float>(engine().time().deltaTime) / aTime;
    if (t >= 1) co_return;
    co_await nw::NextFrame();
  }
}
