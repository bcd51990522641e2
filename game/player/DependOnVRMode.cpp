#include "game/player/DependOnVRMode.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(DependOnVRMode)

void DependOnVRMode::Describe(nw::TypeBuilder<DependOnVRMode>& t) {
  t.Field("_VRMode", &DependOnVRMode::_VRMode).Field("_Settings", &DependOnVRMode::_Settings);
}

void DependOnVRMode::Start() {
  nw::GameObject* settings = scene().FindWithTag("Settings");
  _Settings = settings ? settings->GetComponent<Settings>() : nullptr;
  if (!_Settings || _Settings->useVR != _VRMode) gameObject().SetActive(false);
}
