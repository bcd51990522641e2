/*
 * Action starts a routine that switches the screen objects and passes five sprites in turn to the
 * SecurityCamera. Each screen and the camera are checked before use, so one that is not set is
 * skipped while the rest of the show keeps its timing.
 */
#include "game/atmosphere/SecurityPC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "game/atmosphere/SecurityCamera.h"

NW_REGISTER_COMPONENT(SecurityPC)

void SecurityPC::Describe(nw::TypeBuilder<SecurityPC>& t) {
  t.Summary(
      "The computer of the security room: used, it runs a short slideshow on the monitors while its screen shows "
      "it working, then shows it done.");
  t.Field("_PCScreen_1", &SecurityPC::pcScreen1)
      .Field("_PCScreen_2", &SecurityPC::pcScreen2)
      .Field("_PCScreen_3", &SecurityPC::pcScreen3)
      .Field("_SecuritySprite_1", &SecurityPC::securitySprite1)
      .Field("_SecuritySprite_2", &SecurityPC::securitySprite2)
      .Field("_SecuritySprite_3", &SecurityPC::securitySprite3)
      .Field("_SecuritySprite_4", &SecurityPC::securitySprite4)
      .Field("_SecuritySprite_5", &SecurityPC::securitySprite5)
      .Field("_SC", &SecurityPC::sc)
      .Op("Action", &SecurityPC::Action);
}

void SecurityPC::Action() { StartRoutine(Slideshow()); }

void SecurityPC::Show(const nw::SpriteRef& sprite) {
  if (sc) sc->UpdateCameraPNG(sprite);
}

nw::Routine SecurityPC::Slideshow() {
  if (pcScreen2) pcScreen2->SetActive(true);
  if (pcScreen1) pcScreen1->SetActive(false);
  // The list holds addresses, so each sprite is read from its field when its turn comes, even if
  // it was changed during the show.
  for (const auto* slide : {&securitySprite1, &securitySprite2, &securitySprite3, &securitySprite4}) {
    Show(*slide);
    co_await nw::Wait(1);
  }
  Show(securitySprite5);
  co_await nw::Wait(2);
  // Comes after waits of 4 x 1 and 2, so 6 in all.
  if (pcScreen3) pcScreen3->SetActive(true);
  if (pcScreen2) pcScreen2->SetActive(false);
  co_await nw::NextFrame();
}
