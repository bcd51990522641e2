// The menus through the real renderer: the main menu shows its title and buttons over the dark
// bedroom, and the pause menu its buttons over the held level, where the layout puts them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/scenarios/RunGame.h"

namespace nw::scenario {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; }
  int Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
  }
  // Brightest and mean brightness of a box (x, y from the top left).
  std::pair<int, int> Box(int x0, int y0, int x1, int y1) const {
    int top = 0;
    long sum = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        top = std::max(top, Luma(x, y));
        sum += Luma(x, y);
      }
    return {top, static_cast<int>(sum / std::max(n, 1L))};
  }
  // Whether the box is mostly the menu's red (the chosen button).
  bool Reddish(int x0, int y0, int x1, int y1) const {
    long red = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const unsigned char* p = At(x, y);
        if (p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) ++red;
      }
    return red * 2 > n;
  }
};

std::optional<Picture> Shoot(const std::vector<std::string>& extra, const TempDir& dir, const std::string& name) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  const std::string png = dir.path() + "/" + name + ".png";
  std::vector<std::string> args = {"--offscreen", "--screenshot", png, "--width", "1280", "--height", "720",
                                   "--data-dir", dir.path()};
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = RunGame(args);
  if (r.exitCode != 0 && r.err.find("no offscreen OpenGL context") != std::string::npos) return std::nullopt;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Picture pic;
  int channels = 0;
  pic.pixels.reset(stbi_load(png.c_str(), &pic.width, &pic.height, &channels, 3));
  EXPECT_NE(pic.pixels, nullptr);
  return pic;
}

TEST(MenuScreenshot, TheMainMenuShowsTheTitleAndButtonsOverTheDarkRoom) {
  TempDir dir;
  const auto pic = Shoot({"--scene", "MainMenu", "--at", "4"}, dir, "menu");
  if (!pic) GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(pic->width, 1280);
  // The title, pale serif letters at the top left.
  EXPECT_GT(pic->Box(120, 70, 540, 170).first, 170);
  // The first button is chosen (red) with a light label; the others are dark boxes with labels.
  EXPECT_TRUE(pic->Reddish(125, 330, 250, 345));
  for (int row = 1; row < 4; ++row) {
    const int y = 385 + 58 * (row - 1);
    EXPECT_GT(pic->Box(240, y, 340, y + 46).first, 150) << "label of button " << row;
    EXPECT_LT(pic->Box(125, y + 2, 200, y + 44).second, 40) << "box of button " << row;
  }
  // Dark, but not blank: the room shows beside the menu.
  const auto [roomTop, roomMean] = pic->Box(800, 100, 1280, 700);
  EXPECT_LT(roomMean, 60);
  EXPECT_GT(roomTop, 25);
}

TEST(MenuScreenshot, ThePauseMenuShowsItsButtonsOverTheLevel) {
  TempDir dir;
  const std::string script = dir.Write("pause.txt", "6.0 tap Escape\n");
  const auto pic = Shoot({"--scene", "Level_1", "--at", "7", "--input", script}, dir, "pause");
  if (!pic) GTEST_SKIP() << "no offscreen GL on this machine";
  EXPECT_GT(pic->Box(560, 175, 720, 235).first, 170);  // "Paused"
  EXPECT_TRUE(pic->Reddish(475, 300, 560, 315));        // "Continue", chosen
  for (int row = 1; row < 4; ++row) {
    const int y = 355 + 58 * (row - 1);
    EXPECT_GT(pic->Box(560, y, 720, y + 46).first, 150) << "label of button " << row;
  }
}

}  // namespace
}  // namespace nw::scenario
