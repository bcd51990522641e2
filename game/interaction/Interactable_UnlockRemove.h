#pragma once
// Something that goes away when an interactable's lock opens: a padlock, a chain, a board.
#include "engine/core/Component.h"

class Interactable_UnlockRemove : public nw::Component {
  NW_COMPONENT(Interactable_UnlockRemove)
 public:
  static void Describe(nw::TypeBuilder<Interactable_UnlockRemove>& t);
  void Action();

  nw::Ref<nw::GameObject> removeObject;
};
