// The scene as the player sees it: geometry where it stands, lights that decide what is seen,
// material and scene-wide looks, sprites, the interface overlay, fades and the headset's two eyes.
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/xr/ScreenFade.h"
#include "engine/xr/XRManager.h"
#include "tests/gl/GlSceneFixture.h"

namespace nw::testing {
namespace {

// The unit box 5 m away covers about ±10 pixels around the centre of the 160 x 120 picture.
TEST_F(GlScene, UnlitBoxShowsItsColourWhereItStandsAndTheBackgroundElsewhere) {
  AddCamera();
  // Naming "Unlit/Color" keeps lighting out of the check: the scene has no light, yet the drawn
  // pixel must equal the given colour.
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  const auto stats = Draw();
  EXPECT_GE(stats.drawCalls, 1);
  EXPECT_TRUE(Near(Centre(), Color(0.9f, 0.1f, 0.1f, 1)));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + 5, kHeight / 2 - 5), Color(0.9f, 0.1f, 0.1f, 1)));
  // Two opposite corners, then points 20 pixels right of and above or below the centre, which
  // clear the box's edge at about 10 pixels.
  for (auto [x, y] : {std::pair{2, 2}, {kWidth - 3, kHeight - 3}, {kWidth / 2 + 20, kHeight / 2}, {kWidth / 2, kHeight / 2 + 20}})
    EXPECT_TRUE(Near(Pixel(x, y), kBackground)) << "at " << x << ", " << y;
}

TEST_F(GlScene, BoxMovedAsideLeavesTheCentreToTheBackground) {
  AddCamera();
  // Half a metre covers about 10 pixels here, so 1.5 m moves the box roughly 30 pixels; its near
  // edge then stays some 20 pixels clear of the centre.
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(1.5f, 0, 0), "Unlit/Color");
  Draw();
  EXPECT_TRUE(Near(Centre(), kBackground));
  // +X is the camera's right.
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + 31, kHeight / 2), Color(0.9f, 0.1f, 0.1f, 1)));
}

struct LightCase {
  const char* name;
  std::function<void(GlScene&)> addLight;  // null: no light at all
  // Chooses which of the two brightness limits the centre pixel is held to.
  bool lit;
};

class LightsMatter : public GlScene, public ::testing::WithParamInterface<LightCase> {
 public:
  // Public forwarder for the case table: its lambdas are not fixture members and receive a plain
  // GlScene&. Their static_cast down to LightsMatter holds because the test body passes its own
  // *this.
  void AddLightTo(LightType type, Vec3 position, Vec3 euler) { AddLight(type, position, euler); }
};

TEST_P(LightsMatter, DarkSceneIsBlackUntilALightReachesTheBox) {
  AddCamera();
  AddBox(Color(1.0f));
  // The nullptr of the NoLight case makes an empty std::function, which tests false; calling it
  // would throw std::bad_function_call.
  if (GetParam().addLight) GetParam().addLight(*this);
  Draw();
  // The limits lie far apart on purpose: a centre between 0.02 and 0.6 fails either way, so a
  // faintly lit box counts neither as lit nor as dark.
  if (GetParam().lit) EXPECT_GT(Brightness(Centre()), 0.6f) << GetParam().name;
  else EXPECT_LT(Brightness(Centre()), 0.02f) << GetParam().name;
}

