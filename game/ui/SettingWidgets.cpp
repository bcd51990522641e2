/*
 * Ties widgets to fields of the settings object by name, through the engine's reflection. A change
 * from the player is written to the field first and then applied, so the applied settings already
 * hold it. Showing a widget again reads the field afresh, which picks up changes made elsewhere.
 * Without a settings object nothing is stored, and the widgets fall back to a plain display.
 */
#include "game/ui/SettingWidgets.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(SettingSlider)
NW_REGISTER_COMPONENT(SettingToggle)
NW_REGISTER_COMPONENT(KeyBindingButton)

namespace {
// The text that shows the value: "Value" on the widget, or beside it (a bare slider has no children).
nw::Text* ValueText(nw::GameObject& g) {
  nw::Transform* t = g.transform().Find("Value");
  if (!t && g.parent()) t = g.parent()->transform().Find("Value");
  return t ? t->gameObject().GetComponent<nw::Text>() : nullptr;
}
}  // namespace

Settings* SettingWidget::target() const { return Settings::instance(); }

void SettingWidget::Changed() const {
  if (Settings* s = target()) s->ApplyPreferences();
}

void SettingSlider::Describe(nw::TypeBuilder<SettingSlider>& t) {
  t.Summary(
      "A slider that shows and changes one field of the settings object, named in the scene, with the value "
      "written beside it.");
  t.Field("setting", &SettingSlider::setting).Field("decimals", &SettingSlider::decimals);
}

// The listener writes the field before Changed applies the settings. OnEnable is then called by
// hand to load the stored value into the slider and its text.
void SettingSlider::Start() {
  auto* slider = GetComponent<nw::Slider>();
  if (!slider) return;
  slider->AddValueListener([this](float v) {
    if (Settings* s = target()) nw::SetField(*s, setting, v);
    Show(v);
    Changed();
  });
  OnEnable();
}

void SettingSlider::OnEnable() {
  auto* slider = GetComponent<nw::Slider>();
  Settings* s = target();
  if (!slider || !s) return;
  // Setting the value without notifying keeps a mere refresh from running the listener, which
  // would write the field and apply the settings. If the field is missing or not a number, the
  // slider keeps its own value.
  if (const auto v = nw::GetField(*s, setting); v && v->is_number()) slider->SetValueWithoutNotify(v->get<float>());
  Show(slider->value());
}

// With decimals at 2, a value of 0.5 shows as "0.50".
void SettingSlider::Show(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  if (nw::Text* text = ValueText(gameObject())) text->SetText(buf);
}

void SettingToggle::Describe(nw::TypeBuilder<SettingToggle>& t) {
  t.Summary("An on/off button that shows and changes one bool field of the settings object, named in the scene.");
  t.Field("setting", &SettingToggle::setting).Op("Toggle", &SettingToggle::Toggle);
}

void SettingToggle::Start() {
  if (auto* b = GetComponent<nw::Button>()) b->AddClickListener([this] { Toggle(); });
  Show();
}

void SettingToggle::OnEnable() { Show(); }

void SettingToggle::Toggle() {
  Settings* s = target();
  if (!s) return;
  const auto v = nw::GetField(*s, setting);
  // A missing or non-bool field reads as off, so the toggle tries to write true.
  nw::SetField(*s, setting, !(v && v->is_boolean() && v->get<bool>()));
  Show();
  Changed();
}

void SettingToggle::Show() {
  Settings* s = target();
  const auto v = s ? nw::GetField(*s, setting) : std::nullopt;
  if (nw::Text* text = ValueText(gameObject())) text->SetText(v && v->is_boolean() && v->get<bool>() ? "on" : "off");
}

void KeyBindingButton::Describe(nw::TypeBuilder<KeyBindingButton>& t) {
  t.Summary("A key of keyboard play the player rebinds by choosing it and pressing the new key.");
  t.Field("setting", &KeyBindingButton::setting).Op("Listen", &KeyBindingButton::Listen);
}

void KeyBindingButton::Start() {
  if (auto* b = GetComponent<nw::Button>()) b->AddClickListener([this] { Listen(); });
  Show();
}

void KeyBindingButton::OnEnable() {
  // Drops a rebinding left pending when the widget was hidden, so it does not take a key on its
  // return.
  listening_ = false;
  Show();
}

// The frame that ended the listening still counts as busy. The menu therefore ignores that key
// press whether it updates before or after this button.
bool KeyBindingButton::busy() const { return listening_ || engine().time().frameCount == doneFrame_; }

void KeyBindingButton::Listen() {
  listening_ = true;
  // The press that asked (Enter, a click) is not the answer.
  listenFrame_ = engine().time().frameCount;
  if (nw::Text* text = ValueText(gameObject())) text->SetText("press a key");
}

void KeyBindingButton::Update() {
  // The key that started the listening still reads as down in its own frame and would be taken as
  // the new binding.
  if (!listening_ || engine().time().frameCount == listenFrame_) return;
  const nw::Input* in = nw::Input::Of(engine());
  if (!in) return;
  // Checked before the scan, so Escape cancels and cannot itself become a binding.
  if (in->GetKeyDown(nw::KeyCode::Escape)) {
    listening_ = false;
    doneFrame_ = engine().time().frameCount;
    Show();
    return;
  }
  // Keyboard keys only: the mouse works the menu, the pad has its own teaching.
  for (int code = 1; code < static_cast<int>(nw::KeyCode::Mouse0); ++code) {
    // Codes without a name are passed over, as the button could not show them. If several keys go
    // down in one frame, the lowest code wins.
    if (!in->GetKeyDown(code) || nw::KeyCodeName(static_cast<nw::KeyCode>(code)).empty()) continue;
    if (Settings* s = target()) nw::SetField(*s, setting, code);
    listening_ = false;
    doneFrame_ = engine().time().frameCount;
    Show();
    Changed();
    return;
  }
}

void KeyBindingButton::Show() {
  Settings* s = target();
  const auto v = s ? nw::GetField(*s, setting) : std::nullopt;
  // A field that is missing, not an integer or without a key name shows as "-".
  const std::string name = v && v->is_number_integer() ? nw::KeyCodeName(static_cast<nw::KeyCode>(v->get<int>())) : "";
  if (nw::Text* text = ValueText(gameObject())) text->SetText(name.empty() ? "-" : name);
}
