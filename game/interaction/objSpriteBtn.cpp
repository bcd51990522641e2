
/*
 * Registers the button and exposes its call list and Action by name; a press invokes the list
 * directly, with no state kept between presses.
 */
#include "engine/core/Reflection.h"
#include "game/interaction/objSpriteBtn.h"

NW_REGISTER_COMPONENT(objSpriteBtn)

void objSpriteBtn::Describe(nw::TypeBuilder<objSpriteBtn>& t) {
  t.Summary("A button in the world (a doorbell, a keypad key): using it runs its call list.");
  t.Field("myEvent", &objSpriteBtn::myEvent)
      .Means("the calls a press runs")
      .Op("Action", &objSpriteBtn::Action)
      .Means("presses it");
}
