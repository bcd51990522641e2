#include "game/events/Event_Action.h"

NW_REGISTER_COMPONENT(Event_Action)

void Event_Action::Describe(nw::TypeBuilder<Event_Action>& t) {
  t.Field("actionEvent", &Event_Action::actionEvent).Op("Action", &Event_Action::Action);
}
