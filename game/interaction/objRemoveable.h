#pragma once
// An object that falls away when used (a board nailed across a doorway): it drops through
// everything and is gone 1.5 s later.
#include "engine/core/Reflection.h"

namespace nw {
class Collider;
class Rigidbody;
}  // namespace nw

class objRemoveable : public nw::Component {
  NW_COMPONENT(objRemoveable)
 public:
  static void Describe(nw::TypeBuilder<objRemoveable>& t);
  void Start() override;
  void Action();

 private:
  nw::Routine Fall();
  nw::Ref<nw::Collider> myCol_;
  nw::Ref<nw::Rigidbody> myRB_;
};
