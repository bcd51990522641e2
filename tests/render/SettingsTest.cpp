// Global render state: quality levels, the screen, shader globals, what a backend walks, and
// pictures read from the content folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace nw {
namespace {

// A level is an index into the list of names, so the order is part of what is checked. Levels
// outside 0 to 4 go to the nearest end: -3 becomes 0 and 9 becomes 4.
TEST(Quality, FiveLevelsInMenuOrderAndOutOfRangeIsClamped) {
  const std::array<std::string, 5> expected{"VERY LOW", "LOW", "MEDIUM", "HIGH", "ULTRA"};
  EXPECT_EQ(QualitySettings::names(), expected);
  QualitySettings q;
  struct Case {
    int set;
    int level;
  };
  for (Case c : {Case{0, 0}, Case{4, 4}, Case{2, 2}, Case{-3, 0}, Case{9, 4}}) {
    q.SetLevel(c.set);
    EXPECT_EQ(q.level(), c.level) << c.set;
    EXPECT_EQ(q.name(), expected[static_cast<size_t>(c.level)]);
  }
  // Cheaper levels never spend more than dearer ones.
  for (int i = 1; i < 5; ++i) {
    // Comparing each level with its neighbour is enough to order all five. Equal values are
    // allowed, so two levels may share a setting.
    const auto& lo = QualitySettings::levels()[static_cast<size_t>(i - 1)];
    const auto& hi = QualitySettings::levels()[static_cast<size_t>(i)];
    EXPECT_LE(lo.resolutionScale, hi.resolutionScale);
    EXPECT_LE(lo.msaaSamples, hi.msaaSamples);
    EXPECT_LE(lo.shadowDistance, hi.shadowDistance);
  }
}

TEST(Quality, ShadowDistanceFollowsTheLevelUntilSetAndCheapChangesLandNextFrame) {
  TestWorld world;
  QualitySettings& q = RenderWorld::Of(world.engine())->quality();
  q.SetLevel(4);
  EXPECT_EQ(q.shadowDistance(), QualitySettings::levels()[4].shadowDistance);
  // A distance set by hand replaces the one the level brought, until then read from the level's
  // table.
  q.SetShadowDistance(12);
  EXPECT_EQ(q.shadowDistance(), 12);
  // With false as the second argument the change is left pending, and the next frame clears it.
  q.SetLevel(1, false);
  EXPECT_TRUE(q.changePending());
  world.Step();
  EXPECT_FALSE(q.changePending());
}

TEST(ScreenState, CurrentResolutionIsWhatWasSet) {
  Screen s;
  // The refresh rate is noted first, because a call that gives no rate must keep the old one.
  const Resolution before = s.currentResolution();
  s.SetResolution(1344, 756, true);
  EXPECT_EQ(s.width(), 1344);
  EXPECT_EQ(s.height(), 756);
  EXPECT_EQ(s.currentResolution().refreshRate, before.refreshRate);
  EXPECT_TRUE(s.fullScreen());
  // Width and height are held to at least 1, so 0 and -5 both become 1. The fourth argument
  // replaces the refresh rate.
  s.SetResolution(0, -5, false, 30);
  EXPECT_EQ(s.width(), 1);
  EXPECT_EQ(s.height(), 1);
  EXPECT_EQ(s.currentResolution().refreshRate, 30);
  s.sleepTimeout = Screen::kNeverSleep;
  EXPECT_EQ(s.sleepTimeout, -1);
}

TEST(ShaderState, KeywordsAndGlobalsByName) {
  ShaderGlobals g;
  g.EnableKeyword("DIFFUSE_WRAP_ON");
  // Disabling a keyword that was never enabled is allowed and must not touch the other one.
  g.DisableKeyword("DIFFUSE_WRAP_OFF");
  EXPECT_TRUE(g.IsKeywordEnabled("DIFFUSE_WRAP_ON"));
  g.DisableKeyword("DIFFUSE_WRAP_ON");
  EXPECT_FALSE(g.IsKeywordEnabled("DIFFUSE_WRAP_ON"));
  g.SetFloat("_DiffuseWrapAmount", 0.4f);
  EXPECT_FLOAT_EQ(g.GetFloat("_DiffuseWrapAmount"), 0.4f);
  // Names never set still give usable values: zero for a number and the identity for a matrix,
  // which leaves what it multiplies unchanged.
  EXPECT_EQ(g.GetFloat("_Unset"), 0.0f);
  EXPECT_EQ(g.GetMatrix("_Unset"), Mat4(1.0f));
}

// The lists are read right after each change, with no frame in between, so switching an object or
// a component must update them at once.
TEST(RenderLists, HoldWhatIsEnabledAndActive) {
  TestWorld world;
  std::string error;
  ASSERT_TRUE(world.LoadScene(R"({ "objects": [
    { "name": "Lamp", "components": [ { "component": "Light", "type": "Spot", "color": [2, -1, 0.5],
                                        "spotAngle": 45, "range": 6 } ] },
    { "name": "Hidden", "active": false, "components": [ { "component": "MeshRenderer" } ] },
    { "name": "Wall", "components": [ { "component": "MeshRenderer" } ] },
    { "name": "Eyes", "components": [ { "component": "Camera", "clearFlags": "Nothing" },
                                      { "component": "PostProcessing", "profile": "Menu" } ] }
  ] })", &error)) << error;
  RenderWorld& rw = *RenderWorld::Of(world.engine());
  // The size is asserted before the first item is taken, as indexing an empty list would be
  // undefined.
  ASSERT_EQ(rw.lights().size(), 1u);
  Light* lamp = rw.lights().items()[0];
  EXPECT_EQ(lamp->lightType, LightType::Spot);
  EXPECT_EQ(lamp->color, Color(2, -1, 0.5f, 1)) << "light colours are not clamped";
  auto* cam = world.Find("Eyes")->GetComponent<Camera>();
  EXPECT_EQ(cam->clearFlags, ClearFlags::Nothing);
  // Only Wall counts here: Hidden has a renderer too, but its object is inactive.
  EXPECT_EQ(rw.renderers().size(), 1u);
  world.Find("Hidden")->SetActive(true);
  EXPECT_EQ(rw.renderers().size(), 2u);
  world.Find("Wall")->GetComponent<MeshRenderer>()->SetEnabled(false);
  // Wall's object is still active, yet disabling the renderer alone takes it off the list and
  // leaves Hidden.
  EXPECT_EQ(rw.renderers().items(), std::vector<Renderer*>{world.Find("Hidden")->GetComponent<MeshRenderer>()});

