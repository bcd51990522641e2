#pragma once
// A screen in the world: when the player comes near, with its chance it flashes one of the scare
// pictures for a moment, some seconds later (0 to 9), then shows its own picture again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class JS_Monitor : public nw::Component {
  NW_COMPONENT(JS_Monitor)
 public:
  static void Describe(nw::TypeBuilder<JS_Monitor>& t);
  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  // Flashes now (after the wait); a flash under way starts over from the screen's own picture.
  void Scare();
  const std::vector<nw::TextureRef>& pictures() const { return pictures_; }
  bool inRange() const { return inRange_; }

  // The screen's material; without one the object's own renderer's material.
  nw::MaterialRef screenMaterial;
  float possibility = 0.2f;
  std::string pictureFolder = "Hand";  // under the content's textures

 private:
  nw::Routine Flash();

  bool inRange_ = false;
  nw::RoutineHandle flash_;
  std::vector<nw::TextureRef> pictures_;
  nw::TextureRef ownPicture_;
};
