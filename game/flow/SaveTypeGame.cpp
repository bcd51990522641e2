/*
 * Converts the game half of a save to and from a keyed record and formats the texts shown for it.
 * ToRecord and FromRecord must use the same keys, or a value silently loads as its fallback.
 */
#include "game/flow/SaveTypeGame.h"

#include <cmath>
#include <cstdio>

nw::SaveRecord SaveTypeGame::ToRecord() const {
  nw::SaveRecord r;
  r.Set("_Date", date);
  r.Set("_Time", time);
  r.Set("_Scene", scene);
  r.Set("_Stage", stage);
  r.Set("_PlaySeconds", playSeconds);
  return r;
}

SaveTypeGame SaveTypeGame::FromRecord(const nw::SaveRecord& record) {
  SaveTypeGame g;
  g.date = record.GetString("_Date", "");
  g.time = record.GetString("_Time", "");
  g.scene = record.GetString("_Scene", "");
  g.stage = record.GetInt("_Stage", 0);
  const float played = record.GetFloat("_PlaySeconds", 0);
  // A missing, negative, infinite or NaN time ends as 0, which PlayTimeText shows as no text.
  g.playSeconds = std::isfinite(played) && played > 0 ? played : 0;
  return g;
}

std::string SaveTypeGame::DateText(const std::tm& t) {
  char buf[32];
  // std::tm counts months from 0 and years from 1900.
  std::snprintf(buf, sizeof buf, "%d.%d.%d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return buf;
}

std::string SaveTypeGame::TimeText(const std::tm& t) {
  // The slot blocks of the menu have always shown the 12-hour clock without a marker.
  const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour12, t.tm_min);
  return buf;
}

std::string SaveTypeGame::PlayTimeText(float seconds) {
  if (!(seconds > 0)) return "";
  // Rounds to seconds, then cuts to whole minutes: 59.6 gives 1 min, 3900 gives 65 and so 1 h 05
  // min.
  const long long minutes = std::llround(seconds) / 60;
  char buf[32];
  if (minutes < 60) std::snprintf(buf, sizeof buf, "%lld min", minutes);
  else std::snprintf(buf, sizeof buf, "%lld h %02lld min", minutes / 60, minutes % 60);
  return buf;
}
