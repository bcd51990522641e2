// The picture's effects as a player sees them: a glowing bulb blooms into the dark around it, the
// story moments' blur softens an edge, the ultra level parts red from blue towards the corners,
// the flashlight's beam glows in the air at high graphics, and a level played without the
// settings object still shows its graphics level's effects.
#include "engine/render/PostProcessing.h"
#include "tests/gl/GlSceneFixture.h"

namespace nw::testing {
namespace {

class PostScene : public GlScene {
 protected:
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    camera = AddCamera();
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->gameObject().AddComponent<PostProcessing>();
  }
  // The record the camera reads, as the settings object would write it.
  PostProcessSettings& Record() { return renderWorld().settings().postProcess("Default"); }
  // A small box glowing white in the middle of the view.
  MeshRenderer* AddBulb(Vec3 position = Vec3(0.0f), Vec3 size = Vec3(0.4f)) {
    MeshRenderer* r = AddBox(Color(1, 1, 1, 1), position);
    r->transform().SetLocalScale(size);
    r->sharedMaterial()->SetColor("_EmissionColor", Color(1, 1, 1, 1));
    return r;
  }
  // Brightness summed over a ring of pixels `from` to `to` pixels out from the centre.
  float Ring(int from, int to) const {
    float sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int dx = x - kWidth / 2, dy = y - kHeight / 2;
        const int d2 = dx * dx + dy * dy;
        if (d2 >= from * from && d2 < to * to) sum += Brightness(Pixel(x, y));
      }
    return sum;
  }
  Camera* camera = nullptr;
};

TEST_F(PostScene, ABulbBloomsIntoTheDarkAroundItAndStaysWhiteInside) {
  renderWorld().quality().SetLevel(3);
  AddBulb();
  Record().BloomEnabled = false;
  Draw();
  const float ringWithout = Ring(12, 24);
  const float inside = Brightness(Centre());
  Record().BloomEnabled = true;
  Draw();
  const float ringWith = Ring(12, 24);
  EXPECT_GT(ringWith, ringWithout + 3.0f) << "the glow reaches past the bulb's edge";
  EXPECT_GT(Brightness(Centre()), inside - 0.05f) << "the bulb itself stays as bright";
  EXPECT_LT(Ring(50, 60), 1.0f) << "the glow fades before the edges of the picture";
}

TEST_F(PostScene, OnlyWhatGlowsBlooms) {
  // A plain white wall lit to mid grey: bright, but not glowing.
  renderWorld().quality().SetLevel(3);
  MeshRenderer* wall = AddBox(Color(1, 1, 1, 1), Vec3(0, 0, 1));
  wall->transform().SetLocalScale(Vec3(1.0f, 1.0f, 0.1f));
  renderWorld().settings().ambient.color = Color(0.55f, 0.55f, 0.55f, 1);
  Record().BloomEnabled = false;
  Draw();
  const float without = Ring(14, 30);
  Record().BloomEnabled = true;
  Draw();
  EXPECT_NEAR(Ring(14, 30), without, 0.5f);
}

TEST_F(PostScene, TheStoryBlurSoftensAnEdgeOnlyWhileItIsOn) {
  renderWorld().quality().SetLevel(2);
  AddBulb(Vec3(-1.5f, 0, 0), Vec3(3, 6, 0.1f));  // the left half of the view white, the right black
  const Vec3 justRight = camera->WorldToViewportPoint(Vec3(0.15f, 0, 0));
  const int x = static_cast<int>(justRight.x * kWidth);
  Draw();
  EXPECT_LT(Brightness(Pixel(x + 2, kHeight / 2)), 0.05f) << "a sharp edge";
  Record().BlurEnabled = true;
  Record().BlurRadius = 0.02f;  // a share of the picture's width: three pixels a step here
  Draw();
  EXPECT_GT(Brightness(Pixel(x + 2, kHeight / 2)), 0.15f) << "light spills over the edge";
  Record().BlurEnabled = false;
  Draw();
  EXPECT_LT(Brightness(Pixel(x + 2, kHeight / 2)), 0.05f);
}

TEST_F(PostScene, UltraPartsRedFromBlueTowardsTheCornersAndHighDoesNot) {
  // A white box near the upper right corner, drawn larger than the other pictures so the few
  // pixels the colours part by show: at ultra its inner edge turns red on one side, blue on the
  // other.
  constexpr int w = 640, h = 480;
  AddBulb(Vec3(2.2f, 1.5f, 0), Vec3(0.8f, 0.8f, 0.1f));
  const int y = static_cast<int>(camera->WorldToViewportPoint(Vec3(2.2f, 1.5f, 0)).y * h);
  auto fringe = [&] {
    world.Step();
    target().Resize(w, h);
    renderer_->Render(target().framebuffer(), w, h, true);
    const std::vector<uint8_t> rgba = target().ReadPixels();
    float most = 0;
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
      most = std::max(most, std::abs(static_cast<float>(rgba[i]) - static_cast<float>(rgba[i + 2])) / 255.0f);
    }
    return most;
  };
  renderWorld().quality().SetLevel(3);
  const float high = fringe();  // the colour grading's own warmth only
  renderWorld().quality().SetLevel(4);
  EXPECT_GT(fringe(), high + 0.1f);
}

TEST_F(PostScene, TheFlashlightsBeamGlowsInTheAirFromHighGraphicsUp) {
  // Nothing in front of the camera but the dark: only the dust in the beam can show.
  Light* flashlight = AddLight(LightType::Spot, Vec3(0.15f, -0.2f, -5), Vec3(0.0f), 2.0f);
  flashlight->shadows = LightShadows::Soft;
  flashlight->spotAngle = 50;
  struct Case {
    int level;
    bool glows;
  };
  for (const Case c : {Case{2, false}, Case{3, true}, Case{4, true}}) {
    SCOPED_TRACE(c.level);
    renderWorld().quality().SetLevel(c.level);
    Draw();
    const float air = Ring(0, 20);
    if (c.glows) EXPECT_GT(air, 5.0f);
    else EXPECT_LT(air, 0.5f);
  }
}

TEST_F(PostScene, ALevelPlayedWithoutTheSettingsObjectShowsItsLevelsEffects) {
  // No record written: the vignette of the level darkens the corners of a grey wall from low
  // graphics up, and the lowest level shows none.
  MeshRenderer* wall = AddBox(Color(1, 1, 1, 1), Vec3(0, 0, 1));
  wall->transform().SetLocalScale(Vec3(20, 20, 0.1f));
  renderWorld().settings().ambient.color = Color(0.5f, 0.5f, 0.5f, 1);
  ASSERT_FALSE(renderWorld().settings().hasPostProcess("Default"));
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderWorld().quality().SetLevel(level);
    Draw();
    const float corner = Brightness(Pixel(1, 1)), centre = Brightness(Centre());
    if (level == 0) EXPECT_NEAR(corner, centre, 0.05f);
    else EXPECT_LT(corner, centre * 0.8f);
  }
  EXPECT_FALSE(renderWorld().settings().hasPostProcess("Default")) << "drawing makes no record";
}

}  // namespace
}  // namespace nw::testing
