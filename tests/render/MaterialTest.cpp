// Materials on renderers: private copies on first access, shared materials, scene data (named
// assets and inline documents), and cloning.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// Two chairs name the same "Wood" material, while Screen carries a material written inside the
// scene. The tests compare pointers to tell a shared material from a copy.
class Materials : public testing::Test {
 protected:
  void SetUp() override {
    assets = RenderAssets::Of(world.engine());
    ASSERT_NE(assets, nullptr);
    // Wood and Grain have to be in the assets before the scene loads, because a scene naming an
    // unknown material or texture is refused.
    auto wood = std::make_shared<Material>("Wood");
    wood->SetColor("_Color", Color(0.5f, 0.4f, 0.3f, 1));
    assets->AddMaterial(wood);
    assets->AddTexture(std::make_shared<Texture>("Grain", 4, 4));
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [
      { "name": "ChairA", "components": [ { "component": "MeshFilter", "mesh": "Box" },
                                          { "component": "MeshRenderer", "materials": ["Wood"] } ] },
      { "name": "ChairB", "components": [ { "component": "MeshRenderer", "materials": ["Wood"] } ] },
      { "name": "Screen", "components": [ { "component": "MeshRenderer", "lightmapIndex": 2,
          "lightmapScaleOffset": [0.5, 0.5, 0.25, 0],
          "materials": [ { "shader": "Unlit/Texture", "_Color": [1, 0, 0], "_MainTex": "Grain",
                           "_Glossiness": 0.25 } ] } ] }
    ] })", &error)) << error;
    // The pointers are kept for the tests but owned by the scene's objects.
    a = world.Find("ChairA")->GetComponent<MeshRenderer>();
    b = world.Find("ChairB")->GetComponent<MeshRenderer>();
  }
  TestWorld world;
  RenderAssets* assets = nullptr;
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(Materials, OwnMaterialIsCopiedOnceAndLeavesOthersAlone) {
  ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial());
  // Calling material() is not a plain read: the first call makes the copy and puts it on the
  // renderer, which is why the shared material was compared before it.
  MaterialRef own = a->material();
  EXPECT_NE(own, b->sharedMaterial());
  EXPECT_EQ(own->name(), "Wood (Instance)");
  own->SetColor(Color(1, 0, 0, 0.5f));
  EXPECT_EQ(a->material(), own) << "a second access must not copy again";
  EXPECT_EQ(a->sharedMaterial(), own) << "the copy is what the renderer now draws";
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0.5f, 0.4f, 0.3f, 1));
  // The library's own entry must keep its colour too, or everything that later asks for "Wood"
  // would turn red.
  EXPECT_EQ(assets->FindMaterial("Wood")->color(), Color(0.5f, 0.4f, 0.3f, 1));
}

TEST_F(Materials, SharedMaterialChangesReachEveryUser) {
  // sharedMaterial() hands out the common object itself, so a write through one renderer shows on
  // each renderer using it.
  a->sharedMaterial()->SetColor("_EmissionColor", Color(2, 2, 2, 1));
  EXPECT_EQ(b->sharedMaterial()->GetColor("_EmissionColor"), Color(2, 2, 2, 1));
  // Assigning a new shared material drops the private copy.
  a->material();
  // At this point a draws its own copy, so being equal to b again proves that the copy was
  // replaced.
  a->SetSharedMaterial(assets->FindMaterial("Wood"));
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST_F(Materials, InlineMaterialIsReadFromTheRenderer) {
  auto* screen = world.Find("Screen")->GetComponent<MeshRenderer>();
  MaterialRef m = screen->sharedMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), "Unlit/Texture");
  // The scene gives only three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(m->mainTexture(), assets->FindTexture("Grain"));
  EXPECT_TRUE(m->HasProperty("_MainTex"));
  // A property the scene did not write, on a material of this shader, must be reported as absent.
  EXPECT_FALSE(m->HasProperty("_BaseColor"));
  EXPECT_EQ(screen->lightmapIndex, 2);
  EXPECT_EQ(screen->lightmapScaleOffset, Vec4(0.5f, 0.5f, 0.25f, 0));
  // ChairA has no lightmap in its scene data, and -1 is the value that stands for none.
  EXPECT_EQ(a->lightmapIndex, -1);
}

