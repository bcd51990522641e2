// Still meshes of one material are drawn together, so a furnished room costs a few draws, and a
// mesh that moves leaves its batch and is drawn where it went.
#include "tests/gl/GlSceneFixture.h"

namespace nw::testing {
namespace {

class Batching : public GlScene {
 protected:
  // `count` small boxes in a row right of the centre, all of one material; the first returned.
  MeshRenderer* AddRow(int count, const MaterialRef& material) {
    MeshRenderer* first = nullptr;
    for (int i = 0; i < count; ++i) {
      MeshRenderer* r = AddBox(Color(1.0f), Vec3(0.2f + 2.0f * static_cast<float>(i) / static_cast<float>(std::max(count - 1, 1)), -1.2f, 0.5f));
      r->transform().SetLocalScale(Vec3(0.1f));
      r->SetSharedMaterial(material);
      if (!first) first = r;
    }
    return first;
  }
  int DrawCallsWith(int boxes) {
    world.scene().DestroyAll();
    AddCamera();
    auto material = std::make_shared<Material>("Shared", "Unlit/Color");
    material->SetColor(Color(0.9f, 0.2f, 0.1f, 1.0f));
    AddRow(boxes, material);
    return Draw().drawCalls;
  }
};

TEST_F(Batching, MoreStillBoxesOfOneMaterialAddNoDraws) {
  const int one = DrawCallsWith(1);
  EXPECT_EQ(DrawCallsWith(2), one);
  EXPECT_EQ(DrawCallsWith(30), one);
}

TEST_F(Batching, ABoxThatMovesIsDrawnWhereItWent) {
  AddCamera();
  auto material = std::make_shared<Material>("Shared", "Unlit/Color");
  material->SetColor(Color(0.9f, 0.2f, 0.1f, 1.0f));
  MeshRenderer* mover = AddRow(5, material);
  mover->transform().SetLocalScale(Vec3(1.0f));
  mover->transform().SetPosition(Vec3(0.0f));
  Draw();
  EXPECT_TRUE(Near(Centre(), Color(0.9f, 0.2f, 0.1f, 1.0f)));
  mover->transform().SetPosition(Vec3(0, 1.5f, 0));
  Draw();
  EXPECT_TRUE(Near(Centre(), kBackground)) << "still drawn where it stood";
  const Vec3 seen = Camera::main(world.engine())->WorldToViewportPoint(Vec3(0, 1.5f, 0));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(seen.x * kWidth), static_cast<int>(seen.y * kHeight)), Color(0.9f, 0.2f, 0.1f, 1.0f)));
  // Switched off, it is gone from the picture too.
  mover->SetEnabled(false);
  Draw();
  EXPECT_TRUE(Near(Pixel(static_cast<int>(seen.x * kWidth), static_cast<int>(seen.y * kHeight)), kBackground));
}

}  // namespace
}  // namespace nw::testing
