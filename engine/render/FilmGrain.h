#pragma once
// Film-grain noise over a camera's picture; the ghost's presence fades its strength in and out.
// Drawn only while the component is enabled and the strength is above 0.
#include "engine/core/Component.h"

namespace nw {

class FilmGrain : public Component {
  NW_COMPONENT(FilmGrain)
 public:
  static void Describe(TypeBuilder<FilmGrain>& t);
  int strength = 0;  // 0..100
  void SetStrength(int s);
  bool visible() const { return isActiveAndEnabled() && strength > 0; }
};

}  // namespace nw