// The camera looks along +Z at the face at z = -0.5, and a light with zero rotation shines the
// same way. A point light at z = -2 is 1.5 m from that face, one at z = -12 is 11.5 m away, and
// one at z = 2 reaches just the far side. The two directional cases share a position and differ in
// their turn alone. The closing lambda makes each name part of the test's name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lights, LightsMatter,
    ::testing::Values(
        LightCase{"NoLight", nullptr, false},
        LightCase{"PointInFront", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Point, Vec3(0, 0, -2), Vec3(0)); }, true},
        LightCase{"PointBeyondItsRange", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Point, Vec3(0, 0, -12), Vec3(0)); }, false},
        LightCase{"PointBehindTheBox", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Point, Vec3(0, 0, 2), Vec3(0)); }, false},
        LightCase{"SpotAimedAtTheBox", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Spot, Vec3(0, 0, -3), Vec3(0)); }, true},
        LightCase{"SpotAimedAway", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Spot, Vec3(0, 0, -3), Vec3(0, 90, 0)); }, false},
        LightCase{"DirectionalAlongTheView", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Directional, Vec3(0, 5, 0), Vec3(0)); }, true},
        LightCase{"DirectionalFromBehind", [](GlScene& s) { static_cast<LightsMatter&>(s).AddLightTo(LightType::Directional, Vec3(0, 5, 0), Vec3(0, 180, 0)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlScene, EveryQualityLevelLightsTheBoxButOnlyAtTheLowestIsThereNoMultisampling) {
  AddCamera();
  AddBox(Color(1.0f));
  AddLight(LightType::Point, Vec3(0, 0, -2));
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    // The scene is kept and just the level changes, so each pass also shows that a switch between
    // levels takes effect in the next draw.
    renderWorld().quality().SetLevel(level);
    Draw();
    EXPECT_GT(Brightness(Centre()), 0.6f) << "level " << level;
    // Compares whether there is multisampling, not how much, since OpenGL may grant a different
    // sample count than was asked for.
    EXPECT_EQ(renderer_->msaaSamples() > 0, QualitySettings::levels()[static_cast<size_t>(level)].msaaSamples > 0)
        << "level " << level;
  }
}

TEST_F(GlScene, AmbientEmissionFogAndTransparencyChangeTheColour) {
  AddCamera();
  MeshRenderer* box = AddBox(Color(1.0f, 1.0f, 1.0f, 1.0f));
  // With no light in the scene, ambient is the sole source: white times 0.5 gives the 0.5 grey
  // expected below.
  renderWorld().settings().ambient.color = Color(0.5f, 0.5f, 0.5f, 1);
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(0.5f, 0.5f, 0.5f, 1))) << "ambient only";

  // Each step clears what the one before it set, because all of them share one scene and one
  // material; leftover ambient would add to the emission.
  renderWorld().settings().ambient.color = Color(0.0f);
  box->sharedMaterial()->SetColor("_EmissionColor", Color(0, 0.6f, 0, 1));
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(0, 0.6f, 0, 1))) << "emission";

  // Must be a reference: a copy would leave the scene's own settings untouched.
  auto& fog = renderWorld().settings().fog;
  fog.enabled = true;
  fog.mode = FogMode::Linear;
  fog.start = 0;
  // Linear fog leaves (end - distance) / (end - start) of the surface: (4 - 4.5) / 4 is below zero
  // and clamps to none, so even the emission still set on the box is hidden.
  fog.end = 4;  // the box face stands 4.5 m away: all fog
  fog.color = Color(0.8f, 0.7f, 0.6f, 1);
  Draw();
  EXPECT_TRUE(Near(Centre(), fog.color)) << "fog";
  fog.enabled = false;

  box->sharedMaterial()->SetColor("_EmissionColor", Color(0.0f));
  box->sharedMaterial()->SetShader("Unlit/Color");
  // Alpha 0.5 weighs box and background equally, hence the plain average expected below.
  box->sharedMaterial()->SetColor(Color(1, 0, 0, 0.5f));
  Draw();
  EXPECT_TRUE(Near(Centre(), (Color(1, 0, 0, 1) + kBackground) * 0.5f)) << "half transparent";
}

TEST_F(GlScene, ReticleSpriteSitsAtTheCentreInFrontOfTheBox) {
  AddCamera();
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  auto texture = std::make_shared<Texture>("Reticle", 8, 8);
  GameObject* g = world.Create("Reticle");
  // One metre from the camera and well ahead of the box face, so the sprite has to win on depth.
  g->transform().SetPosition(Vec3(0, 0, -4));
  auto* sprite = g->AddComponent<SpriteRenderer>();
  // 8 texels at 100 per unit make 0.08 m. At 1 m that spans about 4 pixels either side of the
  // centre, so the check 8 pixels out falls past the sprite but still on the box.
  sprite->sprite = MakeSprite(texture, Vec4(0, 0, 8, 8), Vec2(0.5f), 100);  // 8 cm across
  sprite->color = Color(0, 1, 0, 1);
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + 8, kHeight / 2), Color(0.9f, 0.1f, 0.1f, 1))) << "the box around it";
}

TEST_F(GlScene, ScreenCanvasDrawsItsImageAndTextOverTheScene) {
  AddCamera();
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  GameObject* canvas = world.Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* dot = world.Create("Dot", &canvas->transform());
  // Six pixels wide about the centre, so it ends 3 pixels out and the check at +6 sees the box
  // again.
  dot->AddComponent<RectTransform>()->sizeDelta = Vec2(6, 6);
  dot->AddComponent<Image>()->color = Color(1, 1, 0, 1);
  GameObject* label = world.Create("Label", &canvas->transform());
  auto* rect = label->AddComponent<RectTransform>();
  // Anchors and pivot at zero pin the label's corner to the picture's origin, so it fills x 0 to
  // 59 and y 0 to 29, the very area counted below.
  rect->anchorMin = rect->anchorMax = Vec2(0, 0);
  rect->pivot = Vec2(0, 0);
  rect->sizeDelta = Vec2(60, 30);
  auto* text = label->AddComponent<Text>();
  text->text = "WWW";
  text->fontSize = 20;
  text->color = Color(1.0f);
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(1, 1, 0, 1)));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + 6, kHeight / 2), Color(0.9f, 0.1f, 0.1f, 1)));
  int inked = 0;
  // Counts nearly white pixels alone, so dim letter edges are left out; the lower bound of 40
  // avoids tying the test to exact glyph shapes.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) inked += Brightness(Pixel(x, y)) > 2.5f;
  EXPECT_GT(inked, 40) << "the label's letters";
  EXPECT_TRUE(Near(Pixel(100, 10), kBackground)) << "nothing beyond the label";
}