  auto* pp = world.Find("Eyes")->GetComponent<PostProcessing>();
  // The profile is changed after the component was loaded, so finding 0.7 there shows that it uses
  // the world's settings for "Menu" and not values taken at loading.
  rw.settings().postProcess("Menu").VignettePower = 0.7f;
  ASSERT_NE(pp->active(), nullptr);
  EXPECT_FLOAT_EQ(pp->active()->VignettePower, 0.7f);
  pp->SetEnabled(false);
  EXPECT_EQ(pp->active(), nullptr);

  std::string bad;
  // An unknown word for a fixed choice refuses the scene, and the error lists the words that are
  // accepted.
  EXPECT_FALSE(world.LoadScene(R"({ "objects": [ { "name": "Eyes", "components": [
      { "component": "Camera", "clearFlags": "Sometimes" } ] } ] })", &bad, "Bad"));
  EXPECT_NE(bad.find("expected one of Skybox, SolidColor, Depth, Nothing"), std::string::npos) << bad;
}

TEST(Pictures, TexturesAndSpritesLoadFromTheContentFolderOnce) {
  const auto dir = std::filesystem::temp_directory_path() / "nightwake-render-pictures";
  std::filesystem::create_directories(dir / "textures" / "Hand");
  // Two pixels wide, one high: red then blue.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  // The files are written as b, a, c so that the sorted list expected further down cannot come
  // from the order of writing. The last argument is the row length in bytes: 2 pixels of 4 bytes
  // make 8.
  for (const char* n : {"Hand/b", "Hand/a", "Hand/c"})
    ASSERT_TRUE(stbi_write_png((dir / "textures" / (std::string(n) + ".png")).c_str(), 2, 1, 4, pixels, 8));
  std::filesystem::create_directories(dir / "textures" / "Broken");
  { std::FILE* f = std::fopen((dir / "textures" / "Broken" / "x.png").c_str(), "w"); std::fputs("no", f); std::fclose(f); }

  // The assets are built straight on the temporary folder, with no world around them. Names are
  // paths below "textures" without the ending, so "Hand/a" stands for textures/Hand/a.png.
  RenderAssets assets(dir.string());
  std::string error;
  TextureRef t = assets.FindTexture("Hand/a", &error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
  // Alpha goes from a byte to the range 0 to 1: 128 / 255 is about 0.502, hence the tolerance.
  EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);
  // The same pointer coming back shows that the picture was kept and not read a second time.
  EXPECT_EQ(assets.FindTexture("Hand/a"), t);
  SpriteRef s = assets.FindSprite("Hand/a");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture, t);
  // A sprite asked for by a picture's name covers the whole picture, here 2 by 1 pixels, and
  // shares the texture already loaded.
  EXPECT_EQ(s->rect, Vec4(0, 0, 2, 1));

  std::vector<std::string> names;
  for (const auto& tex : assets.LoadAllTextures("Hand")) names.push_back(tex->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Hand/a", "Hand/b", "Hand/c"}));

  EXPECT_EQ(assets.FindTexture("Nothing", &error), nullptr);
  // The list in the error includes Broken/x although it cannot be decoded, so a name being listed
  // does not mean that the picture loads.
  EXPECT_EQ(error, "no texture 'Nothing' (textures: Broken/x, Hand/a, Hand/b, Hand/c)");
  // A file that exists but holds no picture gives null as well, with a different error from that
  // of an unknown name.
  EXPECT_EQ(assets.FindTexture("Broken/x", &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nw
