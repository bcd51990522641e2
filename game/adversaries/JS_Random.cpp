/*
 * Runs a scare from a trigger crossing through to its timed penalty. Start looks up the player,
 * the ghost trigger and the audio source, and the trigger events keep inRange_ up to date through
 * the approach helpers. When Enters returns true, Scare shows the figure, plays sound and clip,
 * calls the ghost and starts Damage. Each partner is tested before use, so a missing one drops
 * only its own part of the scare.
 */
#include "game/adversaries/JS_Random.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/adversaries/Approach.h"
#include "game/adversaries/TriggerGhost.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(JS_Random)

void JS_Random::Describe(nw::TypeBuilder<JS_Random>& t) {
  t.Summary(
      "A hidden scare figure: when the player comes near, with its chance it appears with a clip and a sound, "
      "hurts the player, takes the controls for 2 s and calls the ghost.");
  t.Field("_possibility", &JS_Random::possibility)
      .Field("_InRange", &JS_Random::inRange_)
      .Field("_MR", &JS_Random::figure)
      .Field("_Figure", &JS_Random::figureBody)
      .Field("_Anim", &JS_Random::anim)
      .Field("_AudioClip", &JS_Random::audioClip)
      .Field("_volume", &JS_Random::volume)
      .Op("Scare", &JS_Random::Scare);
}

// Either, both or neither of figure and figureBody may be set; each is switched on its own.
void JS_Random::ShowFigure(bool shown) {
  if (figure) figure->SetEnabled(shown);
  if (figureBody)
    for (nw::Renderer* r : figureBody->GetComponentsInChildren<nw::Renderer>(true)) r->SetEnabled(shown);
}

void JS_Random::Start() {
  ShowFigure(false);
  if (nw::GameObject* p = scene().FindWithTag("Playr")) player_ = p->GetComponent<Player>();
  triggerGhost_ = GetComponent<TriggerGhost>();
  audioSource_ = GetComponent<nw::AudioSource>();
  // An existing source keeps its own play-on-awake setting; only one added here has it turned off.
  // The volume is applied to both kinds.
  if (!audioSource_) {
    audioSource_ = gameObject().AddComponent<nw::AudioSource>();
    if (audioSource_) audioSource_->SetPlayOnAwake(false);
  }
  if (audioSource_) audioSource_->SetVolume(volume);
}

void JS_Random::OnTriggerEnter(nw::Collider& other) {
  if (approach::Enters(other, inRange_, engine().random(), possibility)) Scare();
}

void JS_Random::OnTriggerExit(nw::Collider& other) { approach::Leaves(other, inRange_); }

// The figure stays shown afterwards: its clip decides what the player sees next.
void JS_Random::Scare() {
  ShowFigure(true);
  const int count = anim ? anim->GetClipCount() : 0;
  // The upper bound is the last valid index: with 3 clips the bounds are 0 and 2. With no clips
  // the draw is skipped and pick is only logged.
  const int pick = count > 0 ? engine().random().Range(0, count - 1) : 0;
  nw::Log::Info("Count: " + std::to_string(count) + " RNG: " + std::to_string(pick));
  if (audioClip && audioSource_) audioSource_->PlayOneShot(audioClip);
  if (count > 0) {
    const std::string name = anim->clipNames()[static_cast<size_t>(pick)];
    nw::Log::Info("ClipName: " + name);
    anim->Play(name);
  }
  if (triggerGhost_) triggerGhost_->TriggerGhostPosition();
  if (player_) StartRoutine(Damage());
}

// Counted from Scare, the hit lands at 0.15 s and the controls come back at 2.15 s. The player is
// tested again after each wait, because it may be gone by then.
nw::Routine JS_Random::Damage() {
  co_await nw::Wait(kHitDelay);
  if (!player_) co_return;
  player_->GetHit(1);
  player_->DisableControls(false);
  co_await nw::Wait(kFrozen);
  // A scare that killed the player leaves the controls to the death and its respawn.
  if (player_ && player_->alive) player_->EnableControls();
}
