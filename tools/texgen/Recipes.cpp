#include "tools/texgen/Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/texgen/Noise.h"

namespace nightwake::texgen {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

float Frac(float x) { return x - std::floor(x); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Rgb Mix(Rgb a, Rgb b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)}; }
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
// 1 on a line of half-width `w` around each whole number of x, falling off to 0.
float Line(float x, float w) {
  const float d = std::min(Frac(x), 1.0f - Frac(x));
  return std::clamp(1.0f - d / w, 0.0f, 1.0f);
}

// Grime: large soft patches that darken and yellow the surface, as years of damp and smoke do.
Rgb Grime(Rgb c, float u, float v, uint32_t seed, float strength) {
  const float patch = std::clamp((Fbm(u, v, 2, 4, seed) - 0.45f) * 2.5f, 0.0f, 1.0f);
  return Mix(c, {c.r * 0.72f, c.g * 0.66f, c.b * 0.55f}, patch * strength);
}

// Wood grain running along u: rings bent by noise, fine fibres on top.
float Grain(float u, float v, uint32_t seed) {
  const float bend = Fbm(u, v, 2, 3, seed) * 3.0f;
  const float rings = 0.5f + 0.5f * std::sin(kTau * (v * 24.0f + bend));
  const float fibres = ValueNoise(u, v, 4, 96, seed + 3u);
  return rings * 0.6f + fibres * 0.4f;
}

void Planks(Surface& s) {
  // Four boards across, each with one butt joint somewhere along it, the grooves dark with dirt.
  s.bumpiness = 3.0f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const int board = static_cast<int>(v * 4.0f);
    const float joint = Hash(board, 0, 11u);
    const float along = Frac(u - joint);
    const float tone = 0.7f + 0.25f * Hash(board, 1, 11u);
    const float g = Grain(along + static_cast<float>(board) * 0.37f, v, 12u + static_cast<uint32_t>(board));
    const float groove = std::max(Line(v * 4.0f, 0.06f), Line(along, 0.004f));
    c = Scale({0.92f, 0.8f, 0.66f}, tone * (0.78f + 0.22f * g));
    c = Grime(Mix(c, {0.12f, 0.09f, 0.07f}, groove), u, v, 13u, 0.5f);
    h = 0.6f + 0.1f * g - 0.6f * groove;
  });
}

void WoodGrain(Surface& s) {
  s.bumpiness = 1.5f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float g = Grain(u, v, 21u);
    const float knot = std::clamp(1.0f - Cells(u, v, 3, 22u) * 5.0f, 0.0f, 1.0f);
    c = Scale({0.9f, 0.78f, 0.64f}, 0.72f + 0.24f * g - 0.3f * knot);
    c = Grime(c, u, v, 23u, 0.4f);
    h = 0.5f + 0.2f * g - 0.2f * knot;
  });
}

// Paper: fine fibres, a seam every half tile where the strips meet, a printed motif faded to a
// ghost of itself, and damp patches.
void Paper(Surface& s, float (*motif)(float, float), uint32_t seed) {
  s.bumpiness = 1.2f;
  s.Paint([=](float u, float v, Rgb& c, float& h) {
    const float fibre = Fbm(u, v, 32, 3, seed);
    const float print = motif(u, v);
    const float seam = Line(u * 2.0f, 0.004f);
    c = Scale({0.86f, 0.82f, 0.74f}, 0.86f - 0.16f * print + 0.06f * (fibre - 0.5f));
    c = Grime(Mix(c, Scale(c, 0.7f), seam), u, v, seed + 1u, 0.7f);
    h = 0.5f + 0.15f * fibre + 0.05f * print - 0.3f * seam;
  });
}

float Damask(float u, float v) {
  // A four-petalled flower in each cell of a 4 x 4 lattice, every other row shifted half a cell.
  const float row = std::floor(v * 4.0f);
  const float cu = Frac(u * 4.0f + 0.5f * std::fmod(row, 2.0f)) - 0.5f, cv = Frac(v * 4.0f) - 0.5f;
  const float r = std::hypot(cu, cv), a = std::atan2(cv, cu);
  const float petals = std::clamp((0.28f + 0.1f * std::cos(4.0f * a) - r) * 18.0f, 0.0f, 1.0f);
  const float heart = std::clamp((0.06f - r) * 40.0f, 0.0f, 1.0f);
  return std::max(petals * 0.8f, heart);
}

