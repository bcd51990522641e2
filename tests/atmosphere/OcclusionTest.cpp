// Visibility by trigger volumes (the view volume, the distance sphere, room switches) and the
// baked-light helpers.
#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/atmosphere/CopyLightmapChildren.h"
#include "game/atmosphere/FlickerLightmapsChildren.h"
#include "game/atmosphere/OcclusionObject.h"
#include "tests/atmosphere/AtmosphereWorld.h"

namespace nw {
namespace {

// Loads small scenes, moves one object at a time and checks which renderers are enabled or which
// lightmap values they hold. The constructor runs one frame after loading, so start-up work such
// as hiding props or copying lightmaps is done before a test looks. In the visibility tests MoveTo
// shifts a view volume, a player or a camera into or out of a trigger, and Drawn reads the result.
// The lightmap tests build matching groups with Renderers and read index and offset straight from
// the components.
struct OcclusionWorld {
  TestWorld w;
  explicit OcclusionWorld(const std::string& objects, uint64_t seed = 1) : w(seed) {
    w.engine().SetFixedDeltaTime(TestWorld::kDt);  // one physics step a frame
    std::string error;
    EXPECT_TRUE(w.LoadScene(R"({ "objects": [ )" + objects + " ] }", &error)) << error;
    w.Step();
  }
  void MoveTo(const std::string& name, Vec3 p) {
    // Visibility here follows from trigger contacts, which are found in the physics steps after a
    // move. Three frames leave time for the contact and for the switch it causes.
    w.Find(name)->transform().SetPosition(p);
    w.Step(3);
  }
  // This is the renderer's enabled flag, not proof that something reached the screen. The name
  // must lead to an object with a MeshRenderer.
  bool Drawn(const std::string& name) { return w.Find(name)->GetComponent<MeshRenderer>()->enabled(); }
};

// A box-shaped view volume, a prop with two colliders side by side (x 0 and x 2), and a prop on
// the layer ray casts ignore.
const char* kViewScene = R"(
  { "name": "View", "position": [0, 0, -20], "scale": [1.5, 4, 1.5], "components": [
      { "component": "MeshFilter", "mesh": "Box" }, { "component": "Rigidbody", "isKinematic": true },
      { "component": "ColliderOcclusion" } ] },
  { "name": "Shelf", "components": [ { "component": "MeshFilter", "mesh": "Box" }, { "component": "MeshRenderer" },
      { "component": "BoxCollider", "size": [1, 1, 1] }, { "component": "BoxCollider", "size": [1, 1, 1], "center": [2, 0, 0] },
      { "component": "OcclusionObject" } ] },
  { "name": "Ghostly", "layer": 2, "position": [10, 0, 0], "components": [ { "component": "MeshFilter", "mesh": "Box" },
      { "component": "MeshRenderer" }, { "component": "BoxCollider" }, { "component": "OcclusionObject" } ] })";

TEST(ColliderOcclusion, APropIsDrawnWhileAnyOfItsCollidersIsInView) {
  OcclusionWorld o(kViewScene);
  auto* shelf = o.w.Find("Shelf")->GetComponent<OcclusionObject>();
  EXPECT_FALSE(o.Drawn("Shelf")) << "hidden from the start";
  // Shelf's colliders span -0.5 to 0.5 and 1.5 to 2.5 in x. With a Box mesh 1 m wide, the view at
  // x 1 covers 0.25 to 1.75 and touches both; at 0 or 2 it touches one. Going from 2 straight back
  // to 0 trades one collider for the other in a single move, and the count must still come out at
  // 1.
  struct Step {
    Vec3 view;
    int inSight;
    bool drawn;
  } walk[] = {{{0, 0, 0}, 1, true},    // the first collider in view
              {{1, 0, 0}, 2, true},    // both
              {{2, 0, 0}, 1, true},    // the first leaves, the second stays: still drawn
              {{0, 0, 0}, 1, true},    // back over the first
              {{0, 0, -20}, 0, false}, // none
              {{10, 0, 0}, 0, false}}; // a prop on the ignored layer never counts
  for (const Step& s : walk) {
    o.MoveTo("View", s.view);
    EXPECT_EQ(shelf->colInSight(), s.inSight) << "view at x " << s.view.x;
    EXPECT_EQ(o.Drawn("Shelf"), s.drawn) << "view at x " << s.view.x;
  }
  EXPECT_FALSE(o.Drawn("Ghostly"));
}

TEST(CustomOcclusion, SwitchesItsGroupsWhenThePlayerWalksIn) {
  // Crate has the same components as Player but no tag, so the tag is what the doorway goes by.
  // The text stops before the value of _TriggerOnStart; the loop adds it along with the closing
  // brackets.
  const std::string room = R"(
    { "name": "Player", "tag": "Playr", "position": [0, 0, -10], "components": [
        { "component": "BoxCollider" }, { "component": "Rigidbody", "isKinematic": true } ] },
    { "name": "Crate", "position": [0, 0, -10], "components": [
        { "component": "BoxCollider" }, { "component": "Rigidbody", "isKinematic": true } ] },
    { "name": "Kitchen", "children": [
        { "name": "Stove", "components": [ { "component": "MeshFilter", "mesh": "Box" }, { "component": "MeshRenderer" } ] },
        { "name": "Sink", "active": false, "components": [ { "component": "MeshFilter", "mesh": "Box" }, { "component": "MeshRenderer" } ] } ] },
    { "name": "Hall", "children": [
        { "name": "Lamp", "components": [ { "component": "MeshFilter", "mesh": "Box" }, { "component": "MeshRenderer", "enabled": false } ] } ] },
    { "name": "Doorway", "components": [ { "component": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
        { "component": "CO_SwitchRenderer", "_Enable": false, "_GO": "Kitchen" },
        { "component": "CO_SwitchRenderer", "_GO": "Hall" }, { "component": "CustomOcclusion", "_TriggerOnStart": )";
  for (bool onStart : {false, true}) {
    SCOPED_TRACE(onStart);
    OcclusionWorld o(room + (onStart ? "true" : "false") + " } ] }");
    // Stove is loaded enabled and Lamp disabled. Triggering on start turns both over at once;
    // without it they stay as loaded until the player comes.
    EXPECT_EQ(o.Drawn("Kitchen/Stove"), !onStart);
    EXPECT_EQ(o.Drawn("Hall/Lamp"), onStart);
    o.MoveTo("Crate", {0, 0, 0});
    EXPECT_EQ(o.Drawn("Kitchen/Stove"), !onStart) << "only the player switches rooms";
    o.MoveTo("Player", {0, 0, 0});
    EXPECT_FALSE(o.Drawn("Kitchen/Stove"));
    EXPECT_FALSE(o.w.Find("Kitchen/Sink")->GetComponent<MeshRenderer>()->enabled()) << "inactive parts too";
    EXPECT_TRUE(o.Drawn("Hall/Lamp"));
    o.MoveTo("Player", {0, 0, -10});
    EXPECT_FALSE(o.Drawn("Kitchen/Stove")) << "walking out does not switch back";
  }
}

TEST(SphereOcclusion, DrawsWhatComesWithinTheCamerasReach) {
  OcclusionWorld o(R"(
    { "name": "MainCamera", "tag": "MainCamera", "components": [ { "component": "Camera", "farClipPlane": 6 },
        { "component": "SphereCollider" }, { "component": "Rigidbody", "isKinematic": true }, { "component": "SphereOcclusion" } ] },
    { "name": "Chair", "position": [20, 0, 0], "components": [ { "component": "MeshFilter", "mesh": "Box" },
        { "component": "MeshRenderer" }, { "component": "BoxCollider" } ] },
    { "name": "Management", "tag": "Management", "components": [ { "component": "Management" } ] },
    { "name": "Key", "tag": "Interactable", "position": [20, 0, 3], "components": [ { "component": "BoxCollider" }, { "component": "Interactable" } ],
      "children": [ { "name": "Model", "components": [ { "component": "MeshFilter", "mesh": "Box" }, { "component": "MeshRenderer" } ] } ] })");
  // Chair is now about 4.2 m away and Key 3 m, both within the far plane of 6, although the scene
  // gives the SphereCollider no radius. From x -5 both are about 25 m off.
  o.MoveTo("MainCamera", {17, 0, 3});
  EXPECT_TRUE(o.Drawn("Chair"));
  o.MoveTo("MainCamera", {-5, 0, 0});
  EXPECT_FALSE(o.Drawn("Chair")) << "left the sphere";
  EXPECT_FALSE(o.Drawn("Key/Model")) << "an interactable's model follows it";
  o.MoveTo("MainCamera", {17, 0, 3});
  EXPECT_TRUE(o.Drawn("Chair"));
  EXPECT_TRUE(o.Drawn("Key/Model"));
}

// Writes the JSON for a group of n renderers, each with its own lightmap index and offset, so that
// a copy in the wrong order shows up. R1 is inactive, which catches a walk over the children that
// skips inactive ones. With n 4 and firstIndex 3 the indices are 3 to 6.
std::string Renderers(const std::string& name, int n, int firstIndex) {
  std::string children;
  for (int i = 0; i < n; ++i) {
    children += std::string(i ? "," : "") + R"({ "name": "R)" + std::to_string(i) + R"(", "active": )" +
                (i == 1 ? "false" : "true") + R"(, "components": [ { "component": "MeshRenderer", "lightmapIndex": )" +
                std::to_string(firstIndex + i) + R"(, "lightmapScaleOffset": [0.5, 0.5, )" + std::to_string(i) + " , 0] } ] }";
  }
  return R"({ "name": ")" + name + R"(", "children": [ )" + children + " ] }";
}

TEST(CopyLightmap, CopiesBakedLightingByOrderAndRefusesHierarchiesThatDiffer) {
  // A holds its renderers directly, while Copy has B in between, so pairs are made by the order of
  // the renderers and not by depth. B's indices, loaded as 0 to 3, must read 3 to 6 afterwards.
  OcclusionWorld copied(R"({ "name": "Original", "children": [ )" + Renderers("A", 4, 3) + R"( ] },
      { "name": "Copy", "components": [ { "component": "CopyLightmapChildren", "_SourceLightmap": "Original/A" } ],
        "children": [ )" + Renderers("B", 4, 0) + " ] }");
  for (int i = 0; i < 4; ++i) {
    auto* r = copied.w.Find("Copy/B/R" + std::to_string(i))->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->lightmapIndex, 3 + i) << "inactive ones too";
    EXPECT_EQ(r->lightmapScaleOffset, Vec4(0.5f, 0.5f, float(i), 0));
  }
  copied.w.Find("Copy")->GetComponent<CopyLightmapChildren>()->ResetLightmaps();
  EXPECT_EQ(copied.w.Find("Copy/B/R2")->GetComponent<MeshRenderer>()->lightmapIndex, -1);
  EXPECT_EQ(copied.w.Find("Copy/B/R2")->GetComponent<MeshRenderer>()->lightmapScaleOffset, Vec4(1, 1, 0, 0));

  OcclusionWorld differ(Renderers("Five", 5, 3) + R"(, { "name": "Copy", "components": [
      { "component": "CopyLightmapChildren", "_SourceLightmap": "Five" } ], "children": [ )" + Renderers("B", 4, 0) + " ] }");
  EXPECT_TRUE(differ.w.log().Contains("CopyLightmaps: Source and Target Objects not matching on: Copy"));
  // With five renderers against four, not even those that could be paired are copied. R3 keeps its
  // own 3, where a copy by order would have given it 6.
  EXPECT_EQ(differ.w.Find("Copy/B/R3")->GetComponent<MeshRenderer>()->lightmapIndex, 3) << "left untouched";

  OcclusionWorld single(R"({ "name": "Source", "components": [ { "component": "MeshRenderer", "lightmapIndex": 4, "lightmapScaleOffset": [2, 2, 1, 1] } ] },
      { "name": "Placed", "components": [ { "component": "MeshRenderer", "lightmapIndex": 1 }, { "component": "CopyLightmap", "_SourceLightmap": "Source" } ] },
      { "name": "Loose", "components": [ { "component": "MeshRenderer", "lightmapIndex": 1, "lightmapScaleOffset": [3, 3, 3, 3] }, { "component": "CopyLightmap" } ] })");
  EXPECT_EQ(single.w.Find("Placed")->GetComponent<MeshRenderer>()->lightmapIndex, 4);
  EXPECT_EQ(single.w.Find("Placed")->GetComponent<MeshRenderer>()->lightmapScaleOffset, Vec4(2, 2, 1, 1));
  EXPECT_EQ(single.w.Find("Loose")->GetComponent<MeshRenderer>()->lightmapIndex, -1) << "no source: no lightmap";
  EXPECT_EQ(single.w.Find("Loose")->GetComponent<MeshRenderer>()->lightmapScaleOffset, Vec4(1, 1, 0, 0));
}

TEST(FlickerLightmapsChildren, GoesOutAndComesBackOnItsTimings) {
  OcclusionWorld o(R"({ "name": "FailingLamp", "components": [ { "component": "FlickerLightmapsChildren",
      "_minLightTime": 0.5, "_maxLightTime": 1, "_minFlickerTime": 0.25, "_maxFlickerTime": 0.5 } ], "children": [ )" +
                   Renderers("Bulbs", 3, 2) + " ] }");
  auto* r = o.w.Find("FailingLamp/Bulbs/R2")->GetComponent<MeshRenderer>();
  std::vector<std::pair<double, bool>> changes;  // when the lamp went lit / unlit
  // The lamp counts as lit at first, so the first entry recorded is the moment it goes out. R2 was
  // built with index 2 + 2 = 4, and -1 stands for unlit.
  bool lit = true;
  for (int i = 0; i < 64 * 20; ++i) {
    o.w.Step();
    const bool now = r->lightmapIndex != -1;
    if (now) {
      ASSERT_EQ(r->lightmapIndex, 4) << "the recorded index comes back";
    }
    if (now != lit) changes.emplace_back(o.w.engine().time().time, now);
    lit = now;
  }
  ASSERT_GE(changes.size(), 12u);
  // An entry's flag tells the state held from then until the next entry, and so which limits
  // apply. The stretch before the first entry is not measured. Changes are noticed only on a
  // frame, which is why the upper limits allow 1.5 or 2.5 frames more.
  for (size_t i = 1; i < changes.size(); ++i) {
    const double held = changes[i].first - changes[i - 1].first;
    if (changes[i - 1].second) {
      EXPECT_GE(held, 0.5 - 1e-9) << "lit for 0.5..1 s";
      EXPECT_LE(held, 1 + 1.5 / 64);
    } else {
      EXPECT_GE(held, 0.25 - 1e-9) << "dark for 0.25..0.5 s";
      EXPECT_LE(held, 0.5 + 2.5 / 64);
    }
  }
}

}  // namespace
}  // namespace nw
