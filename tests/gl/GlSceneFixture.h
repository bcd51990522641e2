#pragma once
// A small scene drawn offscreen through the real renderer: an engine, an EGL context without a
// display, the renderer and a picture to read back. Tests skip when this machine can give no
// offscreen GL context at all.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/window/OffscreenContext.h"
#include "tests/support/TestWorld.h"

namespace nw::testing {

class GlScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;
  static inline const Color kBackground{0.1f, 0.2f, 0.6f, 1.0f};

  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(&error);
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error;
    renderer_ = gl::GlRenderer::Create(world.engine(), &error);
    ASSERT_TRUE(renderer_) << error;
    target_ = std::make_unique<gl::OffscreenTarget>(kWidth, kHeight);
    renderWorld().screen().SetResolution(kWidth, kHeight, false);
    renderWorld().settings().ambient.color = Color(0.0f);
  }
  void TearDown() override {
    target_.reset();
    renderer_.reset();
    context_.reset();
  }

  RenderWorld& renderWorld() { return *RenderWorld::Of(world.engine()); }

  // A camera 5 m in front of the origin, looking at it along +Z.
  Camera* AddCamera(const std::string& name = "Camera") {
    GameObject* g = world.Create(name);
    g->SetTag("MainCamera");
    g->transform().SetPosition(Vec3(0, 0, -5));
    Camera* c = g->AddComponent<Camera>();
    c->clearFlags = ClearFlags::SolidColor;
    c->backgroundColor = kBackground;
    return c;
  }

  MeshRenderer* AddBox(Color color, Vec3 position = Vec3(0.0f), std::string shader = "Standard") {
    GameObject* g = world.Create("Box");
    g->transform().SetPosition(position);
    g->AddComponent<MeshFilter>()->mesh = MeshLibrary::Of(world.engine())->Find("Box");
    auto* r = g->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>("BoxMaterial", shader);
    m->SetColor(color);
    r->SetSharedMaterial(m);
    return r;
  }

  Light* AddLight(LightType type, Vec3 position, Vec3 eulerAngles = Vec3(0.0f), float intensity = 1) {
    GameObject* g = world.Create("Light");
    g->transform().SetPosition(position);
    g->transform().SetEulerAngles(eulerAngles);
    Light* l = g->AddComponent<Light>();
    l->lightType = type;
    l->intensity = intensity;
    l->range = 10;
    l->spotAngle = 40;
    return l;
  }

  // Steps one frame, draws it and keeps the picture.
  gl::RenderStats Draw() {
    world.Step();
    const auto stats = renderer_->Render(target_->framebuffer(), kWidth, kHeight, true);
    Read();
    return stats;
  }
  void Read() { pixels_ = target_->ReadPixels(); }
  gl::OffscreenTarget& target() { return *target_; }
  // The drawn colour at a pixel counted from the bottom left.
  Color Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return Color(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
  }
  Color Centre() const { return Pixel(kWidth / 2, kHeight / 2); }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  TestWorld world;
  std::unique_ptr<gl::GlRenderer> renderer_;

 private:
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<gl::OffscreenTarget> target_;
  std::vector<uint8_t> pixels_;
};

// Colours match within what 8-bit channels and blending round away.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 0.03f) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance)
      return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                           << ") where (" << expected.r << ", " << expected.g << ", "
                                           << expected.b << ") was expected";
  return ::testing::AssertionSuccess();
}

inline float Brightness(Color c) { return c.r + c.g + c.b; }

}  // namespace nw::testing