float Stripes(float u, float v) {
  // Broad and narrow stripes with a small dot between them.
  const float band = 0.5f + 0.5f * std::cos(kTau * u * 8.0f);
  const float pin = Line(u * 8.0f + 0.5f, 0.04f);
  const float dot = std::clamp((0.07f - std::hypot(Frac(u * 8.0f) - 0.5f, Frac(v * 16.0f) - 0.5f)) * 30.0f, 0.0f, 1.0f);
  return std::clamp(band * 0.5f + pin * 0.8f + dot * 0.6f, 0.0f, 1.0f);
}

void WallpaperDamask(Surface& s) { Paper(s, Damask, 31u); }
void WallpaperStripes(Surface& s) { Paper(s, Stripes, 41u); }

void Plaster(Surface& s) {
  s.bumpiness = 2.5f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float lumps = Fbm(u, v, 8, 5, 51u);
    const float crack = std::clamp(1.0f - Cells(u, v, 5, 52u) * 1.0f, 0.0f, 1.0f);
    const float hairline = std::pow(crack, 24.0f);
    c = Scale({0.84f, 0.81f, 0.75f}, 0.84f + 0.12f * (lumps - 0.5f) - 0.35f * hairline);
    c = Grime(c, u, v, 53u, 0.8f);
    h = lumps - 0.4f * hairline;
  });
}

// Square tiles `count` across with grout between; `tone` gives each tile its shade.
template <class Tone>
void Tiles(Surface& s, int count, float grout, uint32_t seed, Tone tone) {
  s.bumpiness = 3.0f;
  s.Paint([=](float u, float v, Rgb& c, float& h) {
    const int tx = static_cast<int>(u * static_cast<float>(count)), ty = static_cast<int>(v * static_cast<float>(count));
    const float gx = Line(u * static_cast<float>(count), grout), gy = Line(v * static_cast<float>(count), grout);
    const float joint = std::max(gx, gy);
    const float glaze = Fbm(u, v, 16, 3, seed);
    const Rgb tile = Scale(tone(tx, ty), 0.92f + 0.1f * (glaze - 0.5f) + 0.06f * (Hash(tx, ty, seed) - 0.5f));
    c = Grime(Mix(tile, {0.25f, 0.22f, 0.19f}, joint), u, v, seed + 1u, 0.45f);
    h = 0.7f - 0.7f * joint + 0.03f * glaze;
  });
}

void FloorTiles(Surface& s) {
  // A worn chequer of light and dark stone.
  Tiles(s, 4, 0.03f, 61u, [](int x, int y) { return ((x + y) % 2) ? Rgb{0.5f, 0.48f, 0.45f} : Rgb{0.88f, 0.85f, 0.78f}; });
}

void KitchenTiles(Surface& s) {
  Tiles(s, 8, 0.05f, 71u, [](int, int) { return Rgb{0.86f, 0.88f, 0.86f}; });
}

void Brick(Surface& s) {
  // Eight courses of four bricks, every other course shifted by half a brick, in sooty mortar.
  s.bumpiness = 4.0f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const int course = static_cast<int>(v * 8.0f);
    const float shifted = u * 4.0f + (course % 2 ? 0.5f : 0.0f);
    const int brick = static_cast<int>(std::floor(shifted)) % 4;
    const float mortar = std::max(Line(v * 8.0f, 0.08f), Line(shifted, 0.04f));
    const float burn = Hash(brick, course, 81u);
    const float grit = Fbm(u, v, 32, 3, 82u);
    const Rgb clay = Scale({0.78f, 0.66f, 0.58f}, 0.7f + 0.3f * burn + 0.15f * (grit - 0.5f));
    c = Grime(Mix(clay, {0.42f, 0.4f, 0.37f}, mortar), u, v, 83u, 0.6f);
    h = 0.7f + 0.1f * grit - 0.6f * mortar;
  });
}

float Weave(float u, float v, int threads) {
  const float over = std::sin(kTau * u * static_cast<float>(threads)) * std::sin(kTau * v * static_cast<float>(threads));
  return 0.5f + 0.5f * over;
}

