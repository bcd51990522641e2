/*
 * Runs two layers of routines on one text: Fade moves the alpha, while ShowFor and RemoveAfter
 * time the fades and then destroy the bubble. fade_ and show_ hold the running ones, so that a new
 * fade or a removal can stop what it replaces. Awake has to run before the show, since it reads
 * the alpha to fade up to.
 */
#include "game/events/DialogueText.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/TextMesh.h"

NW_REGISTER_COMPONENT(DialogueText)

void DialogueText::Describe(nw::TypeBuilder<DialogueText>& t) {
  t.Summary(
      "A thought bubble's words (on the bubble's text, a child of the bubble): they fade in, stay a while, fade "
      "out, and the bubble goes away.");
  t.Field("maxAlpha", &DialogueText::maxAlpha_)
      .Field("minAlpha", &DialogueText::minAlpha_)
      .Field("FadeInTime", &DialogueText::fadeInTime)
      .Field("FadeOutTime", &DialogueText::fadeOutTime)
      .Op("SetText", &DialogueText::SetText)
      .Op("ShowTxtDuration", &DialogueText::ShowTxtDuration)
      .Op("RemoveText", &DialogueText::RemoveText);
}

void DialogueText::Awake() {
  text_ = GetComponent<nw::TextMesh>();
  // The template's own alpha is the alpha it is shown at.
  if (text_) maxAlpha_ = text_->color.a;
}

float DialogueText::alpha() const { return text_ ? text_->color.a : 0.0f; }

void DialogueText::SetText(std::string newTxt) {
  if (text_) text_->SetText(std::move(newTxt));
}

// Stops the running fade first, so that two never write the alpha at once; on an inactive object
// no new one starts.
void DialogueText::FadeTo(float alpha, float seconds) {
  StopRoutine(fade_);
  if (gameObject().activeInHierarchy()) fade_ = StartRoutine(Fade(alpha, seconds));
}

nw::Routine DialogueText::Fade(float alpha, float seconds) {
  if (!text_) co_return;
  const nw::Color from = text_->color;
  nw::Color to = from;
  to.a = alpha;
  for (float t = 0; t < 1; t += static_cast<float>(engine().time().deltaTime) / seconds) {
    text_->color = nw::math::Lerp(from, to, t);
    co_await nw::NextFrame();
  }
  // The loop stops short of t = 1, so the exact end value is written here.
  text_->color.a = alpha;
  co_await nw::NextFrame();
}

void DialogueText::ShowTxtDuration(float duration) {
  StopRoutine(fade_);
  if (text_) text_->color.a = 0;
  // A bubble runs its show once; a second call only resets the alpha.
  if (showStarted_ || !gameObject().activeInHierarchy()) return;
  showStarted_ = true;
  show_ = StartRoutine(ShowFor(duration));
}

// The waits match the fades started beside them: with fades of 1 s and a duration of 3 the bubble
// is destroyed after about 5 s.
nw::Routine DialogueText::ShowFor(float duration) {
  FadeTo(maxAlpha_, fadeInTime);
  co_await nw::Wait(fadeInTime);
  co_await nw::Wait(duration);
  FadeTo(minAlpha_, fadeOutTime);
  co_await nw::Wait(fadeOutTime);
  DestroyBubble();
}

void DialogueText::RemoveText() {
  // The show must stop first, or its own fade-out would later cut into this one.
  StopRoutine(show_);
  if (!gameObject().activeInHierarchy()) return DestroyBubble();
  FadeTo(minAlpha_, fadeOutTime / 6);
  StartRoutine(RemoveAfter(fadeOutTime / 6));
}

nw::Routine DialogueText::RemoveAfter(float seconds) {
  co_await nw::Wait(seconds);
  DestroyBubble();
}

void DialogueText::DestroyBubble() {
  nw::GameObject* bubble = gameObject().parent();
  scene().Destroy(bubble ? bubble : &gameObject());
}
