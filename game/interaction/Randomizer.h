#pragma once
// Scatters the level's collectable items over the marked spots when the level starts, so that
// no two games hide them alike. Items beyond the number of spots are taken out of the level.
#include <string>

#include "engine/core/Reflection.h"

class Randomizer : public nw::Component {
  NW_COMPONENT(Randomizer)
 public:
  static void Describe(nw::TypeBuilder<Randomizer>& t);
  void Start() override;

  nw::Ref<nw::GameObject> itemSource;
  std::string spotTag = "ProcedualSpot_Item";

 private:
  void FindFreePose(nw::GameObject& item);
};
