#pragma once
// An object that slides to a target place and back when told (a bookcase that opens a passage).
// Moves do not cancel each other: a second one started during the first runs alongside it.
#include "engine/core/Reflection.h"

class MoveTo : public nw::Component {
  NW_COMPONENT(MoveTo)
 public:
  static void Describe(nw::TypeBuilder<MoveTo>& t);
  void Awake() override;
  // Not in call lists: their arguments carry no vectors.
  void SetPosition(nw::Vec3 nextPosition);
  void MoveToTargetPosition();
  void MoveToOriginalPosition();

  nw::Vec3 targetPosition{0.0f};  // local
  float time = 1;

 private:
  nw::Routine Slide(nw::Vec3 to);
  nw::Vec3 originalPosition_{0.0f};
};
