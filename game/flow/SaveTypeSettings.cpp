#include "game/flow/SaveTypeSettings.h"

#include <string>

#include "engine/core/Log.h"

nw::SaveRecord SaveTypeSettings::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_Difficulty", difficulty);
  r.Set("_Graphics", graphics);
  r.Set("_World", world);
  r.Set("_MouseSensitivity", mouseSensitivity);
  r.Set("_InvertMouseY", invertMouseY);
  r.Set("showTouchControls", showTouchControls);
  return r;
}

SaveTypeSettings SaveTypeSettings::FromRecord(const nw::SaveRecord& record) {
  SaveTypeSettings s;
  const SaveTypeSettings defaults;
  auto take = [&record](const char* name, int fallback) {
    const int v = record.GetInt(name, fallback);
    if (v < 0 || v > 4) {
      nw::Log::Warning(std::string("Settings: ") + name + " " + std::to_string(v) +
                       " is out of range, using " + std::to_string(fallback));
      return fallback;
    }
    return v;
  };
  s.difficulty = take("_Difficulty", defaults.difficulty);
  s.graphics = take("_Graphics", defaults.graphics);
  s.world = take("_World", defaults.world);
  const float sensitivity = record.GetFloat("_MouseSensitivity", defaults.mouseSensitivity);
  if (sensitivity >= kMinMouseSensitivity && sensitivity <= kMaxMouseSensitivity) {  // false for NaN too
    s.mouseSensitivity = sensitivity;
  } else {
    nw::Log::Warning("Settings: _MouseSensitivity " + nw::ShortNumber(sensitivity) + " is out of range, using " +
                     nw::ShortNumber(defaults.mouseSensitivity));
  }
  s.invertMouseY = record.GetBool("_InvertMouseY", defaults.invertMouseY);
  s.showTouchControls = record.GetBool("showTouchControls", defaults.showTouchControls);
  return s;
}
