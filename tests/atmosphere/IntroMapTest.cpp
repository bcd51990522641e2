// The intro map: tiles from the scene's markers, corridors first, one every 0.07 s, none that
// would stick out of the map.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/atmosphere/IntroMap.h"
#include "game/atmosphere/MapSector.h"
#include "tests/atmosphere/AtmosphereWorld.h"

namespace nw {
namespace {

// Loads a small JSON scene with a map, two tile templates and a list of markers, then watches the
// tiles laid under MapGround. MapWorld's constructor works in a fixed order: load, give the
// templates their sprites, then take one frame so that the markers can register. Build calls
// CreateMap and steps the game clock, recording a tile once its sprite's alpha reaches 1. The
// tests compare the order, times and places of these records and count the tiles left on the
// ground.
struct Marker {
  Vec3 position;
  float yaw;
  bool corridor;
};

// How long a tile's FadeTo takes to bring it up.
constexpr double kFadeSeconds = 0.2;

struct MapWorld {
  TestWorld w;
  IntroMap* map = nullptr;
  // With withSystem false only the tag changes. The object is still named MapSystem, so the test
  // can find the map by name while no marker registers with it. The 12 by 12 m trigger box puts
  // the map's edges 6 m from its centre.
  explicit MapWorld(const std::vector<Marker>& markers, float scale = 1, bool withSystem = true) {
    std::string objects = R"({ "name": "MapSystem", "tag": ")" + std::string(withSystem ? "MapSystem" : "Untagged") +
                          R"(", "components": [
          { "component": "IntroMap", "_CorridorObject": "CorridorTile", "_RoomObject": "RoomTile",
            "_scaleMap": )" + std::to_string(scale) + R"(, "_mapGround": "MapSystem/MapGround" } ],
        "children": [ { "name": "MapGround", "children": [ { "name": "Map", "components": [
            { "component": "BoxCollider", "isTrigger": true, "size": [12, 1, 12] } ] } ] } ] },
      { "name": "CorridorTile", "active": false, "children": [ { "name": "Picture", "rotation": [90, 0, 0],
          "components": [ { "component": "SpriteRenderer", "color": [1, 1, 1, 0] },
                          { "component": "FadeTo", "time": )" + std::to_string(kFadeSeconds) + R"( } ] } ] },
      { "name": "RoomTile", "active": false, "children": [ { "name": "Picture", "rotation": [90, 0, 0],
          "components": [ { "component": "SpriteRenderer", "color": [1, 1, 1, 0] },
                          { "component": "FadeTo", "time": )" + std::to_string(kFadeSeconds) + R"( } ] } ] })";
    for (size_t i = 0; i < markers.size(); ++i) {
      const Marker& m = markers[i];
      objects += R"(, { "name": "Marker)" + std::to_string(i) + R"(", "position": [)" + std::to_string(m.position.x) +
                 "," + std::to_string(m.position.y) + "," + std::to_string(m.position.z) + R"(], "rotation": [10, )" +
                 std::to_string(m.yaw) + R"(, 0], "components": [ { "component": "MapSector", "_Corridor": )" +
                 (m.corridor ? "true" : "false") + " } ] }";
    }
    std::string error;
    EXPECT_TRUE(w.LoadScene(R"({ "objects": [ )" + objects + " ] }", &error)) << error;
    // Tiles of 1 m by 1 m: 100 pixels at 100 pixels a metre.
    for (const char* tile : {"CorridorTile/Picture", "RoomTile/Picture"}) {
      // The sprite is named after its template's path, which is how Reveal::kind later tells a
      // corridor tile from a room tile. It must be set before CreateMap, as the tiles take their
      // picture from these templates.
      SpriteRef sprite = MakeSprite(std::make_shared<Texture>(tile, 100, 100), tile);
      RenderAssets::Of(w.engine())->AddSprite(sprite);
      w.Find(tile)->GetComponent<SpriteRenderer>()->sprite = sprite;
    }
    map = w.Find("MapSystem")->GetComponent<IntroMap>();
    w.Step();
  }

  struct Reveal {
    double time;
    std::string kind;
    Vec3 local;
    float yaw;
  };
  // Builds the map and notes each tile as it reaches full opacity, its fade's length after it is
  // placed.
  std::vector<Reveal> Build(double seconds = 2) {
    map->CreateMap();
    std::vector<Reveal> seen;
    std::vector<const GameObject*> shown;
    // The exit test comes after the inspection, so the last frame is looked at too. The default 2
    // s is enough for 15 tiles: the last is placed at 14 * 0.07 = 0.98 s and is fully up at about
    // 1.18 s.
    for (int frame = 0;; ++frame) {
      for (Transform* tile : w.Find("MapSystem/MapGround")->transform().children()) {
        auto* sprite = tile->gameObject().GetComponentInChildren<SpriteRenderer>(true);
        // The Map child has no sprite and drops out here. A finished tile keeps its alpha of 1, so
        // shown stops it from being recorded again. The list is local, so a second Build on the
        // same map also reports the first one's tiles.
        if (!sprite || sprite->color.a != 1 || std::find(shown.begin(), shown.end(), &tile->gameObject()) != shown.end()) continue;
        shown.push_back(&tile->gameObject());
        seen.push_back({w.engine().time().time, sprite->sprite->name, tile->localPosition(), tile->localEulerAngles().y});
      }
      if (frame * TestWorld::kDt >= seconds) break;
      w.Step();
    }
    return seen;
  }
  int tileCount() {
    int n = 0;
    for (Transform* tile : w.Find("MapSystem/MapGround")->transform().children()) {
      if (tile->gameObject().name() != "Map" && !tile->gameObject().destroyPending()) ++n;
    }
    return n;
  }
};

