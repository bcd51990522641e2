#pragma once
// What an Interactable runs on its own object when the player uses it.
//
// A behaviour joins by deriving from nw::Component and from InteractionBehaviour, answering its
// kind from behaviourKind() and doing its work in OnUse (and in OnRefusedUse, if a refused use
// concerns it). Nothing is registered anywhere else: the Interactable finds every behaviour on its
// object by type when it is used. The order in which kinds run is kUseOrder below, the one place
// that holds it; a new kind gets its enumerator and its row there.
//
//   class objLamp : public nw::Component, public InteractionBehaviour {
//     BehaviourKind behaviourKind() const override { return BehaviourKind::Lamp; }
//     void OnUse(const UseContext&) override { Toggle(); }
//   };
#include "engine/core/Math.h"

enum class BehaviourKind {
  // The event actions: every one of a kind on the object runs.
  EventAnimation,
  EventAudio,
  EventDoor,
  EventGameObject,
  EventMoveObject,
  EventTeleport,
  EventRegainHP,
  EventInteractable,
  EventAction,
  EventSFX,
  // The object behaviours: the first of a kind runs.
  Ammo,           // objAmmo
  CameraMove,     // objCameraMove
  Crouch,         // objCrouch
  Door,           // objDoor
  Drawer,         // objDrawer
  Enabler,        // objEnabler
  ItemHands,      // objItemHands
  ItemInventory,  // objItemInventory
  ItemPlacement,  // objItemPlacement
  Removeable,     // objRemoveable
  SpriteBtn,      // objSpriteBtn
  Stage,          // objStage
  Teleporter,     // objTeleporter
  Watchable,      // objWatchable
  Weapon,         // objWeapon
  Thought,        // objThought
};

struct UseSlot {
  BehaviourKind kind;
  bool everyOne;  // every behaviour of the kind on the object, or only the first
};

// One use: the companions' feedback and the action list first (in Interactable), then these, in
// this order. The thought line comes last so that it speaks after everything else has happened.
inline constexpr UseSlot kUseOrder[] = {
    {BehaviourKind::EventAnimation, true}, {BehaviourKind::EventAudio, true},
    {BehaviourKind::EventDoor, true},      {BehaviourKind::EventGameObject, true},
    {BehaviourKind::EventMoveObject, true}, {BehaviourKind::EventTeleport, true},
    {BehaviourKind::EventRegainHP, true},  {BehaviourKind::EventInteractable, true},
    {BehaviourKind::EventAction, true},    {BehaviourKind::EventSFX, true},
    {BehaviourKind::Ammo, false},          {BehaviourKind::CameraMove, false},
    {BehaviourKind::Crouch, false},        {BehaviourKind::Door, false},
    {BehaviourKind::Drawer, false},        {BehaviourKind::Enabler, false},
    {BehaviourKind::ItemHands, false},     {BehaviourKind::ItemInventory, false},
    {BehaviourKind::ItemPlacement, false}, {BehaviourKind::Removeable, false},
    {BehaviourKind::SpriteBtn, false},     {BehaviourKind::Stage, false},
    {BehaviourKind::Teleporter, false},    {BehaviourKind::Watchable, false},
    {BehaviourKind::Weapon, false},        {BehaviourKind::Thought, false},
};

// What a use hands to the behaviours.
struct UseContext {
  nw::Vec3 playerPosition{0.0f};     // a door swings away from here
  bool interactOnCollision = false;  // used by walking in: a door then closes by itself
};

class InteractionBehaviour {
 public:
  virtual ~InteractionBehaviour() = default;
  virtual BehaviourKind behaviourKind() const = 0;
  // A successful use of the object.
  virtual void OnUse(const UseContext& use) = 0;
  // A use the lock refused (the thought line says why); most behaviours ignore it.
  virtual void OnRefusedUse() {}
};
