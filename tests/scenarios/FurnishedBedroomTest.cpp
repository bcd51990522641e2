// The real renderer draws the bedroom's imported furniture: the same view with and without the
// pieces differs across much of the picture and shows far more detail with them, and the
// furniture keeps to the house's muted colours (hardly any pure white or strong colour).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

// The bedroom seen from its south-east corner, lit by a lamp at the eye, the pieces shown or not.
std::string BedroomScene(bool furnished) {
  std::string hidden;
  if (!furnished)
    for (const char* piece : {"Bed", "Chest", "TeddyBear", "Nightstand", "Candle", "Wardrobe", "Chair", "Rug"})
      hidden += std::string(hidden.empty() ? "" : ", ") + R"({ "name": ")" + piece + R"(", "active": false })";
  return R"({ "objects": [
    { "prefab": "House", "children": [ { "name": "Bedroom", "children": [ )" + hidden + R"( ] } ] },
    { "name": "Eye", "position": [1.8, 1.6, -1.9], "rotation": [18, -35, 0], "components": [
        { "component": "Camera", "fieldOfView": 70, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1] } ],
      "children": [
        { "name": "Lamp", "components": [ { "component": "Light", "type": "Spot", "intensity": 1.6, "range": 14, "spotAngle": 80 } ] },
        { "name": "Fill", "components": [ { "component": "Light", "type": "Point", "intensity": 0.6, "range": 9 } ] } ] } ] })";
}

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; }
  int Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
  }
  // Neighbouring pixels that differ by more than an edge's worth.
  int Edges() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 1; x < width; ++x) n += std::abs(Luma(x, y) - Luma(x - 1, y)) > 24;
    return n;
  }
};

class FurnishedBedroom : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* asan = std::getenv("ASAN_OPTIONS");  // the software GL driver's own leaks
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    // The real content, with the two test scenes beside it.
    for (const auto& entry : std::filesystem::directory_iterator(NIGHTWAKE_CONTENT_DIR))
      if (entry.path().filename() != "scenes")
        std::filesystem::create_directory_symlink(entry.path(), dir.path() + "/" + entry.path().filename().string());
    dir.Write("scenes/Furnished.json", BedroomScene(true));
    dir.Write("scenes/Bare.json", BedroomScene(false));
  }

  // False (the test skipped) where there is no GL or no furniture to draw.
  bool Draw(const std::string& scene, Picture& pic) {
    const std::string png = dir.path() + "/" + scene + ".png";
    const RunResult r = RunGame({"--offscreen", "--scene", scene, "--content-dir", dir.path(), "--screenshot", png,
                                 "--at", "0.2", "--dt", "0.05", "--width", "480", "--height", "270", "--data-dir",
                                 dir.path()});
    if (r.exitCode != 0 && r.err.find("no offscreen OpenGL context") != std::string::npos) return false;
    for (const std::string& line : r.out)
      if (line.rfind("Furniture: ", 0) == 0) return false;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int channels = 0;
    pic.pixels.reset(stbi_load(png.c_str(), &pic.width, &pic.height, &channels, 3));
    EXPECT_NE(pic.pixels, nullptr) << png;
    return pic.pixels != nullptr;
  }

  TempDir dir;
};

TEST_F(FurnishedBedroom, TheFurnitureIsDrawnInDetailAndInMutedColours) {
  Picture furnished, bare;
  if (!Draw("Furnished", furnished) || !Draw("Bare", bare)) GTEST_SKIP() << "no offscreen GL or no furniture catalogs";
  ASSERT_EQ(furnished.width, bare.width);
  const int pixels = furnished.width * furnished.height;

  int changed = 0, white = 0, loud = 0;
  for (int y = 0; y < furnished.height; ++y)
    for (int x = 0; x < furnished.width; ++x) {
      changed += std::abs(furnished.Luma(x, y) - bare.Luma(x, y)) > 12;
      const unsigned char* p = furnished.At(x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      white += lo >= 240;
      loud += hi - lo >= 160;
    }
  EXPECT_GT(changed, pixels / 16) << "the pieces hardly show";
  EXPECT_GT(furnished.Edges(), bare.Edges() * 3 / 2) << "the pieces show no more detail than bare walls";
  EXPECT_LT(white, pixels / 200) << "pure white furniture";
  EXPECT_LT(loud, pixels / 100) << "strongly coloured furniture";
}

}  // namespace
}  // namespace nw::scenario