TEST_F(GlScene, ScreenFadeDarkensTheWholeView) {
  Camera* camera = AddCamera();
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  auto* fade = camera->gameObject().AddComponent<ScreenFade>();
  fade->fadeTime = 1;
  fade->FadeToBlack();
  // Half of the one-second fade; the wide limits below ask for a dimmed box, not for a particular
  // fade curve.
  world.StepSeconds(0.5);
  Draw();
  EXPECT_GT(Brightness(Centre()), 0.2f);
  EXPECT_LT(Brightness(Centre()), 0.8f) << "half way";
  // Brings the total to 1.5 s, past the fade's end, so black must also hold once it is reached.
  world.StepSeconds(1);
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(0, 0, 0, 1)));
  EXPECT_TRUE(Near(Pixel(3, 3), Color(0, 0, 0, 1)));
}

TEST_F(GlScene, HeadsetDrawsOneViewPerEyeAndTheFadeDarkensBoth) {
  Camera* camera = AddCamera();
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  auto* xr = XRManager::Of(world.engine());
  xr->InitializeLoader();
  // Initialization is spread over frames, so the world has to be stepped before the subsystems are
  // started; the assertion stops the test if it has not finished.
  world.Step(xr->initializationFrames + 1);
  ASSERT_TRUE(xr->isInitializationComplete());
  xr->StartSubsystems();
  Draw();
  const Color red(0.9f, 0.1f, 0.1f, 1);
  // Each eye gets half of the 160 pixels, so the view centres lie at x = 40 and x = 120, while x =
  // 80 is the seam, at the edge of both views.
  EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), red)) << "left eye";
  EXPECT_TRUE(Near(Pixel(3 * kWidth / 4, kHeight / 2), red)) << "right eye";
  EXPECT_TRUE(Near(Centre(), kBackground)) << "between the eyes' views";

  auto* fade = camera->gameObject().AddComponent<ScreenFade>();
  fade->fadeTime = 0.25f;
  fade->FadeToBlack();
  // Twice the fade time, so the fade is complete; a single component on the one camera has to
  // cover both halves.
  world.StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), Color(0, 0, 0, 1)));
  EXPECT_TRUE(Near(Pixel(3 * kWidth / 4, kHeight / 2), Color(0, 0, 0, 1)));
}

TEST_F(GlScene, HeadPoseTurnsBothEyesAwayFromTheBox) {
  AddCamera();
  AddBox(Color(0.9f, 0.1f, 0.1f, 1.0f), Vec3(0.0f), "Unlit/Color");
  auto* xr = XRManager::Of(world.engine());
  xr->InitializeLoader();
  world.Step(xr->initializationFrames + 1);
  xr->StartSubsystems();
  // The head turned 15 degrees to the right; head tracking turns the camera in the next frame.
  world.input().state().headRotation = math::Euler(Vec3(0, 15, 0));
  world.Step();
  const auto stats = renderer_->Render(target().framebuffer(), kWidth, kHeight, true);
  // Two eye views still count as one camera.
  EXPECT_EQ(stats.cameras, 1);
  Read();
  // At 5 m a 15 degree turn shifts the view by about 5 x tan 15° = 1.34 m, more than the box's
  // half metre, so both centres are clear of it.
  EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), kBackground)) << "left eye";
  EXPECT_TRUE(Near(Pixel(3 * kWidth / 4, kHeight / 2), kBackground)) << "right eye";
  // Turned right, the box drifts to the left edge of each eye's view.
  bool seen = false;
  // Scans the whole left half of the left eye's view, so the test does not depend on the exact
  // column where the box lands.
  for (int x = 0; x < kWidth / 4; ++x) seen |= Near(Pixel(x, kHeight / 2), Color(0.9f, 0.1f, 0.1f, 1));
  EXPECT_TRUE(seen) << "the box left of the left eye's centre";
}

}  // namespace
}  // namespace nw::testing
