// The real renderer draws the house without a display: the picture of the bedroom after the
// wake-up is neither blank nor flat, and the reticle sits at the centre of the view.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/scenarios/RunGame.h"
#include "tests/scenarios/StateDump.h"

namespace nw::scenario {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  // Brightness 0..255 of the pixel at x, y from the top left.
  int Luma(int x, int y) const {
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
  }
};

TEST(Screenshot, TheBedroomIsDrawnWithTheReticleAtTheCentre) {
  // In sanitizer builds: the software GL driver keeps allocations it never frees, from code it
  // loads at run time; the game's own leaks are checked by every headless run instead.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  TempDir dir;
  const std::string png = dir.path() + "/bedroom.png";
  const RunResult r = RunGame({"--offscreen", "--scene", "Level_1", "--screenshot", png, "--at", "7",
                               "--width", "640", "--height", "360", "--data-dir", dir.path()});
  if (r.exitCode != 0 && r.err.find("no offscreen OpenGL context") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL on this machine: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;

  Picture pic;
  int channels = 0;
  pic.pixels.reset(stbi_load(png.c_str(), &pic.width, &pic.height, &channels, 3));
  ASSERT_NE(pic.pixels, nullptr) << stbi_failure_reason();
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 360);

  // Not blank: a dark room, but lit somewhere, with real variation across the view.
  int darkest = 255, brightest = 0;
  for (int y = 0; y < pic.height; y += 4)
    for (int x = 0; x < pic.width; x += 4) {
      darkest = std::min(darkest, pic.Luma(x, y));
      brightest = std::max(brightest, pic.Luma(x, y));
    }
  EXPECT_LT(darkest, 40);
  EXPECT_GT(brightest - darkest, 60);

  // The reticle: a small bright ring around the centre, darker inside it.
  const int cx = pic.width / 2, cy = pic.height / 2;
  int ring = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) ring = std::max(ring, pic.Luma(cx + dx, cy + dy));
  EXPECT_GT(ring, 200) << "no bright reticle within 6 px of the centre";
  int farRing = 0;
  for (int dx = 20; dx <= 30; ++dx) farRing = std::max(farRing, pic.Luma(cx + dx, cy));
  EXPECT_LT(farRing, ring);
}

// An offscreen run plays an input script as a headless one does and dumps its final state, so a
// picture can be taken at any moment of a scripted walk.
TEST(Screenshot, AnOffscreenRunPlaysItsScriptAndWritesTheDump) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  TempDir dir;
  const std::string png = dir.path() + "/walked.png", dump = dir.path() + "/state.json";
  const std::string script = dir.Write("walk.txt", "6.5 hold W\n7.3 release W\n");
  const RunResult r = RunGame({"--offscreen", "--scene", "Level_1", "--screenshot", png, "--at", "8", "--dt", "0.02",
                               "--width", "160", "--height", "90", "--input", script, "--dump", dump,
                               "--data-dir", dir.path()});
  if (r.exitCode != 0 && r.err.find("no offscreen OpenGL context") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL on this machine: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(png));
  const auto state = ReadDump(dump);
  const auto* player = FindObject(state["objects"], "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_GT((*player)["position"][2].get<float>(), 0.5f) << "walked forward from the bedside";
  EXPECT_NEAR(state["time"].get<double>(), 8.0, 0.03);
}

}  // namespace
}  // namespace nw::scenario
