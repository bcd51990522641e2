#pragma once
// The player's remark about an object, in a bubble beside the reticle: one for a refused use
// (locked), one for a use. The bubble is a copy of the level's template tagged "Dialogue".
#include <string>

#include "engine/core/Reflection.h"
#include "game/interaction/InteractionBehaviour.h"

class DialogueText;
class Reticle;

class objThought : public nw::Component, public InteractionBehaviour {
  NW_COMPONENT(objThought)
 public:
  BehaviourKind behaviourKind() const override { return BehaviourKind::Thought; }
  void OnUse(const UseContext&) override { Action(false); }
  void OnRefusedUse() override { Action(true); }
  static void Describe(nw::TypeBuilder<objThought>& t);
  void Start() override;

  // Called by the Interactable beside it: true for a refused use, false after a use.
  void Action(bool locked);
  DialogueText* lastBubble() const { return lastDT_.get(); }

  std::string lockedText;
  std::string interactText;
  float duration = 1;

 private:
  nw::Ref<nw::GameObject> dialogueObject_;
  nw::Ref<Reticle> reticle_;
  nw::Ref<DialogueText> lastDT_;
};
