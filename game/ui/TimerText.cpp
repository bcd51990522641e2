/*
 * Looks up the settings object by tag and the text component on its own object once at start, then
 * writes the play time; if either is missing, the text stays as it was.
 */
#include "game/ui/TimerText.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(TimerText)

void TimerText::Describe(nw::TypeBuilder<TimerText>& t) {
  t.Summary("Writes the play time on the end-of-game panel: \"time mm:ss\".");
  t.Op("SetText", &TimerText::SetText);
}

void TimerText::Start() {
  if (nw::GameObject* s = scene().FindWithTag("Settings")) settings_ = s->GetComponent<Settings>();
  text_ = GetComponent<nw::Text>();
  SetText();
}

namespace {
// The fraction is cut off, not rounded: 7.9 gives "07" and 59.99 gives "59". From 100 up, all
// digits stay.
std::string TwoDigits(float v) {
  const int n = static_cast<int>(v);
  return (n < 10 ? "0" : "") + std::to_string(n);
}
}  // namespace

void TimerText::SetText() {
  nw::Text* text = text_.get();
  Settings* settings = settings_.get();
  if (!text || !settings) return;
  text->SetText("time " + TwoDigits(settings->GetPlayTimeMinutes()) + ":" + TwoDigits(settings->GetPlayTimeSeconds()));
}
