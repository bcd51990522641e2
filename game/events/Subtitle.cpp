/*
 * Shows one subtitle at a time by driving the alpha of the text and its box together. NewSubtitle
 * stops what is running, applies the settings and starts NextSubtitle, which times a fade in, a
 * hold and a fade out, each fade being a routine of its own.
 */
#include "game/events/Subtitle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"

NW_REGISTER_COMPONENT(Subtitle)

namespace {
constexpr float kShownAlpha = 0.85f;  // never quite opaque
constexpr double kFadeTime = 0.6, kHoldTime = 3;
}  // namespace

void Subtitle::Describe(nw::TypeBuilder<Subtitle>& t) {
  t.Summary(
      "The subtitle line at the bottom of the screen: it fades in, stays 3 s and fades out; a new line cuts the "
      "running one at once.");
  t.Field("box", &Subtitle::box).Field("boxAlpha", &Subtitle::boxAlpha)
      .Means("how dark the box behind the line is, 0..1").Range(0, 1)
      .Op("NewSubtitle", &Subtitle::NewSubtitle)
      .Means("shows the line for 3 s");
}

void Subtitle::Start() {
  tex_ = GetComponent<nw::Text>();
  // The original size is kept so that each line scales from it and factors do not pile up.
  if (tex_) baseFontSize_ = tex_->fontSize;
  SetAlpha(0);
}

float Subtitle::alpha() const { return tex_ ? tex_->color.a : 0.0f; }

void Subtitle::SetAlpha(float alpha) {
  if (tex_) tex_->SetColor({1, 1, 1, alpha});
  // Scaled so the box peaks with the words: text alpha 0.85 gives the full 0.55 by default, 0.425
  // gives 0.275.
  if (box) box->SetAlpha(alpha / kShownAlpha * boxAlpha);
}

void Subtitle::NewSubtitle(std::string newtext) {
  // Stops the sequence and its fade alike; a leftover fade would fight the new line over the
  // alpha.
  StopAllRoutines();
  if (const Settings* settings = Settings::settingsInstance.get()) {
    if (!settings->subtitles) {
      SetAlpha(0);
      return;
    }
    if (tex_) tex_->fontSize = std::max(1, static_cast<int>(std::lround(baseFontSize_ * settings->subtitleSize)));
  }
  if (gameObject().activeInHierarchy()) StartRoutine(NextSubtitle(std::move(newtext)));
}

nw::Routine Subtitle::NextSubtitle(std::string newtext) {
  if (tex_) tex_->SetText(std::move(newtext));
  SetAlpha(0);
  StartRoutine(Fade(kShownAlpha, kFadeTime));
  co_await nw::Wait(kFadeTime);
  co_await nw::Wait(kHoldTime);
  StartRoutine(Fade(0, kFadeTime));
  co_await nw::Wait(kFadeTime);
  // Fade leaves its loop without applying the target itself, so the last trace is cleared here.
  SetAlpha(0);
}

nw::Routine Subtitle::Fade(float alpha, float seconds) {
  const float from = this->alpha();
  for (float t = 0; t < 1; t += static_cast<float>(engine().time().deltaTime) / seconds) {
    SetAlpha(nw::math::Lerp(from, alpha, t));
    co_await nw::NextFrame();
  }
}
