
#include "engine/core/Reflection.h"
#include "game/interaction/objSpriteBtn.h"

NW_REGISTER_COMPONENT(objSpriteBtn)

void objSpriteBtn::Describe(nw::TypeBuilder<objSpriteBtn>& t) {
  t.Field("myEvent", &objSpriteBtn::myEvent).Op("Action", &objSpriteBtn::Action);
}
