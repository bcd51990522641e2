/*
 * Looks up the player once in Start, by the tag "Playr", and passes regainHP to it at each Action.
 * If no such object, or no Player on it, was found, Action does nothing.
 */
#include "game/events/Event_RegainHP.h"

#include "engine/core/Scene.h"
#include "game/player/Player.h"

NW_REGISTER_COMPONENT(Event_RegainHP)

void Event_RegainHP::Describe(nw::TypeBuilder<Event_RegainHP>& t) {
  t.Summary("Gives the player health back (a glass of water, a first-aid box); run by a use, not a trigger.");
  t.Field("RegainHP", &Event_RegainHP::regainHP)
      .Means("health points given back").Range(0, 4)
      .Op("Action", &Event_RegainHP::Action);
}

void Event_RegainHP::Start() {
  nw::GameObject* p = scene().FindWithTag("Playr");
  player_ = p ? p->GetComponent<Player>() : nullptr;
}

void Event_RegainHP::Action() {
  if (player_) player_->RegainHealth(regainHP);
}
