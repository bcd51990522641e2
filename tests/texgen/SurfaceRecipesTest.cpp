// The painted surfaces: each tiles without a seam, comes out byte for byte the same on every
// build, stays muted (no pure white, little saturation) and has a normal map that is flat on
// average, as a tiling height must be; the built files are there for every material naming them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/texgen/Recipes.h"

namespace nightwake::texgen {
namespace {

// How much the picture jumps across its right edge into its left one (and top into bottom),
// against the largest jump between any two neighbouring columns (rows) inside it: grooves and
// grout make big jumps inside too, but a picture that does not wrap jumps at the edge beyond all.
struct EdgeSteps {
  double seam = 0, inner = 0;
};

EdgeSteps Steps(const std::vector<uint8_t>& rgba, int size) {
  auto at = [&](int x, int y, int c) { return static_cast<double>(rgba[static_cast<size_t>((y * size + x) * 4 + c)]); };
  // Mean step between column a and column b (or rows, when `rows`).
  auto step = [&](int a, int b, bool rows) {
    double sum = 0;
    for (int i = 0; i < size; ++i)
      for (int c = 0; c < 3; ++c) sum += rows ? std::abs(at(i, a, c) - at(i, b, c)) : std::abs(at(a, i, c) - at(b, i, c));
    return sum / (size * 3);
  };
  EdgeSteps s;
  for (bool rows : {false, true}) {
    s.seam = std::max(s.seam, step(size - 1, 0, rows));
    for (int k = 0; k + 1 < size; ++k) s.inner = std::max(s.inner, step(k, k + 1, rows));
  }
  return s;
}

::testing::AssertionResult TilesWithoutSeam(const std::vector<uint8_t>& rgba, int size) {
  const EdgeSteps s = Steps(rgba, size);
  if (s.seam <= 1.1 * s.inner + 1.0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a step of " << s.seam << " across the edges, at most " << s.inner << " inside";
}

TEST(SurfaceRecipes, EveryPictureAndNormalMapTilesWithoutASeam) {
  for (const Recipe& r : AllRecipes()) {
    SCOPED_TRACE(std::string(r.name));
    const Surface s = Make(r);
    EXPECT_TRUE(TilesWithoutSeam(AlbedoBytes(s), s.size));
    EXPECT_TRUE(TilesWithoutSeam(NormalBytes(s), s.size));
  }
}

TEST(SurfaceRecipes, TheSeamCheckCatchesAPictureThatDoesNotWrap) {
  // A ramp across the picture: smooth inside, a full jump from one edge to the other.
  const int size = 64;
  std::vector<uint8_t> ramp;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto v = static_cast<uint8_t>(x * 4);
      ramp.insert(ramp.end(), {v, v, v, 255});
    }
  EXPECT_FALSE(TilesWithoutSeam(ramp, size));
}

TEST(SurfaceRecipes, PaintingTwiceGivesTheSameBytes) {
  for (const Recipe& r : AllRecipes()) {
    SCOPED_TRACE(std::string(r.name));
    const Surface a = Make(r), b = Make(r);
    EXPECT_EQ(EncodePng(AlbedoBytes(a), a.size), EncodePng(AlbedoBytes(b), b.size));
    EXPECT_EQ(EncodePng(NormalBytes(a), a.size), EncodePng(NormalBytes(b), b.size));
  }
}

TEST(SurfaceRecipes, ColoursAreMutedAndNormalsFlatOnAverage) {
  for (const Recipe& r : AllRecipes()) {
    SCOPED_TRACE(std::string(r.name));
    const Surface s = Make(r);
    const auto rgba = AlbedoBytes(s);
    const size_t n = rgba.size() / 4;
    double luma = 0, saturation = 0;
    int brightest = 0;
    for (size_t i = 0; i < n; ++i) {
      const int R = rgba[i * 4], G = rgba[i * 4 + 1], B = rgba[i * 4 + 2];
      const int hi = std::max({R, G, B}), lo = std::min({R, G, B});
      brightest = std::max(brightest, hi);
      luma += (0.3 * R + 0.59 * G + 0.11 * B) / 255.0;
      saturation += hi > 0 ? static_cast<double>(hi - lo) / hi : 0.0;
    }
    luma /= static_cast<double>(n);
    saturation /= static_cast<double>(n);
    EXPECT_LT(brightest, 250) << "pure white";
    EXPECT_GT(luma, 0.35);  // the material's colour darkens it further
    EXPECT_LT(luma, 0.9);
    EXPECT_LT(saturation, 0.35) << "the hue belongs to the material";
    // Detail there is: not a flat colour.
    double spread = 0;
    for (size_t i = 0; i < n; ++i) spread += std::abs(rgba[i * 4 + 1] / 255.0 - luma);
    EXPECT_GT(spread / static_cast<double>(n), 0.01);

    const auto normals = NormalBytes(s);
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < n; ++i) {
      nx += normals[i * 4] / 255.0 * 2 - 1;
      ny += normals[i * 4 + 1] / 255.0 * 2 - 1;
      nz += normals[i * 4 + 2] / 255.0 * 2 - 1;
    }
    EXPECT_NEAR(nx / static_cast<double>(n), 0.0, 0.02);
    EXPECT_NEAR(ny / static_cast<double>(n), 0.0, 0.02);
    EXPECT_GT(nz / static_cast<double>(n), 0.75);
  }
}

TEST(SurfaceFiles, EveryTextureAMaterialNamesIsBuiltAndReadable) {
  const std::regex named("\"(Surfaces/[A-Za-z_]+)\"");
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NIGHTWAKE_MATERIALS_DIR)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    for (std::sregex_iterator it(doc.begin(), doc.end(), named), end; it != end; ++it) {
      SCOPED_TRACE(entry.path().filename().string() + ": " + (*it)[1].str());
      const std::string file = std::string(NIGHTWAKE_GENERATED_TEXTURES_DIR) + "/textures/" + (*it)[1].str() + ".png";
      int w = 0, h = 0, channels = 0;
      stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
      ASSERT_NE(pixels, nullptr) << file;
      EXPECT_EQ(w, h);
      stbi_image_free(pixels);
      ++checked;
    }
  }
  EXPECT_GT(checked, 10) << "the house's materials name their painted surfaces";
}

}  // namespace
}  // namespace nightwake::texgen
