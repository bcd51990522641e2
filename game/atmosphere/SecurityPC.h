#pragma once
// The computer of the security room: used, it runs a short slideshow on the monitors while its
// screen shows it working, then shows it done.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

class SecurityCamera;

class SecurityPC : public nw::Component {
  NW_COMPONENT(SecurityPC)
 public:
  static void Describe(nw::TypeBuilder<SecurityPC>& t);
  void Action();

  nw::Ref<nw::GameObject> pcScreen1, pcScreen2, pcScreen3;  // idle, running, done
  nw::SpriteRef securitySprite1, securitySprite2, securitySprite3, securitySprite4, securitySprite5;
  nw::Ref<SecurityCamera> sc;

 private:
  nw::Routine Slideshow();
  void Show(const nw::SpriteRef& sprite);
};
