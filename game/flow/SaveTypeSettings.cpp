#include "game/flow/SaveTypeSettings.h"

#include <string>

#include "engine/core/Log.h"

nw::SaveRecord SaveTypeSettings::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_Difficulty", _Difficulty);
  r.Set("_Graphics", _Graphics);
  r.Set("_World", _World);
  r.Set("_MouseSensitivity", _MouseSensitivity);
  r.Set("_InvertMouseY", _InvertMouseY);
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
  s._Difficulty = take("_Difficulty", defaults._Difficulty);
  s._Graphics = take("_Graphics", defaults._Graphics);
  s._World = take("_World", defaults._World);
  const float sensitivity = record.GetFloat("_MouseSensitivity", defaults._MouseSensitivity);
  if (sensitivity >= kMinMouseSensitivity && sensitivity <= kMaxMouseSensitivity) {  // false for NaN too
    s._MouseSensitivity = sensitivity;
  } else {
    nw::Log::Warning("Settings: _MouseSensitivity " + std::to_string(sensitivity) + " is out of range, using " +
                     std::to_string(defaults._MouseSensitivity));
  }
  s._InvertMouseY = record.GetBool("_InvertMouseY", defaults._InvertMouseY);
  return s;
}
