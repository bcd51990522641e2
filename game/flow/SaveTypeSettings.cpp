/*
 * Turns the settings into one flat keyed record and back. SaveTypeSettings handles its own entries
 * and passes the same record on to SettingsPreferences, so the keys of both must differ from each
 * other. On reading, each number is checked by itself, and a bad one costs only that setting, not
 * the whole record.
 */
#include "game/flow/SaveTypeSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"

nw::SaveRecord SaveTypeSettings::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_Difficulty", difficulty);
  r.Set("_Graphics", graphics);
  r.Set("_World", world);
  r.Set("_MouseSensitivity", mouseSensitivity);
  r.Set("_InvertMouseY", invertMouseY);
  prefs.Write(r);
  r.Set("showTouchControls", showTouchControls);
  return r;
}

SaveTypeSettings SaveTypeSettings::FromRecord(const nw::SaveRecord& record) {
  SaveTypeSettings s;
  const SaveTypeSettings defaults;
  // A missing entry comes back as the fallback, which is itself within 0..4, and so loads without
  // a warning. A stored _Graphics of 7 is logged and becomes 1.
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
    // The new struct already holds the default, so the other branch only has to log.
    s.mouseSensitivity = sensitivity;
  } else {
    nw::Log::Warning("Settings: _MouseSensitivity " + nw::ShortNumber(sensitivity) + " is out of range, using " +
                     nw::ShortNumber(defaults.mouseSensitivity));
  }
  s.invertMouseY = record.GetBool("_InvertMouseY", defaults.invertMouseY);
  s.prefs = SettingsPreferences::Read(record);
  s.showTouchControls = record.GetBool("showTouchControls", defaults.showTouchControls);
  return s;
}

// Adds its entries to the caller's record. A new preference needs a line here, one in Read and one
// each in CopyTo and CopyFrom, or it gets lost between Settings and the store.
void SettingsPreferences::Write(nw::SaveRecord& r) const {
  r.Set("_FieldOfView", fieldOfView);
  r.Set("_MasterVolume", masterVolume);
  r.Set("_MusicVolume", musicVolume);
  r.Set("_EffectsVolume", effectsVolume);
  r.Set("_Subtitles", subtitles);
  r.Set("_SubtitleSize", subtitleSize);
  r.Set("_ViewBob", viewBob);
  r.Set("_Brightness", brightness);
  r.Set("_KeyForward", keyForward);
  r.Set("_KeyBack", keyBack);
  r.Set("_KeyLeft", keyLeft);
  r.Set("_KeyRight", keyRight);
  r.Set("_KeyRun", keyRun);
  r.Set("_KeyUse", keyUse);
}

SettingsPreferences SettingsPreferences::Read(const nw::SaveRecord& r) {
  SettingsPreferences p;
  // The bounds are inclusive and each default lies within its own, so a missing entry passes
  // quietly, while a _FieldOfView of 200 is logged and becomes 60.
  auto number = [&r](const char* name, float fallback, float lo, float hi) {
    const float v = r.GetFloat(name, fallback);
    if (v >= lo && v <= hi) return v;  // false for NaN too
    nw::Log::Warning(std::string("Settings: ") + name + " " + nw::ShortNumber(v) + " is out of range, using " +
                     nw::ShortNumber(fallback));
    return fallback;
  };
  auto key = [&r](const char* name, int fallback) {
    const int v = r.GetInt(name, fallback);
    // A code counts as a key only if the engine has a name for it.
    if (!nw::KeyCodeName(static_cast<nw::KeyCode>(v)).empty()) return v;
    nw::Log::Warning(std::string("Settings: ") + name + " " + std::to_string(v) + " is no key, using " +
                     nw::KeyCodeName(static_cast<nw::KeyCode>(fallback)));
    return fallback;
  };
  // Until its own line runs, each field of p still holds the struct's default, which is why it can
  // serve as its own fallback.
  p.fieldOfView = number("_FieldOfView", p.fieldOfView, 40, 110);
  p.masterVolume = number("_MasterVolume", p.masterVolume, 0, 1);
  p.musicVolume = number("_MusicVolume", p.musicVolume, 0, 1);
  p.effectsVolume = number("_EffectsVolume", p.effectsVolume, 0, 1);
  p.subtitles = r.GetBool("_Subtitles", p.subtitles);
  p.subtitleSize = number("_SubtitleSize", p.subtitleSize, 0.5f, 2);
  p.viewBob = number("_ViewBob", p.viewBob, 0, 1);
  p.brightness = number("_Brightness", p.brightness, 0.5f, 2);
  p.keyForward = key("_KeyForward", p.keyForward);
  p.keyBack = key("_KeyBack", p.keyBack);
  p.keyLeft = key("_KeyLeft", p.keyLeft);
  p.keyRight = key("_KeyRight", p.keyRight);
  p.keyRun = key("_KeyRun", p.keyRun);
  p.keyUse = key("_KeyUse", p.keyUse);
  return p;
}