void Fabric(Surface& s) {
  s.bumpiness = 2.0f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float w = Weave(u, v, 48);
    const float slub = ValueNoise(u, v, 8, 64, 91u);
    c = Scale({0.84f, 0.8f, 0.74f}, 0.78f + 0.12f * w + 0.1f * (slub - 0.5f));
    c = Grime(c, u, v, 92u, 0.5f);
    h = 0.4f * w + 0.2f * slub;
  });
}

void Rug(Surface& s) {
  // A worn oriental-style field: diamonds inside bands, the pile worn flat in patches.
  s.bumpiness = 2.0f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float w = Weave(u, v, 64);
    const float du = std::abs(Frac(u * 2.0f) - 0.5f), dv = std::abs(Frac(v * 2.0f) - 0.5f);
    const float diamond = Line((du + dv) * 3.0f, 0.12f);
    const float band = Line(v * 2.0f, 0.06f);
    const float wear = std::clamp((Fbm(u, v, 4, 4, 101u) - 0.4f) * 2.0f, 0.0f, 1.0f);
    const float pattern = std::max(diamond, band) * (1.0f - 0.6f * wear);
    c = Mix(Scale({0.82f, 0.72f, 0.62f}, 0.8f + 0.1f * w), {0.92f, 0.86f, 0.7f}, pattern * 0.6f);
    c = Grime(c, u, v, 102u, 0.4f);
    h = 0.3f * w + 0.3f * (1.0f - wear);
  });
}

void Metal(Surface& s) {
  // Brushed along u, scratched, with rust blooming in a few spots.
  s.bumpiness = 1.0f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float brush = ValueNoise(u, v, 2, 128, 111u);
    const float scratch = std::pow(ValueNoise(u, v, 64, 4, 112u), 12.0f);
    const float rust = std::clamp((0.25f - Cells(u, v, 3, 113u)) * 5.0f, 0.0f, 1.0f) *
                       std::clamp(Fbm(u, v, 16, 3, 114u) * 1.5f - 0.3f, 0.0f, 1.0f);
    c = Mix(Scale({0.8f, 0.8f, 0.78f}, 0.8f + 0.1f * brush + 0.15f * scratch), {0.45f, 0.28f, 0.16f}, rust);
    c = Grime(c, u, v, 115u, 0.35f);
    h = 0.5f + 0.1f * brush + 0.2f * rust - 0.2f * scratch;
  });
}

void Static(Surface& s) {
  // A dead television's snow: fine grain in soft scan lines; the material dims and tints it.
  s.bumpiness = 0.1f;
  s.Paint([](float u, float v, Rgb& c, float& h) {
    const float grain = ValueNoise(u, v, 128, 128, 121u);
    const float speck = ValueNoise(u, v, 64, 256, 122u);
    const float scan = 0.88f + 0.12f * std::sin(kTau * v * 64.0f);
    const float g = (0.3f + 0.4f * grain + 0.2f * speck) * scan;
    c = {g, g, g * 1.04f};
    h = 0.5f;
  });
}

constexpr Recipe kRecipes[] = {
    {"Planks", 256, "floorboards: four boards across, butt joints, dirty grooves", Planks},
    {"WoodGrain", 256, "furniture and worktops: grain and knots", WoodGrain},
    {"Wallpaper_Damask", 256, "faded flowered wallpaper, strip seams, damp patches", WallpaperDamask},
    {"Wallpaper_Stripes", 256, "faded striped wallpaper with dots", WallpaperStripes},
    {"Plaster", 256, "stained plaster with hairline cracks: walls and ceilings", Plaster},
    {"Tiles_Floor", 256, "a worn chequer of floor tiles", FloorTiles},
    {"Tiles_Kitchen", 256, "small glazed kitchen wall tiles", KitchenTiles},
    {"Brick", 256, "brick in sooty mortar: the fireplace", Brick},
    {"Fabric", 256, "woven cloth: blankets, linen, upholstery", Fabric},
    {"Rug", 256, "a worn patterned rug", Rug},
    {"Metal", 256, "brushed, scratched, rusting steel", Metal},
    {"Static", 256, "snow on a dead television screen", Static},
};

}  // namespace

std::span<const Recipe> AllRecipes() { return kRecipes; }

Surface Make(const Recipe& recipe) {
  Surface s(recipe.size);
  recipe.paint(s);
  return s;
}

}  // namespace nightwake::texgen