TEST_F(Materials, CloneKeepsNamedAssetsSharedAndCopiesInlineOnes) {
  GameObject* chair = world.scene().Instantiate(*world.Find("ChairA"));
  // Equal pointers show that cloning took no private copy of the named asset.
  EXPECT_EQ(chair->GetComponent<MeshRenderer>()->sharedMaterial(), b->sharedMaterial());
  auto* screen = world.Find("Screen")->GetComponent<MeshRenderer>();
  // The screen is turned green before it is cloned, so a clone built from the scene text, which
  // says red, would be caught.
  screen->material()->SetColor(Color(0, 1, 0, 1));
  GameObject* copy = world.scene().Instantiate(*world.Find("Screen"));
  MaterialRef copied = copy->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_NE(copied, nullptr);
  // The clone needs a material object of its own; otherwise recolouring one screen would recolour
  // the other.
  EXPECT_NE(copied, screen->sharedMaterial());
  EXPECT_EQ(copied->color(), Color(0, 1, 0, 1)) << "a copy starts as the original is now";
  EXPECT_EQ(copied->mainTexture(), assets->FindTexture("Grain"));
}

TEST(MaterialScene, UnknownMaterialOrBadPropertyRefusesTheScene) {
  struct Case {
    const char* materials;
    const char* message;
  };
  // Each row spoils one thing: an unknown material, a colour with two numbers, an unknown texture,
  // and a boolean where a number belongs. The message is looked for as a part of the error, so the
  // text around it may change.
  const Case cases[] = {
      {R"(["NoSuchMaterial"])", "no material 'NoSuchMaterial'"},
      {R"([{ "_Color": [1, 2] }])", "_Color: expected a colour"},
      {R"([{ "_MainTex": "NoSuchTexture" }])", "no texture 'NoSuchTexture'"},
      {R"([{ "_Flag": true }])", "_Flag: expected a number"},
  };
  for (const Case& c : cases) {
    TestWorld world;
    std::string error;
    // The row's text is put in as the value of "materials", and the string after it closes the
    // component, the object and the scene. A row must therefore be a complete JSON value.
    EXPECT_FALSE(world.LoadScene(std::string(R"({ "objects": [ { "name": "Wall", "components": [
        { "component": "MeshRenderer", "materials": )") + c.materials + "} ] } ] }",
                                 &error));
    // The error must also name the object, so that whoever edits a scene can find the bad entry.
    EXPECT_NE(error.find("Wall"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.materials << " -> " << error;
  }
}

TEST(Renderers, WorldBoundsFollowTheTransform) {
  TestWorld world;
  GameObject* g = world.Create("Crate");
  g->AddComponent<MeshFilter>()->mesh = MeshLibrary::Of(world.engine())->Find("Box");
  auto* r = g->AddComponent<MeshRenderer>();
  g->transform().SetPosition(Vec3(2, 0, 0));
  g->transform().SetLocalScale(Vec3(2, 1, 1));
  // Box reaches from -0.5 to 0.5 on each axis. Scaled by 2 along X it spans -1 to 1, and moved by
  // 2 it spans 1 to 3.
  EXPECT_EQ(r->bounds().min, Vec3(1, -0.5f, -0.5f));
  EXPECT_EQ(r->bounds().max, Vec3(3, 0.5f, 0.5f));

  GameObject* s = world.Create("Reticle");
  auto* sr = s->AddComponent<SpriteRenderer>();
  auto tex = std::make_shared<Texture>("Dot", 50, 100);
  // The whole 50 by 100 picture at 100 pixels per unit is 0.5 wide and 1 high. With the pivot at
  // (0, 0) the sprite grows right and up from its position, from (0, 1, 3) to (0.5, 2, 3).
  sr->sprite = MakeSprite(tex, Vec4(0, 0, 50, 100), Vec2(0, 0), 100);
  s->transform().SetPosition(Vec3(0, 1, 3));
  EXPECT_EQ(sr->bounds().min, Vec3(0, 1, 3));
  EXPECT_EQ(sr->bounds().max, Vec3(0.5f, 2, 3));
  // The far corner itself counts as inside, even though these bounds have no depth.
  EXPECT_TRUE(sr->bounds().Contains(Vec3(0.5f, 2, 3)));
}

}  // namespace
}  // namespace nw
