/*
 * Gates a scripted event and runs its actions. EventerCollision and EventerRaycast register
 * themselves as conditions, then report changes and call Action, which tests the conditions, the
 * armed flag and the stage before Fire. Fire invokes the call list, then the event actions
 * gathered in Start, and re-arms or starts SwitchOff. Because triggers register in Awake and the
 * actions are collected in Start, both must be in place before the first Action.
 */
#include "game/events/Eventer.h"

#include "engine/core/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/events/EventAction.h"
#include "game/events/Event_Teleport.h"
#include "game/flow/Management.h"

NW_REGISTER_COMPONENT(Eventer)

void Eventer::Describe(nw::TypeBuilder<Eventer>& t) {
  t.Summary(
      "A scripted event: fires when the player walks into its volume (EventerCollision) or looks at its target "
      "(EventerRaycast), optionally in one stage only, and runs every event action on its object.");
  t.Field("_Repeat", &Eventer::repeat)
      .Means("fires again each time instead of once")
      .Field("atStage", &Eventer::atStage)
      .Means("fires only in this stage of the story; 0 in any").Range(0, 105)
      .Field("goToNextStage", &Eventer::goToNextStage)
      .Means("moves the story on to atStage + 1 when it fires")
      .Field("_Action", &Eventer::action)
      .Means("calls run when it fires, besides the event actions (Event_*) on the object")
      .Field("activated", &Eventer::activated_)
      .Means("true once it fired (and did not re-arm)")
      .Field("_UseRaycast", &Eventer::useRaycast_)
      .Means("fires when the player looks at its look target (EventerRaycast)")
      .Field("_Raycast", &Eventer::raycast_)
      .Field("_UseCollision", &Eventer::useCollision_)
      .Means("fires when the player walks into its volume (EventerCollision)")
      .Field("_Collision", &Eventer::collision_)
      .Op("Action", &Eventer::Action)
      .Means("fires it now");
}

void Eventer::Start() {
  nw::GameObject* m = scene().Find("Management");
  management_ = m ? m->GetComponent<Management>() : nullptr;
  if (!management_) {
    nw::Log::Info("Component Missing!");
    // Without a Management no stage can be compared, so the whole object goes, not just this
    // component.
    scene().Destroy(&gameObject());
    return;
  }
  for (EventAction* a : gameObject().GetComponents<EventAction>()) actions_.push_back(a);
}

void Eventer::Action() {
  if (!management_) return;
  // A condition nobody registered counts as met; with both registered, whichever trigger reports
  // last gets the event through.
  const bool present = !useCollision_ || collision_;
  const bool looking = !useRaycast_ || raycast_;
  if (!present || !looking || activated_) return;
  // With atStage 5 and goToNextStage set, the event fires in stage 5 only and moves the story to
  // 6. With atStage 0 the stage is neither tested nor moved.
  if (atStage > 0) {
    if (management_->Stage != atStage) return;
    // The story moves on before any action runs, so actions already see the new stage.
    if (goToNextStage) management_->GoToStage(atStage + 1);
  }
  Fire();
}

void Eventer::Fire() {
  nw::Log::Info("Event called " + gameObject().name() + " Activated");
  // Set before anything runs, so an action that calls back into Action cannot fire the event a
  // second time.
  activated_ = true;
  action.Invoke();
  // Kind by kind, each kind in the order its components stand on the object; one teleport at most.
  std::vector<nw::Ref<EventAction>> actions = actions_;
  bool teleported = false;
  // The loop ends at SFX, so a kind has to be numbered from 0 to SFX to run at all.
  for (int k = 0; k <= static_cast<int>(EventKind::SFX); ++k) {
    for (auto& a : actions) {
      if (!a || static_cast<int>(a->kind()) != k) continue;
      if (a->kind() == EventKind::Teleport) {
        if (teleported) continue;
        teleported = true;
      }
      a->Action();
    }
  }
  if (repeat)
    activated_ = false;
  else if (gameObject().activeInHierarchy())
    StartRoutine(SwitchOff());
}

// Fire runs only the first teleport it finds, so the state of the first one here is enough.
bool Eventer::TeleportRunning() const {
  for (const auto& a : actions_)
    if (auto* t = dynamic_cast<Event_Teleport*>(a.get())) return t->active();
  return false;
}

// Deactivation waits for the sound and then the teleport, so that neither is cut short halfway.
nw::Routine Eventer::SwitchOff() {
  // The source is looked up now, not at start: an Event_Audio may have added it after our start.
  nw::Ref<nw::AudioSource> source = GetComponent<nw::AudioSource>();
  while (source && source->isPlaying()) co_await nw::NextFrame();
  while (TeleportRunning()) co_await nw::NextFrame();
  gameObject().SetActive(false);
}
