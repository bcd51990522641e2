/*
 * Takes the matching item out of the player's inventory and turns it into scenery fixed to this
 * spot. Action does the one-time handover, strips the item's inventory component and the spot's
 * Interactable, and records the starting pose and time. FixedUpdate then turns elapsed time into a
 * fraction, and Place applies it until the glide is done. Start has to find both the Interactable
 * and the Inventory first, otherwise Action does nothing.
 */
#include "game/interaction/objItemPlacement.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/objItemInventory.h"

NW_REGISTER_COMPONENT(objItemPlacement)

void objItemPlacement::Describe(nw::TypeBuilder<objItemPlacement>& t) {
  t.Summary(
      "A spot where an item is laid down for good (a fuse into its box): using it with the item its Interactable's "
      "`itemName` names puts that item there.");
  t.Field("placePosition", &objItemPlacement::placePosition)
      .Means("where the item lies once placed, from the spot")
      .Field("placeRotation", &objItemPlacement::placeRotation)
      .Means("its rotation there, Euler degrees")
      .Field("lerpSpeed", &objItemPlacement::lerpSpeed)
      .Means("how fast the item glides there; 0 puts it there at once").Range(0, 1000)
      .Field("_isLerping", &objItemPlacement::isLerping_)
      .Field("item", &objItemPlacement::item_)
      .Op("Action", &objItemPlacement::Action);
}

void objItemPlacement::Start() {
  interact_ = GetComponent<Interactable>();
  if (nw::GameObject* p = scene().FindWithTag("Playr")) inventory_ = p->GetComponentInChildren<Inventory>(true);
}

void objItemPlacement::Action() {
  // An item already laid down blocks a second placement, so item_ also serves as the spot's
  // \"occupied\" mark.
  if (item_ || !interact_ || !inventory_) return;
  objItemInventory* carried = nullptr;
  // The object's name is compared exactly. The loop does not stop at a match, so of several items
  // with the same name the last one in the list is taken.
  for (objItemInventory* i : inventory_->items())
    if (i->gameObject().name() == interact_->itemName) carried = i;
  if (!carried) {
    nw::Log::Info("No " + interact_->itemName + " to place");
    return;
  }
  // The object is kept before its objItemInventory is destroyed below; from here on the spot works
  // with the object and no longer with that component.
  item_ = &carried->gameObject();
  // Out of the inventory's row first, so that nothing there reaches for the removed component.
  inventory_->RemoveItem(carried);
  // Parenting comes before the starting pose is read, since that pose and placePosition are both
  // measured in the spot's local space.
  item_->transform().SetParent(&transform(), true);
  item_->SetLayer(0);
  scene().Destroy(carried);
  interact_->DestroyIcon();
  scene().Destroy(interact_.get());
  for (nw::Renderer* r : item_->GetComponentsInChildren<nw::Renderer>(true))
    for (auto& m : r->materials()) m->SetShader("Unlit/Texture");
  startPosition_ = item_->transform().localPosition();
  startRotation_ = item_->transform().localEulerAngles();
  const float distance = glm::distance(startPosition_, placePosition);
  // An item already in place, or a spot that does not glide, lands at once.
  if (distance <= 0 || lerpSpeed <= 0) {
    Place(1);
    return;
  }
  // Time is distance over speed: 0.85 at 1.7 takes 0.5 s. The early return above keeps this above
  // zero, so FixedUpdate can divide by it.
  timeTakenDuringLerp_ = distance / lerpSpeed;
  timeStartedLerping_ = engine().time().time;
  isLerping_ = true;
}

void objItemPlacement::FixedUpdate() {
  if (!isLerping_ || !item_) return;
  const float f = static_cast<float>(
      std::clamp((engine().time().time - timeStartedLerping_) / timeTakenDuringLerp_, 0.0, 1.0));
  Place(f);
  if (f >= 1) isLerping_ = false;
}

// The angles glide as plain numbers, each on its own, as the spot's designer wrote them.
void objItemPlacement::Place(float f) {
  if (!item_) return;
  item_->transform().SetLocalPosition(startPosition_ + (placePosition - startPosition_) * f);
  // Since angles are not wrapped, going from 350 to 10 passes through 180 at the halfway point.
  item_->transform().SetLocalEulerAngles(startRotation_ + (placeRotation - startRotation_) * f);
}
