// Light as the player sees it in the house: the flashlight throws a shadow behind what it
// lights, a lamp stays in its room, the flashlight's disc is there at every level, and painted
// surfaces repeat over a wall in metres instead of stretching across it.
#include "tests/gl/GlSceneFixture.h"

namespace nw::testing {
namespace {

const Color kGrey(0.8f, 0.8f, 0.8f, 1.0f);

class LightScene : public GlScene {
 protected:
  MeshRenderer* AddSlab(Vec3 position, Vec3 size, Color color = kGrey, Transform* parent = nullptr) {
    MeshRenderer* r = AddBox(color, position);
    r->transform().SetLocalScale(size);
    if (parent) r->transform().SetParent(parent, true);
    return r;
  }
  Light* AddFlashlight(Vec3 position) {
    Light* l = AddLight(LightType::Spot, position, Vec3(0.0f), 2.0f);
    l->spotAngle = 60;
    l->shadows = LightShadows::Soft;
    return l;
  }
  // The brightness of the picture where `world` lands.
  float BrightnessAt(Camera& camera, Vec3 world) {
    const Vec3 v = camera.WorldToViewportPoint(world);
    const int x = static_cast<int>(v.x * kWidth), y = static_cast<int>(v.y * kHeight);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < kWidth && y < kHeight) << "off the picture: " << x << ", " << y;
    return Brightness(Pixel(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1)));
  }
};

TEST_F(LightScene, TheFlashlightLeavesAShadowBehindABoxAndLightsTheWallBesideIt) {
  // The light straight down the room at the wall, the box between; the camera off to the side
  // so the box does not hide its own shadow.
  Camera* camera = AddCamera();
  camera->transform().SetPosition(Vec3(-2, 0, -6));
  AddSlab(Vec3(0, 0, 3.1f), Vec3(12, 12, 0.2f));
  AddSlab(Vec3(0, 0, -1), Vec3(0.6f, 0.6f, 0.6f));
  AddFlashlight(Vec3(0, 0, -5));
  const Vec3 behind(0, 0, 2.95f), beside(-1.6f, 0, 2.95f);
  for (int level = 1; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderWorld().quality().SetLevel(level);
    Draw();
    const float lit = BrightnessAt(*camera, beside);
    EXPECT_GT(lit, 0.5f);
    EXPECT_LT(BrightnessAt(*camera, behind), lit * 0.25f);
  }
  // Without shadows (the lowest level) the same spot is lit: the dark was the box's shadow.
  renderWorld().quality().SetLevel(0);
  Draw();
  EXPECT_GT(BrightnessAt(*camera, behind), BrightnessAt(*camera, beside) * 0.6f);
}

TEST_F(LightScene, AKitchenLampDoesNotLightTheHallwayWallThroughTheWallBetween) {
  // The kitchen (x -2.5..2.5) and the hallway east of it, the lamp near their shared wall, the
  // camera in the hallway looking at its far wall, which faces the lamp.
  Camera* camera = AddCamera();
  camera->transform().SetPosition(Vec3(3.0f, 1, 0));
  camera->transform().SetEulerAngles(Vec3(0, 90, 0));
  GameObject* kitchen = world.Create("Kitchen");
  AddSlab(Vec3(0, -0.05f, 0), Vec3(5, 0.1f, 5), kGrey, &kitchen->transform());
  AddSlab(Vec3(2.55f, 1.35f, 0), Vec3(0.1f, 2.7f, 5), kGrey, &kitchen->transform());
  GameObject* hallway = world.Create("Hallway");
  AddSlab(Vec3(5.5f, 1.35f, 0), Vec3(0.1f, 2.7f, 5), kGrey, &hallway->transform());
  Light* lamp = AddLight(LightType::Point, Vec3(1.5f, 1.5f, 0), Vec3(0.0f), 1.5f);
  lamp->range = 6;
  const Vec3 hallWall(5.45f, 1.2f, 0.3f);

  // On its own, the lamp shines through walls (that is what the rooms stop), unless it is one
  // of the lamps that casts shadows (from high graphics up).
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderWorld().quality().SetLevel(level);
    Draw();
    if (QualitySettings::levels()[static_cast<size_t>(level)].roomLightShadows > 0)
      EXPECT_LT(BrightnessAt(*camera, hallWall), 0.03f);
    else
      EXPECT_GT(BrightnessAt(*camera, hallWall), 0.3f);
  }

  lamp->transform().SetParent(&kitchen->transform(), true);
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderWorld().quality().SetLevel(level);
    Draw();
    EXPECT_LT(BrightnessAt(*camera, hallWall), 0.03f);
  }
}

TEST_F(LightScene, TheFlashlightsDiscShowsAtEveryLevel) {
  Camera* camera = AddCamera();
  AddSlab(Vec3(0, 0, 3), Vec3(20, 20, 0.2f));
  AddFlashlight(Vec3(0, 0, -5));
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderWorld().quality().SetLevel(level);
    Draw();
    const float centre = BrightnessAt(*camera, Vec3(0, 0, 2.85f));
    EXPECT_GT(centre, 0.6f);
    EXPECT_LT(Brightness(Pixel(2, 2)), centre * 0.2f) << "the disc has an edge";
  }
}

TEST_F(LightScene, APaintedSurfaceRepeatsEveryTileSizeAcrossAWall) {
  // A picture half dark, half light; with a tile of 1 m a 4 m wall shows it four times over.
  Camera* camera = AddCamera();
  auto picture = std::make_shared<Texture>("Halves", 2, 1);
  picture->filterMode = FilterMode::Point;
  picture->SetPixel(0, 0, Color(0.2f, 0.2f, 0.2f, 1));
  picture->SetPixel(1, 0, Color(1.0f));
  picture->Apply();
  MeshRenderer* wall = AddSlab(Vec3(0, 0, 0), Vec3(4, 2, 0.1f), Color(1, 1, 1, 1));
  wall->sharedMaterial()->SetShader("Unlit/Texture");
  wall->sharedMaterial()->SetMainTexture(picture);
  wall->sharedMaterial()->SetFloat("_TileSize", 1.0f);
  Draw();
  for (float x : {-1.75f, -0.75f, 0.25f, 1.25f}) {
    SCOPED_TRACE(x);
    EXPECT_LT(BrightnessAt(*camera, Vec3(x, 0, -0.06f)), 1.0f);
    EXPECT_GT(BrightnessAt(*camera, Vec3(x + 0.5f, 0, -0.06f)), 2.5f);
  }
}

}  // namespace
}  // namespace nw::testing
