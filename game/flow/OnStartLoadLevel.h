#pragma once
// A hop scene: as soon as it starts, it loads the scene it names.
#include <string>

#include "engine/core/Component.h"

class OnStartLoadLevel : public nw::Component {
  NW_COMPONENT(OnStartLoadLevel)
 public:
  static void Describe(nw::TypeBuilder<OnStartLoadLevel>& t);
  void Start() override;

  std::string levelName;
};
