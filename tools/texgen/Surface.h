#pragma once
// A square surface picture as the recipes paint it: colour and height per texel, rows from the
// bottom. The height (0..1, bumps up) becomes the normal map.
#include <cstdint>
#include <string>
#include <vector>

namespace nightwake::texgen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Surface {
  explicit Surface(int size) : size(size), albedo(static_cast<size_t>(size * size)), height(static_cast<size_t>(size * size)) {}
  int size;
  std::vector<Rgb> albedo;
  std::vector<float> height;
  // How steep the height is in the normal map: texels of rise for a height step of 1.
  float bumpiness = 4.0f;

  size_t Index(int x, int y) const { return static_cast<size_t>(y * size + x); }
  // Fills every texel from f(u, v, colour, height), u and v the texel centre in [0, 1).
  template <class F>
  void Paint(F&& f) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        f(u, v, albedo[Index(x, y)], height[Index(x, y)]);
      }
  }
};

// The colour as RGBA bytes (alpha 255), rows from the bottom.
std::vector<uint8_t> AlbedoBytes(const Surface& s);
// The tangent-space normal map of the height (x right, y up the rows, z out; 128 = 0), with
// slopes taken across the picture's edges as inside it, so it tiles like the colour.
std::vector<uint8_t> NormalBytes(const Surface& s);
// A PNG of RGBA bytes (rows from the bottom), as it is written to disk.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int size);

}  // namespace nightwake::texgen
