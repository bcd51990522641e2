#pragma once
// A light carried by the body without a real light: a trigger volume around the player that
// brightens the material of every object inside it and darkens objects that leave it.
#include <vector>

#include "engine/core/Component.h"

namespace nw {
class Renderer;
}

class FakeBodylight : public nw::Component {
  NW_COMPONENT(FakeBodylight)
 public:
  static void Describe(nw::TypeBuilder<FakeBodylight>& t);

  void Start() override;
  void OnTriggerEnter(nw::Collider& other) override;
  void OnTriggerExit(nw::Collider& other) override;

  // Weak handles: an object destroyed inside the volume simply drops out of the lists.
  std::vector<nw::Ref<nw::Renderer>> lightUpList;
  std::vector<nw::Ref<nw::Renderer>> lightDownList;
  nw::RoutineHandle lightUpRoutine, lightDownRoutine;

 private:
  void MoveBetweenLists(nw::Renderer* r, bool toLightUp);
  void RestartRoutines();
  nw::Routine Tint(bool brighten);
};
