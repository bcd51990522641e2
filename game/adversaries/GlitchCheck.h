#pragma once
// A safety volume below the level: the player, or a loose object, that falls through the floor
// into it is put back at the player's starting height (plus a little), above where it fell.
#include "engine/core/Component.h"

class GlitchCheck : public nw::Component {
  NW_COMPONENT(GlitchCheck)
 public:
  static void Describe(nw::TypeBuilder<GlitchCheck>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnCollisionStay(const nw::Collision& collision) override;

  float restoreHeight() const { return playrHeight_; }

 private:
  // False when the object is neither the player nor a loose object.
  bool PutBack(nw::GameObject& object);

  float playrHeight_ = 2;
};
