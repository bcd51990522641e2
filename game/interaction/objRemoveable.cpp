/*
 * Lets a fixed object drop out of the way: Action hands it over to physics with its collider off,
 * and Fall deactivates it after a delay.
 */
#include "game/interaction/objRemoveable.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

NW_REGISTER_COMPONENT(objRemoveable)

namespace {
constexpr double kGoneAfter = 1.5;
}

void objRemoveable::Describe(nw::TypeBuilder<objRemoveable>& t) {
  t.Summary(
      "An object that falls away when used (a board nailed across a doorway): it drops through everything and is "
      "gone 1.5 s later.");
  t.Op("Action", &objRemoveable::Action);
}

void objRemoveable::Start() {
  myCol_ = GetComponent<nw::Collider>();
  myRB_ = GetComponent<nw::Rigidbody>();
  if (!myCol_ || !myRB_) {
    nw::Log::Info("Component is missing on Item!");
    // Removes this component alone; the object itself stays in place.
    scene().Destroy(this);
  }
}

void objRemoveable::Action() {
  if (!myCol_ || !myRB_ || !gameObject().activeInHierarchy()) return;
  myRB_->SetIsKinematic(false);
  myRB_->SetUseGravity(true);
  // Without the collider nothing can stop the fall.
  myCol_->SetEnabled(false);
  StartRoutine(Fall());
}

nw::Routine objRemoveable::Fall() {
  co_await nw::Wait(kGoneAfter);
  // The object is deactivated, not destroyed, and the activeInHierarchy test in Action then
  // ignores later uses.
  gameObject().SetActive(false);
}
