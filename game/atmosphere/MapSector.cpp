/*
 * Reports one marker to the intro map: Start() looks the map up and AddMapSector() hands over the
 * marker's kind, place and angles before the component is destroyed.
 */
#include "game/atmosphere/MapSector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/atmosphere/IntroMap.h"

NW_REGISTER_COMPONENT(MapSector)

void MapSector::Describe(nw::TypeBuilder<MapSector>& t) {
  t.Summary(
      "A marker for the intro map, one per corridor piece or room: at start it tells the map (on the object tagged "
      "\"MapSystem\") where it stands, then removes itself; the object stays.");
  t.Field("_IntroMap", &MapSector::introMap_).Field("_Corridor", &MapSector::corridor);
}

void MapSector::Start() {
  // Without a tagged object introMap_ keeps the value it had, which the _IntroMap field can
  // supply.
  if (nw::GameObject* system = scene().FindWithTag("MapSystem")) introMap_ = system->GetComponent<IntroMap>();
  AddMapSector();
}

void MapSector::AddMapSector() {
  if (!introMap_) return;  // no map in this scene: the marker stays out of it
  introMap_->AddMapSection(corridor, transform().position(), transform().eulerAngles());
  scene().Destroy(this);
}
