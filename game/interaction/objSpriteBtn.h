#pragma once
// A button in the world (a doorbell, a keypad key): using it runs its call list.
#include "engine/core/CallList.h"

class objSpriteBtn : public nw::Component {
  NW_COMPONENT(objSpriteBtn)
 public:
  static void Describe(nw::TypeBuilder<objSpriteBtn>& t);
  void Action() { myEvent.Invoke(); }

  nw::CallList myEvent;
};
