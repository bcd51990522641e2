#pragma once
// Keeps a lost player moving: once the player has spent a while in one stage of the story
// without solving what it watches (an object still there, a lock still shut), it runs its call
// list (a thought, a sound from where to go) and, when repeating, waits again. The end screens
// use it to go back to the menu after a while.
#include "engine/core/CallList.h"
#include "engine/core/Reflection.h"

class Interactable;
class Management;

class StoryTimer : public nw::Component {
  NW_COMPONENT(StoryTimer)
 public:
  static void Describe(nw::TypeBuilder<StoryTimer>& t);
  void Start() override;
  void Update() override;

  float delay = 60;
  int atStage = 0;  // 0: in any stage
  bool repeat = false;
  nw::Ref<nw::GameObject> solvedWhenGone;
  nw::Ref<Interactable> solvedWhenUnlocked;
  nw::CallList hint;

  double waited() const { return waited_; }

 private:
  bool Solved() const;
  nw::Ref<Management> management_;
  double waited_ = 0;
  bool watchesObject_ = false, watchesLock_ = false;
};
