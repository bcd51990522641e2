/*
 * Puts the player's thought about an object into a fresh bubble near the reticle. Start finds the
 * template and the reticle, OnUse and OnRefusedUse call Action with the matching flag, and Action
 * clones the template, fills it in and shows it for the set duration. The last bubble is
 * remembered so that the next thought can replace it.
 */
#include "game/events/objThought.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/events/DialogueText.h"
#include "game/interaction/Reticle.h"

NW_REGISTER_COMPONENT(objThought)

namespace {
constexpr float kLowest = 0.085f, kHighest = 0.25f;  // above the reticle, metres
}

void objThought::Describe(nw::TypeBuilder<objThought>& t) {
  t.Summary(
      "The player's remark about an object, in a bubble beside the reticle: one for a refused use (locked), one "
      "for a use.");
  t.Field("LockedText", &objThought::lockedText)
      .Means("the player's thought on a refused use")
      .Field("InteractText", &objThought::interactText)
      .Means("the player's thought on a use")
      .Field("_DialogueObject", &objThought::dialogueObject_)
      .Field("duration", &objThought::duration)
      .Means("seconds the thought shows").Range(0, 1000)
      .Field("_LastDT", &objThought::lastDT_)
      .Op("Action", &objThought::Action);
}

void objThought::Start() {
  dialogueObject_ = scene().FindWithTag("Dialogue");
  if (nw::GameObject* p = scene().FindWithTag("Playr")) reticle_ = p->GetComponentInChildren<Reticle>(true);
  // Without a place to show it (no template, no reticle), no bubble is ever made.
  if (!dialogueObject_ || !reticle_) nw::Log::Info("DialogueObject missing!");
}

void objThought::Action(bool locked) {
  const std::string& words = locked ? lockedText : interactText;
  // An empty text means no remark for that case, and a bubble already showing is left alone.
  if (words.empty() || !dialogueObject_ || !reticle_) return;
  // The reference is empty if the earlier bubble has already gone, so only a living one is
  // removed.
  if (lastDT_) lastDT_->RemoveText();
  const nw::Transform& at = reticle_->transform();
  // The random height keeps successive bubbles from appearing at exactly the same spot.
  const float lift = engine().random().Range(kLowest, kHighest);
  nw::GameObject* bubble =
      scene().Instantiate(*dialogueObject_, at.position() + nw::Vec3{0, lift, 0}, at.rotation());
  bubble->SetTag("Untagged");  // the template stays the one "Dialogue" object
  // Covers a copy that comes out switched off.
  if (!bubble->activeSelf()) bubble->SetActive(true);
  lastDT_ = bubble->GetComponentInChildren<DialogueText>(true);
  if (!lastDT_) return;
  lastDT_->SetText(words);
  lastDT_->ShowTxtDuration(duration);
}
