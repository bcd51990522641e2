#pragma once
// Fades a named image linearly to a target alpha, landing exactly on it (the main menu's fade
// panel). Fades are not tracked: a second request runs beside the first, and both write the
// colour until each ends.
#include "engine/core/Component.h"

namespace nw {
class Image;
}

class FadeToImage : public nw::Component {
  NW_COMPONENT(FadeToImage)
 public:
  static void Describe(nw::TypeBuilder<FadeToImage>& t);
  void Start() override;

  void setMaxAlpha();
  void setMinAlpha();
  nw::Routine FadeToAlpha(float aValue, float aTime);
  nw::Routine SetAlpha(float aValue);
  nw::Routine AutoLoop();

  nw::Ref<nw::Image> targetImage;
  float maxAlpha = 1;
  float minAlpha = 0;
  float time = 1;
  bool _autoLoop = false;

 private:
  nw::Color origCol_{1.0f};
};
