/*
 * Compares the wanted mode with the settings once, in Start, and switches its object off on a
 * mismatch.
 */
#include "game/player/DependOnVRMode.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(DependOnVRMode)

void DependOnVRMode::Describe(nw::TypeBuilder<DependOnVRMode>& t) {
  t.Summary(
      "Hides its object at start unless headset play is on (`vrMode` true) or off (false), as the settings say; "
      "without a settings object it is always hidden.");
  t.Field("_VRMode", &DependOnVRMode::vrMode).Field("_Settings", &DependOnVRMode::settings);
}

void DependOnVRMode::Start() {
  nw::GameObject* settingsObject = scene().FindWithTag("Settings");
  settings = settingsObject ? settingsObject->GetComponent<Settings>() : nullptr;
  // This only ever hides: with `vrMode` false and headset play on, the object goes, and a later
  // settings change does not bring it back.
  if (!settings || settings->useVR != vrMode) gameObject().SetActive(false);
}
