#pragma once
// The small top-down map of the house shown on the way into a level: markers in the scene
// (MapSector) report their places, and on request the map lays one tile per marker under its
// ground, corridors first, fading them in one after another with each tile's FadeTo. Tiles that
// would stick out of the map area are dropped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/Object.h"
#include "game/atmosphere/MapSection.h"

class IntroMap : public nw::Component {
  NW_COMPONENT(IntroMap)
 public:
  static void Describe(nw::TypeBuilder<IntroMap>& t);
  static constexpr double kRevealEvery = 0.07;
  void Start() override;

  void AddMapSection(bool isCorridor, nw::Vec3 position, nw::Vec3 eul);
  void CreateMap();

  nw::Ref<nw::GameObject> corridorObject;  // tile templates: a sprite somewhere inside, starting transparent
  nw::Ref<nw::GameObject> roomObject;
  float scaleMap = 1;
  nw::Ref<nw::GameObject> mapGround;  // parent of every tile

  const std::vector<MapSection>& corridors() const { return mapListCorridors_; }
  const std::vector<MapSection>& rooms() const { return mapListRooms_; }
  bool done() const { return done_; }
  const nw::Bounds& mapBounds() const { return mapBounds_; }

 private:
  nw::Routine CreateRoutine();
  // The tile for `section`, or null when it would stick out of the map.
  nw::GameObject* PlaceTile(const nw::GameObject& prefab, const MapSection& section);

  std::vector<MapSection> mapListCorridors_;
  std::vector<MapSection> mapListRooms_;
  bool done_ = false;
  nw::Bounds mapBounds_;
};
