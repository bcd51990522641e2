/*
 * Ties the call list to its scene field and offers Action as an operation; Action only invokes
 * that list.
 */
#include "game/events/Event_Action.h"

NW_REGISTER_COMPONENT(Event_Action)

void Event_Action::Describe(nw::TypeBuilder<Event_Action>& t) {
  t.Summary("An event action that runs a list of calls set up in the scene (a subtitle, a save, a stage).");
  t.Field("actionEvent", &Event_Action::actionEvent)
      .Means("the calls run when the event fires")
      .Op("Action", &Event_Action::Action);
}
