/*
 * Finds the gun and the parts of the box in Start; Action then works out the missing rounds and
 * sets up the box to match, so repeated calls follow the player's current ammunition. The amount,
 * the label and the picture are each skipped when the box lacks that part.
 */
#include "game/events/Event_SpawnAmmo.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMesh.h"
#include "game/interaction/AmmoCount.h"
#include "game/interaction/objAmmo.h"

NW_REGISTER_COMPONENT(Event_SpawnAmmo)

void Event_SpawnAmmo::Describe(nw::TypeBuilder<Event_SpawnAmmo>& t) {
  t.Summary(
      "An ammunition box that always makes up the difference between what the player carries and a target amount: "
      "it shows with the missing rounds written on it, or not at all.");
  t.Field("TargetAmmo", &Event_SpawnAmmo::targetAmmo)
      .Field("_TargetAmmoBox", &Event_SpawnAmmo::targetAmmoBox)
      .Field("_TexAmmoBox1", &Event_SpawnAmmo::texAmmoBox1)
      .Field("_TexAmmoBox2", &Event_SpawnAmmo::texAmmoBox2)
      .Field("_TexAmmoBox3", &Event_SpawnAmmo::texAmmoBox3)
      .Op("Action", &Event_SpawnAmmo::Action);
}

void Event_SpawnAmmo::Start() {
  // Takes the first component that is also an AmmoCount; it is kept as a plain Component and cast
  // back in gunAmmo.
  if (nw::GameObject* p = scene().FindWithTag("Playr"))
    for (nw::Component* c : p->GetComponentsInChildren<nw::Component>(true))
      if (dynamic_cast<AmmoCount*>(c)) {
        gun_ = c;
        break;
      }
  if (!targetAmmoBox) {
    // Note for designers: this switches off the whole object, every other action on it too.
    nw::Log::Info("AmmoBox target missing!");
    gameObject().SetActive(false);
    return;
  }
  renderer_ = targetAmmoBox->GetComponent<nw::Renderer>();
  ammo_ = targetAmmoBox->GetComponent<objAmmo>();
  textMesh_ = targetAmmoBox->GetComponentInChildren<nw::TextMesh>(true);
}

AmmoCount* Event_SpawnAmmo::gunAmmo() const { return dynamic_cast<AmmoCount*>(gun_.get()); }

void Event_SpawnAmmo::Action() {
  if (!targetAmmoBox) return;
  // Without a gun the player holds no rounds at all.
  const int missing = targetAmmo - (gunAmmo() ? gunAmmo()->GetAmmo() : 0);
  // A target of 16 with 10 rounds carried leaves 6; with 16 or more carried the box is hidden.
  if (missing <= 0) {
    targetAmmoBox->SetActive(false);
    return;
  }
  targetAmmoBox->SetActive(true);
  if (ammo_) ammo_->ammunitionAmount = missing;
  if (textMesh_) textMesh_->SetText(std::to_string(missing));
  if (renderer_ && renderer_->sharedMaterial()) {
    // Up to 8 missing rounds take the first picture, 9 to 14 the second, 15 and more the third.
    const nw::TextureRef& picture = missing < 9 ? texAmmoBox1 : missing < 15 ? texAmmoBox2 : texAmmoBox3;
    renderer_->material()->SetTexture("_MainTex", picture);
  }
}
