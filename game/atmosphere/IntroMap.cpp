/*
 * AddMapSection fills two lists, and CreateMap starts a coroutine that lays them out through
 * PlaceTile, corridors before rooms. Start has to measure the map's box first, since PlaceTile
 * drops tiles that do not fit inside it. done_ is set once both lists have been gone through.
 */
#include "game/atmosphere/IntroMap.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/FadeTo.h"

NW_REGISTER_COMPONENT(IntroMap)

void nw::FieldCodec<MapSection>::Load(const Json& j, MapSection& v, LoadContext& ctx) {
  // A missing key leaves that member as it was.
  if (j.contains("_Position")) FieldCodec<Vec3>::Load(j["_Position"], v.position, ctx);
  if (j.contains("_Eul")) FieldCodec<Vec3>::Load(j["_Eul"], v.eul, ctx);
}

nw::Json nw::FieldCodec<MapSection>::Dump(const MapSection& v, const DumpContext& ctx) {
  return Json{{"_Position", FieldCodec<Vec3>::Dump(v.position, ctx)},
              {"_Eul", FieldCodec<Vec3>::Dump(v.eul, ctx)}};
}

void IntroMap::Describe(nw::TypeBuilder<IntroMap>& t) {
  t.Summary(
      "The small top-down map shown on the way into a level: lays one tile per MapSector marker under its ground, "
      "revealing them one after another.");
  t.Field("_MapListCorridors", &IntroMap::mapListCorridors_)
      .Field("_MapListRooms", &IntroMap::mapListRooms_)
      .Field("_done", &IntroMap::done_)
      .Field("_CorridorObject", &IntroMap::corridorObject)
      .Field("_RoomObject", &IntroMap::roomObject)
      .Field("_scaleMap", &IntroMap::scaleMap)
      .Field("_mapGround", &IntroMap::mapGround)
      .Op("CreateMap", &IntroMap::CreateMap);
}

void IntroMap::Start() {
  nw::Transform* map = transform().Find("MapGround/Map");
  auto* box = map ? map->gameObject().GetComponent<nw::BoxCollider>() : nullptr;
  // Without the map object or its collider the bounds stay as they were.
  if (box) mapBounds_ = box->bounds();
}

void IntroMap::AddMapSection(bool isCorridor, nw::Vec3 position, nw::Vec3 eul) {
  MapSection section;
  // The height is dropped and the rest scaled to the map: with scaleMap 0.1, (5, 3, 20) becomes
  // (0.5, 0, 2).
  section.position = nw::Vec3(scaleMap * position.x, 0, scaleMap * position.z);
  section.eul = eul;
  (isCorridor ? mapListCorridors_ : mapListRooms_).push_back(section);
}

void IntroMap::CreateMap() { StartRoutine(CreateRoutine()); }

// Returns null when no tile was made or it does not fit. The tile is created and placed first,
// because its sprite's bounds are measured where it lies.
nw::GameObject* IntroMap::PlaceTile(const nw::GameObject& prefab, const MapSection& section) {
  nw::GameObject* tile = scene().Instantiate(prefab, nw::Vec3(0.0f), nw::Quat(1, 0, 0, 0));
  if (!tile) return nullptr;
  tile->SetActive(true);
  if (mapGround) tile->transform().SetParent(&mapGround->transform(), true);
  // Set after parenting, so that the values are relative to mapGround. Of the section's angles
  // only y is used.
  tile->transform().SetLocalPosition(section.position);
  tile->transform().SetLocalEulerAngles(nw::Vec3(0, section.eul.y, 0));
  auto* sprite = tile->GetComponentInChildren<nw::SpriteRenderer>(true);
  if (sprite) {
    const nw::Bounds b = sprite->bounds();
    // Taking the map's own centre height leaves x and z to decide. The two opposite corners are
    // enough for axis-aligned boxes, and a tile that sticks out in part is dropped.
    const float y = mapBounds_.center().y;
    if (mapBounds_.Contains(nw::Vec3(b.min.x, y, b.min.z)) && mapBounds_.Contains(nw::Vec3(b.max.x, y, b.max.z))) {
      return tile;
    }
  }
  // A tile without a sprite ends here too.
  scene().Destroy(tile);
  return nullptr;
}

nw::Routine IntroMap::CreateRoutine() {
  const std::pair<const std::vector<MapSection>*, nw::Ref<nw::GameObject>> lists[] = {
      {&mapListCorridors_, corridorObject}, {&mapListRooms_, roomObject}};
  // Reveals keep to a timetable of game time, so the last tile comes as late at any frame rate.
  double due = engine().time().time;
  for (const auto& [list, prefab] : lists) {
    // The size is read again after each wait, so a section added to this list meanwhile is still
    // laid, but one added to a finished list is not.
    for (size_t i = 0; i < list->size(); ++i) {
      if (!prefab) break;
      nw::GameObject* tile = PlaceTile(*prefab, (*list)[i]);
      // A dropped tile takes no time on the timetable, so the next one follows at once.
      if (!tile) continue;
      // The tile's picture starts transparent; its fade brings it up.
      if (auto* fade = tile->GetComponentInChildren<FadeTo>(true)) fade->setMaxAlpha();
      due += kRevealEvery;
      // Waits for what is left until due: after resuming 0.02 late, the next wait is 0.02 shorter.
      co_await nw::Wait(due - engine().time().time);
    }
  }
  done_ = true;
}
