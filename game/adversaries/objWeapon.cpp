/*
 * Carries a used item through its flight to the tray. Action moves it under the tray and records
 * both ends of the flight, FixedUpdate blends between them while isLerping_ is set, and Land ends
 * the flight and may swap the item for the player's gun. DestroyThisItem is the other way out: it
 * stops a flight in progress and removes the object after half a second.
 */
#include "game/adversaries/objWeapon.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/adversaries/Gun.h"

NW_REGISTER_COMPONENT(objWeapon)

void objWeapon::Describe(nw::TypeBuilder<objWeapon>& t) {
  t.Summary(
      "A weapon lying in the world: used, it flies into the item tray in front of the camera (the tray holds one "
      "item) and rests there on the user-interface layer until removed.");
  t.Field("flytoPos", &objWeapon::flytoPos)
      .Field("pickupRotation", &objWeapon::pickupRotation)
      .Field("lerpSpeed", &objWeapon::lerpSpeed)
      .Field("drawsGun", &objWeapon::drawsGun)
      .Field("timeTakenDuringLerp", &objWeapon::timeTakenDuringLerp_)
      .Field("_isLerping", &objWeapon::isLerping_)
      .Op("Action", &objWeapon::Action)
      .Op("DestroyThisItem", &objWeapon::DestroyThisItem);
}

void objWeapon::Start() {
  myRen_ = GetComponent<nw::Renderer>();
  if (!myRen_) myRen_ = GetComponentInChildren<nw::Renderer>(true);
  myCol_ = GetComponent<nw::Collider>();
  if (!myRen_ || !myCol_) {
    nw::Log::Info("Renderer or Collider is missing on Item!");
    scene().Destroy(this);
  }
}

void objWeapon::Action() {
  if (!myCol_) return;  // removed itself at start
  nw::GameObject* tray = scene().FindWithTag("ItemTray");
  if (!tray) {
    nw::Log::Info("ItemTray missing!");
    return;
  }
  // Tested before anything is changed, so a full tray leaves the weapon as it was. Using a weapon
  // that is already in the tray ends here too, since it is itself the child.
  if (tray->transform().childCount() > 0) return;
  myCol_->SetEnabled(false);
  transform().SetParent(&tray->transform(), true);
  gameObject().SetLayer(nw::layers::kUI);

  // Read after SetParent, so that the start is in the tray's space, like flytoPos and
  // pickupRotation.
  startPosition_ = transform().localPosition();
  endPosition_ = flytoPos;
  // A distance of 3.4 at speed 1.7 takes 2 s. A zero speed gives no finite time, which FixedUpdate
  // treats as an immediate arrival.
  timeTakenDuringLerp_ = glm::distance(startPosition_, endPosition_) / lerpSpeed;
  startRotation_ = transform().localEulerAngles();
  endRotation_ = pickupRotation;
  timeStartedLerping_ = engine().time().time;
  isLerping_ = true;
}

// Angles are blended number by number, so a turn from 350 to 10 degrees goes the long way.
void objWeapon::FixedUpdate() {
  if (!isLerping_) return;
  float t = 1;
  // A flight of no length (or no speed) arrives at once instead of dividing by zero.
  if (std::isfinite(timeTakenDuringLerp_) && timeTakenDuringLerp_ > 0)
    t = static_cast<float>((engine().time().time - timeStartedLerping_) / timeTakenDuringLerp_);
  // A late step can push t past 1, say to 1.02; the clamp makes the item stop exactly at its end
  // pose, while the unclamped t decides the landing.
  const float k = nw::math::Clamp01(t);
  transform().SetLocalPosition(startPosition_ + (endPosition_ - startPosition_) * k);
  transform().SetLocalEulerAngles(startRotation_ + (endRotation_ - startRotation_) * k);
  if (t >= 1) Land();
}

void objWeapon::Land() {
  // Cleared before the early returns, so that a weapon that stays in the tray does not land again
  // on the next step.
  isLerping_ = false;
  if (!drawsGun) return;
  nw::GameObject* player = scene().FindWithTag("Playr");
  Gun* gun = player ? player->GetComponentInChildren<Gun>(true) : nullptr;
  if (!gun) return;  // nothing to draw: the weapon stays in the tray
  gun->Activate();
  scene().Destroy(&gameObject());
}

void objWeapon::DestroyThisItem() {
  isLerping_ = false;
  // Moving the item up to the root takes it out of a tray nested below that root, so the tray's
  // child count drops now and not after the wait.
  if (transform().parent()) transform().SetParent(transform().root(), true);
  StartRoutine(DestroyRoutine());
}

nw::Routine objWeapon::DestroyRoutine() {
  co_await nw::Wait(0.5);
  scene().Destroy(&gameObject());
}
