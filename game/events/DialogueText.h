#pragma once
// A thought bubble's words (on the bubble's text, a child of the bubble): they fade in, stay a
// while, fade out, and the bubble goes away.
#include <string>

#include "engine/core/Reflection.h"

namespace nw {
class TextMesh;
}

class DialogueText : public nw::Component {
  NW_COMPONENT(DialogueText)
 public:
  static void Describe(nw::TypeBuilder<DialogueText>& t);
  void Awake() override;

  void SetText(std::string newTxt);
  void ShowTxtDuration(float duration);
  // Gone within a sixth of the fade-out time (a newer bubble of the same object replaces it).
  void RemoveText();
  float alpha() const;
  float shownAlpha() const { return maxAlpha_; }

  float fadeInTime = 1;
  float fadeOutTime = 1;

 private:
  void FadeTo(float alpha, float seconds);
  nw::Routine Fade(float alpha, float seconds);
  nw::Routine ShowFor(float duration);
  nw::Routine RemoveAfter(float seconds);
  void DestroyBubble();

  nw::Ref<nw::TextMesh> text_;
  float maxAlpha_ = 1;
  float minAlpha_ = 0;
  nw::RoutineHandle fade_;
  nw::RoutineHandle show_;
  bool showStarted_ = false;
};
