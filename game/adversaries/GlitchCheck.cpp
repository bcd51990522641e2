/*
 * Lifts the player and loose objects back up when they touch this volume. Start settles the height
 * to restore, and the trigger and collision handlers both pass what they meet to PutBack, which
 * picks by tag and changes only the y coordinate.
 */
#include "game/adversaries/GlitchCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

NW_REGISTER_COMPONENT(GlitchCheck)

void GlitchCheck::Describe(nw::TypeBuilder<GlitchCheck>& t) {
  t.Summary(
      "A safety volume below the level: the player, or a loose object, that falls through the floor into it is put "
      "back at the player's starting height (plus a little), above where it fell.");
  t.Field("_playrHeight", &GlitchCheck::playrHeight_);
}

void GlitchCheck::Start() {
  nw::GameObject* player = scene().FindWithTag("Playr");
  // Measured once, at the start: a player standing at y = 1.0 gives 1.2, and a scene without a
  // player gives 2.0.
  playrHeight_ = player ? player->transform().position().y + 0.2f : 2.0f;
}

bool GlitchCheck::PutBack(nw::GameObject& object) {
  const bool player = object.CompareTag("Playr");
  if (!player && !object.CompareTag("Interactable")) return false;
  nw::Vec3 p = object.transform().position();
  p.y = playrHeight_;
  object.transform().SetPosition(p);
  if (!player)
    if (auto* body = object.GetComponent<nw::Rigidbody>()) {
      // Cleared so that the speed gained in the fall does not carry on from the new height.
      body->SetVelocity(nw::Vec3(0.0f));
      body->SetAngularVelocity(nw::Vec3(0.0f));
    }
  return true;
}

void GlitchCheck::OnTriggerEnter(nw::Collider& other) { PutBack(other.gameObject()); }

void GlitchCheck::OnCollisionStay(const nw::Collision& collision) {
  if (collision.gameObject && PutBack(*collision.gameObject) && collision.gameObject->CompareTag("Playr"))
    nw::Log::Info("GlitchCollision!");
}
