#pragma once
// A marker for the intro map, one per corridor piece or room: at start it tells the map (on the
// object tagged "MapSystem") where it stands, then removes itself; the object stays.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IntroMap;

class MapSector : public nw::Component {
  NW_COMPONENT(MapSector)
 public:
  static void Describe(nw::TypeBuilder<MapSector>& t);
  void Start() override;
  void AddMapSector();

  bool corridor = false;

 private:
  nw::Ref<IntroMap> introMap_;
};
