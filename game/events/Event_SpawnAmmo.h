#pragma once
// An ammunition box that always makes up the difference between what the player carries and a
// target amount: it shows with the missing rounds written on it, or not at all.
#include "engine/render/RenderAssets.h"
#include "game/events/EventAction.h"

namespace nw {
class Renderer;
class TextMesh;
}  // namespace nw
class AmmoCount;
class objAmmo;

class Event_SpawnAmmo : public EventAction {
  NW_COMPONENT(Event_SpawnAmmo)
 public:
  static void Describe(nw::TypeBuilder<Event_SpawnAmmo>& t);
  void Start() override;
  EventKind kind() const override { return EventKind::SpawnAmmo; }
  void Action() override;

  int targetAmmo = 16;
  nw::Ref<nw::GameObject> targetAmmoBox;
  nw::TextureRef texAmmoBox1, texAmmoBox2, texAmmoBox3;

 private:
  nw::Ref<nw::Renderer> renderer_;
  nw::Ref<objAmmo> ammo_;
  nw::Ref<nw::TextMesh> textMesh_;
  nw::Ref<nw::Component> gun_;
  AmmoCount* gunAmmo() const;
};