TEST(IntroMap, RevealsCorridorsThenRoomsOneEvery70Milliseconds) {
  std::vector<Marker> markers;
  for (int i = 0; i < 15; ++i) {
    const bool corridor = i % 3 != 0;  // 10 corridors and 5 rooms, registered interleaved
    markers.push_back({Vec3(-4 + (i % 5) * 2, 1, -4 + (i / 5) * 2), float(i * 10), corridor});
  }
  MapWorld m(markers);
  EXPECT_EQ(m.map->corridors().size(), 10u);
  EXPECT_EQ(m.map->rooms().size(), 5u);
  EXPECT_EQ(m.w.Find("Marker0")->GetComponent<MapSector>(), nullptr) << "a marker removes itself";
  EXPECT_NE(m.w.Find("Marker0"), nullptr) << "its object stays";
  const auto reveals = m.Build();
  ASSERT_EQ(reveals.size(), 15u);
  for (size_t k = 0; k < reveals.size(); ++k) {
    EXPECT_EQ(reveals[k].kind, k < 10 ? "CorridorTile/Picture" : "RoomTile/Picture") << k;
    // A tile can only be placed on a frame, so it may be about one frame off its ideal time. The
    // error must not add up: the fifteenth tile gets no wider margin than the second.
    EXPECT_NEAR(reveals[k].time - reveals[0].time, 0.07 * k, TestWorld::kDt * 1.01) << k;
  }
  EXPECT_NEAR(reveals.back().time - reveals.front().time, 0.98, TestWorld::kDt);
  EXPECT_TRUE(m.map->done());
  EXPECT_EQ(m.tileCount(), 15);
}

TEST(IntroMap, ATileFadesInOverItsFadeTosTime) {
  MapWorld m({{Vec3(0, 0, 0), 0, true}});
  m.map->CreateMap();
  const double placed = m.w.engine().time().time;
  auto alpha = [&] {
    Transform& tile = *m.w.Find("MapSystem/MapGround")->transform().children().back();
    return tile.gameObject().GetComponentInChildren<SpriteRenderer>(true)->color.a;
  };
  while (m.w.engine().time().time < placed + kFadeSeconds / 2) m.w.Step();
  EXPECT_GT(alpha(), 0.3f) << "on its way up at half the fade";
  EXPECT_LT(alpha(), 0.7f);
  while (m.w.engine().time().time < placed + kFadeSeconds + 2 * TestWorld::kDt) m.w.Step();
  EXPECT_EQ(alpha(), 1.0f);
}

TEST(IntroMap, DropsATileThatSticksOutWithoutADelayForIt) {
  // The second tile reaches from 5.3 to 6.3 m in x, past the edge at 6. The third must then follow
  // the first by 0.07 s, not 0.14 s.
  MapWorld m({{Vec3(-4, 0, 0), 0, true}, {Vec3(5.8f, 0, 0), 0, true}, {Vec3(-4, 0, 4), 0, true}});
  const auto reveals = m.Build(1);
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_NEAR(reveals[1].local.z, 4, 1e-4f);
  EXPECT_NEAR(reveals[1].time - reveals[0].time, 0.07, TestWorld::kDt) << "no pause for the dropped tile";
  m.w.Step();
  EXPECT_EQ(m.tileCount(), 2);
}

TEST(IntroMap, ScalesTheHouseDownAndKeepsOnlyTheYaw) {
  // 500 and -200 times 0.01 give 5 and -2, while the height of 3 becomes 0 and not 0.03. Turned by
  // 30 degrees, a 1 m tile at x 5 reaches 5.68 m, so it still fits.
  MapWorld m({{Vec3(500, 3, -200), 30, false}}, 0.01f);
  ASSERT_EQ(m.map->rooms().size(), 1u);
  EXPECT_NEAR(glm::length(m.map->rooms()[0].position - Vec3(5, 0, -2)), 0, 1e-4f);
  const auto reveals = m.Build(0.5);
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_NEAR(glm::length(reveals[0].local - Vec3(5, 0, -2)), 0, 1e-4f);
  EXPECT_NEAR(reveals[0].yaw, 30, 1e-3f);
}

TEST(IntroMap, ASecondBuildLaysASecondSetAndAMarkerWithoutTheMapStaysOut) {
  MapWorld m({{Vec3(0, 0, 0), 0, true}, {Vec3(1, 0, 1), 0, false}});
  m.Build(0.5);
  // The map keeps its registered markers after a build and leaves the earlier tiles in place,
  // hence 2 + 2 = 4.
  m.Build(0.5);
  EXPECT_EQ(m.tileCount(), 4);
  MapWorld lost({{Vec3(0, 0, 0), 0, true}}, 1, false);
  EXPECT_NE(lost.w.Find("Marker0")->GetComponent<MapSector>(), nullptr);
  EXPECT_TRUE(lost.map->corridors().empty());
}

}  // namespace
}  // namespace nw
