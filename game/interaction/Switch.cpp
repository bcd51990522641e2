/*
 * Keeps an open flag and writes the matching colour into the material's emission whenever OpenLock
 * or Lock is called.
 */
#include "game/interaction/Switch.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(Switch)

void Switch::Describe(nw::TypeBuilder<Switch>& t) {
  t.Summary("The light of an electronic lock: one colour while open, another while locked.");
  t.Field("Open", &Switch::open_)
      .Means("the lock is open (green) or shut (red)")
      .Field("Open_color", &Switch::openColor)
      .Field("Close_color", &Switch::closeColor)
      .Op("OpenLock", &Switch::OpenLock)
      .Means("shows the lock open")
      .Op("Lock", &Switch::Lock)
      .Means("shows the lock shut");
}

void Switch::Awake() { currObj_ = GetComponent<nw::Renderer>(); }

void Switch::OpenLock() {
  // The flag goes first, since Apply picks the colour from it.
  open_ = true;
  Apply();
}

void Switch::Lock() {
  open_ = false;
  Apply();
}

void Switch::Apply() {
  // Without a renderer or material the flag has still changed, so open() answers correctly though
  // no light shows it.
  if (currObj_ && currObj_->sharedMaterial()) currObj_->material()->SetColor("_EmissionColor", open_ ? openColor : closeColor);
}
