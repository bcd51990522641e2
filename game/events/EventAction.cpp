/*
 * Gives a usable action its place among an Interactable's behaviours by translating its EventKind
 * into a BehaviourKind.
 */
#include "game/events/EventAction.h"

BehaviourKind UsableEventAction::behaviourKind() const {
  switch (kind()) {
    case EventKind::Animation: return BehaviourKind::EventAnimation;
    case EventKind::Audio: return BehaviourKind::EventAudio;
    case EventKind::Door: return BehaviourKind::EventDoor;
    case EventKind::GameObject: return BehaviourKind::EventGameObject;
    case EventKind::MoveObject: return BehaviourKind::EventMoveObject;
    case EventKind::Teleport: return BehaviourKind::EventTeleport;
    case EventKind::RegainHP: return BehaviourKind::EventRegainHP;
    case EventKind::Interactable: return BehaviourKind::EventInteractable;
    case EventKind::SFX: return BehaviourKind::EventSFX;
    // EventKind::Action lands here, as does any kind without a case above; a new usable kind needs
    // its own case to get its own place.
    default: return BehaviourKind::EventAction;
  }
}
