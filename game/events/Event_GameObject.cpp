#include "game/events/Event_GameObject.h"

#include "game/interaction/Interactable.h"

NW_REGISTER_COMPONENT(Event_GameObject)

void Event_GameObject::Describe(nw::TypeBuilder<Event_GameObject>& t) {
  t.Summary("Switches an object on or off (a lamp goes out, a note appears on the table).");
  t.Field("_State", &Event_GameObject::state)
      .Means("true switches the object on, false off")
      .Field("_GameObject", &Event_GameObject::target)
      .Means("the object switched")
      .Op("Action", &Event_GameObject::Action);
}

void Event_GameObject::Action() {
  if (!target) return;
  // Icons live apart from their objects: an object switched off takes its icon with it.
  if (!state)
    if (auto* i = target->GetComponent<Interactable>()) i->DestroyIcon();
  target->SetActive(state);
}
