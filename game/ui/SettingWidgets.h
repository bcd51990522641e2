#pragma once
// Widgets that show and change one field of the settings object, named in the scene: a slider
// (with the value written beside it), an on/off button, and a key the player rebinds by pressing
// it. Every change is put into effect at once; the page that holds them saves the record when it
// is left.
#include <string>

#include "engine/core/Component.h"

class Settings;

// A setting's value, by its field name; nothing when there is no settings object (developer play).
class SettingWidget : public nw::Component {
 public:
  std::string setting;  // the field of Settings, e.g. "fieldOfView"

 protected:
  Settings* target() const;
  void Changed() const;  // applies the settings now
};

class SettingSlider : public SettingWidget {
  NW_COMPONENT(SettingSlider)
 public:
  static void Describe(nw::TypeBuilder<SettingSlider>& t);
  void Start() override;
  void OnEnable() override;
  int decimals = 2;  // of the value shown beside the slider

 private:
  void Show(float v);
};

class SettingToggle : public SettingWidget {
  NW_COMPONENT(SettingToggle)
 public:
  static void Describe(nw::TypeBuilder<SettingToggle>& t);
  void Start() override;
  void OnEnable() override;
  void Toggle();

 private:
  void Show();
};

class KeyBindingButton : public SettingWidget {
  NW_COMPONENT(KeyBindingButton)
 public:
  static void Describe(nw::TypeBuilder<KeyBindingButton>& t);
  void Start() override;
  void OnEnable() override;
  void Update() override;
  // The next key pressed becomes the binding; Escape keeps the old one.
  void Listen();
  bool listening() const { return listening_; }
  // Listening, or it took its key this frame: the menu leaves the keys alone.
  bool busy() const;

 private:
  void Show();
  bool listening_ = false;
  int64_t listenFrame_ = -1;
  int64_t doneFrame_ = -1;
};
