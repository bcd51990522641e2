// Cameras: the main camera lookup, aspect following the screen, and the rays and screen points
// the look and reticle code rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

Camera* AddCamera(TestWorld& w, const std::string& name, const std::string& tag) {
  GameObject* g = w.Create(name);
  g->SetTag(tag);
  return g->AddComponent<Camera>();
}

// Each step takes away the camera that currently wins and checks who comes next. The untagged Tray
// camera must never be chosen, even when no other is left.
TEST(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
  TestWorld world;
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  AddCamera(world, "Tray", "Untagged");
  Camera* eyes = AddCamera(world, "Eyes", "MainCamera");
  Camera* menu = AddCamera(world, "MenuCam", "MainCamera");
  EXPECT_EQ(Camera::main(world.engine()), eyes);
  eyes->SetEnabled(false);
  EXPECT_EQ(Camera::main(world.engine()), menu);
  // Switching off the whole object must count the same as disabling the camera component.
  menu->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  // Enabled again, Eyes is found once more, while MenuCam stays out because its object is
  // inactive.
  eyes->SetEnabled(true);
  EXPECT_EQ(Camera::main(world.engine()), eyes);
  world.scene().Destroy(&eyes->gameObject());
  world.Step();
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  EXPECT_EQ(RenderWorld::Of(world.engine())->cameras().size(), 1u) << "only the tray camera is left";
}

TEST(CameraAspect, FollowsTheScreenUntilSetAndAfterReset) {
  TestWorld world;
  Camera* cam = AddCamera(world, "Eyes", "MainCamera");
  Screen& screen = RenderWorld::Of(world.engine())->screen();
  screen.SetResolution(1600, 800, false);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->SetAspect(1.0f);
  screen.SetResolution(1200, 800, false);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  cam->ResetAspect();
  // The reset takes the screen as it is now, 1200 / 800 = 1.5, not the 2.0 from before the aspect
  // was set.
  EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
  // The screen still gives 1.5, so 2.0 can only come from the texture's 256 / 128.
  cam->targetTexture = std::make_shared<Texture>("Monitor", 256, 128);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f) << "a camera drawing into a texture follows the texture";
}

// The numbers are chosen for easy sums: aspect 2, a 90 degree view, the near plane at 0.5 and the
// eye at (1, 2, 3) looking along +X. The world owns the camera; cam only points to it.
class CameraRays : public testing::Test {
 protected:
  void SetUp() override {
    RenderWorld::Of(world.engine())->screen().SetResolution(1000, 500, false);
    cam = AddCamera(world, "Eyes", "MainCamera");
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    cam->transform().SetPosition(Vec3(1, 2, 3));
    cam->transform().SetEulerAngles(Vec3(0, 90, 0));  // looking along +X
  }
  TestWorld world;
  Camera* cam = nullptr;
};

TEST_F(CameraRays, ViewportCentreRayStartsOnTheNearPlaneAlongForward) {
  Ray r = cam->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
  // The ray starts on the near plane, not in the eye: 1 + 0.5 = 1.5 along X.
  EXPECT_NEAR(r.origin.x, 1.5f, 1e-5f);
  EXPECT_NEAR(r.origin.y, 2.0f, 1e-5f);
  EXPECT_NEAR(r.origin.z, 3.0f, 1e-5f);
  EXPECT_NEAR(r.direction.x, 1.0f, 1e-5f);
  // The top edge of a 90 degree view is 45 degrees up.
  Ray top = cam->ViewportPointToRay(Vec3(0.5f, 1.0f, 0));
  EXPECT_NEAR(top.direction.y, std::sqrt(0.5f), 1e-5f);
}

TEST_F(CameraRays, WorldAndScreenPointsRoundTrip) {
  const Vec3 ahead(11, 2, 3);  // 10 m straight ahead
  Vec3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 500, 1e-3f);
  EXPECT_NEAR(s.y, 250, 1e-3f);
  // Screen z is the distance from the eye along the view, 11 - 1 = 10, and not the 9.5 from the
  // near plane.
  EXPECT_NEAR(s.z, 10, 1e-4f);
  // Seen from the eye this point is 5 ahead, 1.5 up and 2 to the right, which makes the viewport
  // point (0.6, 0.65, 5). Being off centre, it would show a mixed-up axis or sign.
  const Vec3 offAxis(6, 3.5f, 1);
  Vec3 v = cam->WorldToViewportPoint(offAxis);
  Vec3 back = cam->ViewportToWorldPoint(v);
  EXPECT_NEAR(glm::length(back - offAxis), 0, 1e-4f);
  Ray r = cam->ScreenPointToRay(cam->WorldToScreenPoint(offAxis));
  // The direction is measured from the ray's own origin, since that is not the camera's position.
  // A dot product of 1 between unit vectors means they point the same way.
  const Vec3 toPoint = glm::normalize(offAxis - r.origin);
  EXPECT_NEAR(glm::dot(toPoint, r.direction), 1, 1e-5f);
}

TEST_F(CameraRays, OrthographicRaysAreParallel) {
  cam->orthographic = true;
  cam->orthographicSize = 2;
  Ray corner = cam->ViewportPointToRay(Vec3(1, 1, 0));
  // With a perspective view the corner ray would lean outwards; here it keeps the camera's forward
  // direction.
  EXPECT_NEAR(corner.direction.x, 1, 1e-5f);
  // Half height 2, aspect 2: the corner is 4 to the side (−Z when looking along +X) and 2 up.
  EXPECT_NEAR(corner.origin.y, 4.0f, 1e-5f);
  // Z is 3 - 4 = -1, and the height checked above is 2 + 2 = 4.
  EXPECT_NEAR(corner.origin.z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace nw
