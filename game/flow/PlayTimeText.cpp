/*
 * Fills the text component on its own object once, at Start, from the prefix and the playTime that
 * Settings::StopTimer left behind.
 */
#include "game/flow/PlayTimeText.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Text.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(PlayTimeText)

void PlayTimeText::Describe(nw::TypeBuilder<PlayTimeText>& t) {
  t.Summary(
      "Writes the play time of the run (from the wake-up to the escape, or to the last catch) into the text on the "
      "same object when the screen starts: the text before it, then minutes and seconds.");
  t.Field("prefix", &PlayTimeText::prefix);
}

std::string PlayTimeText::Format(float seconds) {
  // Rounds to whole seconds before splitting, so the seconds part cannot read 60: 119.6 becomes
  // 120 and shows as 2:00. fmax turns a negative time or NaN into 0.
  const long total = std::lround(std::fmax(0.0f, seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", total / 60, total % 60);
  return buf;
}

void PlayTimeText::Start() {
  auto* text = GetComponent<nw::Text>();
  if (!text) return;
  // A screen reached without the menu (developer mode) has no run to time.
  const Settings* s = Settings::instance();
  text->SetText(prefix + (s ? Format(s->playTime) : "--:--"));
}
