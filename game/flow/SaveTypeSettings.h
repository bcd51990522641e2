#pragma once
// The settings record kept under the key "Settings": what survives between runs of the game.
#include <optional>

#include "engine/persist/SaveRecord.h"

// The PC settings added later still: each falls back to its default when a record lacks it or
// holds a value out of its range (one log line).
struct SettingsPreferences {
  float fieldOfView = 60, masterVolume = 1, musicVolume = 1, effectsVolume = 1;
  bool subtitles = true;
  float subtitleSize = 1, viewBob = 1, brightness = 1;
  int keyForward = 119, keyBack = 115, keyLeft = 97, keyRight = 100, keyRun = 304, keyUse = 101;

  void Write(nw::SaveRecord& r) const;
  static SettingsPreferences Read(const nw::SaveRecord& r);
  template <class S>
  void CopyTo(S& s) const {
    s.fieldOfView = fieldOfView, s.masterVolume = masterVolume, s.musicVolume = musicVolume;
    s.effectsVolume = effectsVolume, s.subtitles = subtitles, s.subtitleSize = subtitleSize;
    s.viewBob = viewBob, s.brightness = brightness, s.keyForward = keyForward, s.keyBack = keyBack;
    s.keyLeft = keyLeft, s.keyRight = keyRight, s.keyRun = keyRun, s.keyUse = keyUse;
  }
  template <class S>
  void CopyFrom(const S& s) {
    fieldOfView = s.fieldOfView, masterVolume = s.masterVolume, musicVolume = s.musicVolume;
    effectsVolume = s.effectsVolume, subtitles = s.subtitles, subtitleSize = s.subtitleSize;
    viewBob = s.viewBob, brightness = s.brightness, keyForward = s.keyForward, keyBack = s.keyBack;
    keyLeft = s.keyLeft, keyRight = s.keyRight, keyRun = s.keyRun, keyUse = s.keyUse;
  }
};

struct SaveTypeSettings {
  int difficulty = 2;
  int graphics = 1;
  int world = 1;
  // Added after the first records were written: a record without them loads these defaults.
  float mouseSensitivity = 1;
  bool invertMouseY = false;
  SettingsPreferences prefs;
  bool showTouchControls = false;  // on a desktop, the touch widgets show without a touch

  // The range a sensitivity may take; anything else (a damaged file) falls back to the default.
  static constexpr float kMinMouseSensitivity = 0.05f;
  static constexpr float kMaxMouseSensitivity = 10.0f;

  nw::SaveRecord ToRecord() const;
  // Values outside 0..4 fall back to their defaults, each with one log line: a damaged or
  // edited file must not feed the quality level or the ghost an impossible number.
  static SaveTypeSettings FromRecord(const nw::SaveRecord& record);
};
