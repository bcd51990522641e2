#pragma once
// Hides its object at start unless headset play is on (`vrMode` true) or off (false), as the
// settings say; without a settings object it is always hidden.
#include "engine/core/Component.h"

class Settings;

class DependOnVRMode : public nw::Component {
  NW_COMPONENT(DependOnVRMode)
 public:
  static void Describe(nw::TypeBuilder<DependOnVRMode>& t);

  void Start() override;

  bool vrMode = false;
  nw::Ref<Settings> settings;
};
