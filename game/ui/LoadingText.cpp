/*
 * Rewrites a text on a timer as the stored original plus a run of dots. Action, called on each
 * enable, stores the original once and starts the Dots routine; disabling stops it and puts the
 * original back.
 */
#include "game/ui/LoadingText.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

NW_REGISTER_COMPONENT(LoadingText)

void LoadingText::Describe(nw::TypeBuilder<LoadingText>& t) {
  t.Summary(
      "Dots that count up behind a loading text, one every `_interval` seconds, up to `amount`, then start again "
      "at one.");
  t.Field("_interval", &LoadingText::_interval)
      .Field("_OriginalText", &LoadingText::originalText_)
      .Field("_Amount", &LoadingText::amount)
      .Op("Action", &LoadingText::Action);
}

void LoadingText::OnEnable() { Action(); }

void LoadingText::OnDisable() {
  // The routine stops before the text is restored, so it cannot add dots again afterwards.
  StopAllRoutines();
  if (nw::Text* text = text_.get(); text && captured_) text->SetText(originalText_);
}

void LoadingText::Action() {
  // Action can also be called while the dots run; stopping first keeps a single routine counting.
  StopAllRoutines();
  text_ = GetComponent<nw::Text>();
  if (!text_) return;
  if (!captured_) {
    originalText_ = text_->text;
    captured_ = true;
  }
  StartRoutine(Dots());
}

nw::Routine LoadingText::Dots() {
  int count = 0;
  while (text_) {
    ++count;
    co_await nw::Wait(_interval);
    if (nw::Text* text = text_.get()) text->SetText(originalText_ + std::string(static_cast<size_t>(count), '.'));
    // With amount 4 the text shows 1, 2, 3, 4 and then 1 dot again, as the count is raised before
    // each write.
    if (count >= amount) count = 0;
    co_await nw::NextFrame();
  }
}
