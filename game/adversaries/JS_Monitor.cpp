/*
 * Swaps the texture of a screen's material for a random picture and back. Start settles the
 * material, keeps its own texture and loads the pictures; entering the trigger rolls the chance in
 * `approach` and may call Scare, which runs Flash. The flashes share one material, so Scare keeps
 * a single one running.
 */
#include "game/adversaries/JS_Monitor.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "game/adversaries/Approach.h"

NW_REGISTER_COMPONENT(JS_Monitor)

void JS_Monitor::Describe(nw::TypeBuilder<JS_Monitor>& t) {
  t.Summary(
      "A screen in the world: when the player comes near, with its chance it flashes one of the scare pictures for "
      "a moment, some seconds later (0 to 9), then shows its own picture again.");
  t.Field("_ScreenMaterial", &JS_Monitor::screenMaterial)
      .Field("_possibility", &JS_Monitor::possibility)
      .Field("_InRange", &JS_Monitor::inRange_)
      .Field("_PictureFolder", &JS_Monitor::pictureFolder)
      .Op("Scare", &JS_Monitor::Scare);
}

void JS_Monitor::Start() {
  if (!screenMaterial)
    if (auto* r = GetComponent<nw::Renderer>()) screenMaterial = r->material();
  // Flash needs a material to write to, so without one the component removes itself.
  if (!screenMaterial) {
    nw::Log::Info("JS Material Missing!");
    scene().Destroy(this);
    return;
  }
  ownPicture_ = screenMaterial->mainTexture();
  if (auto* assets = nw::RenderAssets::Of(engine())) pictures_ = assets->LoadAllTextures(pictureFolder);
}

void JS_Monitor::OnTriggerEnter(nw::Collider& other) {
  if (approach::Enters(other, inRange_, engine().random(), possibility)) Scare();
}

void JS_Monitor::OnTriggerExit(nw::Collider& other) { approach::Leaves(other, inRange_); }

void JS_Monitor::Scare() {
  if (!screenMaterial) return;
  // Two flashes at once would overwrite each other's texture, so the earlier one ends first.
  StopRoutine(flash_);
  flash_ = StartRoutine(Flash());
}

// Every picture of the folder takes part; an empty folder leaves the screen as it is.
nw::Routine JS_Monitor::Flash() {
  nw::Random& random = engine().random();
  // A flash stopped halfway may have left a scare picture on the screen.
  screenMaterial->SetMainTexture(ownPicture_);
  co_await nw::Wait(random.Range(0, 9));
  if (!pictures_.empty()) screenMaterial->SetMainTexture(pictures_[random.Index(static_cast<int>(pictures_.size()))]);
  co_await nw::Wait(random.Range(0.01f, 0.6f));
  screenMaterial->SetMainTexture(ownPicture_);
  co_await nw::NextFrame();
}
