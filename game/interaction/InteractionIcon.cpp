/*
 * Shows, hides and fades one sprite, which Start finds as "Sprite" under the first child. The
 * player entering or leaving the trigger switches the sprite through SetEnable, while Visible and
 * Transparent change its alpha and size for focus. These work from the colour and scale saved in
 * Start and share one fade routine, so each stops the running fade before it sets its own alpha.
 */
#include "game/interaction/InteractionIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Interactions.h"

NW_REGISTER_COMPONENT(InteractionIcon)

void InteractionIcon::Describe(nw::TypeBuilder<InteractionIcon>& t) {
  t.Summary(
      "The floating icon over an interactable object: it appears at 70 % of its alpha while the player is near, "
      "and lights up and grows a little while its object is in focus.");
  t.Field("_Icon", &InteractionIcon::icon)
      .Field("_Active", &InteractionIcon::active)
      .Field("_Transparency", &InteractionIcon::transparency)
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
    if (controller && controller->inputMode() == InputMode::HeadsetGaze) {
      gameObject().SetActive(false);
      return;
    }
  }
  nw::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  nw::Transform* sprite = first ? first->Find("Sprite") : nullptr;
  if (sprite) {
    icon = &sprite->gameObject();
    originalIconScale = sprite->localScale();
    iconRenderer = sprite->gameObject().GetComponent<nw::SpriteRenderer>();
    if (iconRenderer) originalIconColor = iconRenderer->color;
    // If the player entered the trigger before this point, active was set while there was no
    // sprite to switch. The state is therefore applied now, and only after the original colour is
    // saved, because SetEnable overwrites the alpha.
    SetEnable(active);
  } else {
    nw::Log::Error("Icon & Text missing on: " + (ownerObject ? ownerObject->name() : std::string()) +
                   "/" + gameObject().name());
    gameObject().SetActive(false);
  }
}

void InteractionIcon::OnTriggerEnter(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr") && !active) {
    active = true;
    SetEnable(true);
  }
}

void InteractionIcon::OnTriggerExit(nw::Collider& other) {
  if (other.gameObject().CompareTag("Playr") && active) {
    active = false;
    SetEnable(false);
  }
}

void InteractionIcon::SetEnable(bool status) {
  if (!icon) return;
  StopRoutine(fade_);
  // Only the sprite's object is switched, so this component stays active and still receives the
  // exit and the next entry.
  icon->SetActive(status);
  SetAlpha(originalIconColor.a * transparency);
}

void InteractionIcon::Visible() {
  if (!icon) return;
  StopRoutine(fade_);
  FadeToAlpha(originalIconColor.a, 0.3f);
  // Scaled from the saved size, so repeated calls do not add up; the size jumps at once while the
  // alpha fades.
  icon->transform().SetLocalScale(originalIconScale * 1.08f);
}

void InteractionIcon::Transparent() {
  if (!icon) return;
  StopRoutine(fade_);
  FadeToAlpha(originalIconColor.a * transparency, 0.3f);
  icon->transform().SetLocalScale(originalIconScale);
}

void InteractionIcon::SetAlpha(float aValue) {
  if (iconRenderer) iconRenderer->color.a = aValue;
}

void InteractionIcon::FadeToAlpha(float aValue, float aTime) {
  if (!icon || !gameObject().activeInHierarchy()) return;
  StopRoutine(fade_);
  fade_ = StartRoutine(FadeRoutine(aValue, aTime));
}

nw::Routine InteractionIcon::FadeRoutine(float aValue, float aTime) {
  co_await nw::Wait(0.02);
  if (!iconRenderer) co_return;
  const float start = iconRenderer->color.a;
  float t = 0;
  // Stops one step short of the target, as the icon always has.
  while (true) {
    // The alpha is set before t grows: from 0.7 to 1 over 0.3 s with frames of 0.04 s, t grows by
    // 0.133, so the last alpha set is 0.98 at t = 0.933.
    SetAlpha(nw::math::LerpUnclamped(start, aValue, t));
    t += static_cast<float>(engine().time().deltaTime) / aTime;
    if (t >= 1) co_return;
    co_await nw::NextFrame();
  }
}
