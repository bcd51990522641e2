/*
 * Uses an object up and activates another in exchange. Start caches the components and looks up
 * the target by name; Action then plays the sound, hides the object, switches the target on and
 * leaves the final destruction to RemoveWhenQuiet, so that the sound is not cut off.
 */
#include "game/interaction/objEnabler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(objEnabler)

void objEnabler::Describe(nw::TypeBuilder<objEnabler>& t) {
  t.Summary(
      "An object that is used up and switches another on (a fuse that, taken from the floor, brings the light "
      "back; a note that reveals the next one).");
  t.Field("pickupSound", &objEnabler::pickupSound)
      .Means("played when it is used up")
      .Field("gameobjectName", &objEnabler::gameobjectName)
      .Means("the name of the object it switches on, found in the scene at start")
      .Field("goToEnable", &objEnabler::goToEnable_)
      .Means("the object it switches on")
      .Op("Action", &objEnabler::Action);
}

void objEnabler::Start() {
  myRen_ = GetComponent<nw::Renderer>();
  myCol_ = GetComponent<nw::Collider>();
  audSource_ = GetComponent<nw::AudioSource>();
  if (!myRen_ || !myCol_) {
    nw::Log::Info("Renderer or Collider is missing on Item!");
    // Removes just this component; the object itself stays in the scene.
    scene().Destroy(this);
    return;
  }
  if (pickupSound && !audSource_) {
    audSource_ = gameObject().AddComponent<nw::AudioSource>();
    audSource_->SetPlayOnAwake(false);
  }
  // The target usually waits switched off, so the name is looked up among inactive objects too.
  if (!gameobjectName.empty()) goToEnable_ = scene().Find(gameobjectName, true);
}

void objEnabler::Action() {
  if (pickupSound && audSource_) audSource_->PlayOneShot(pickupSound);
  if (myRen_) myRen_->SetEnabled(false);
  if (myCol_) myCol_->SetEnabled(false);
  if (goToEnable_) goToEnable_->SetActive(true);
  // With no sound there is nothing to wait for, and an inactive object cannot run the routine that
  // waits, so both cases are destroyed at once.
  if (!pickupSound || !gameObject().activeInHierarchy()) {
    scene().Destroy(&gameObject());
    return;
  }
  StartRoutine(RemoveWhenQuiet());
}

nw::Routine objEnabler::RemoveWhenQuiet() {
  // Polls every second frame; a source that has disappeared ends the wait too.
  while (audSource_ && audSource_->isPlaying()) {
    co_await nw::NextFrame();
    co_await nw::NextFrame();
  }
  scene().Destroy(&gameObject());
}
