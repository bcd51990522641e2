/*
 * Turns a painted surface into PNG data in two stages. AlbedoBytes or NormalBytes first converts
 * the colour or the height to four bytes per texel, then EncodePng compresses either array. Rows
 * stay bottom first until EncodePng flips them, so callers must not flip them beforehand.
 */
#include "tools/texgen/Surface.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace nightwake::texgen {

namespace {
// Clamping comes first because a value outside 0..1 would not fit the byte. Rounding takes 0.5, a
// zero normal component, from 127.5 to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<uint8_t> AlbedoBytes(const Surface& s) {
  std::vector<uint8_t> out;
  out.reserve(s.albedo.size() * 4);
  for (const Rgb& c : s.albedo) out.insert(out.end(), {Byte(c.r), Byte(c.g), Byte(c.b), 255});
  return out;
}

std::vector<uint8_t> NormalBytes(const Surface& s) {
  std::vector<uint8_t> out;
  out.reserve(s.height.size() * 4);
  const int n = s.size;
  // Adding n before the remainder turns -1 into the last column or row, which lets slopes cross
  // the edge.
  auto h = [&](int x, int y) { return s.height[s.Index((x + n) % n, (y + n) % n)]; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The neighbours are two texels apart, hence the half: heights 0.2 and 0.6 at bumpiness 4
      // give a slope of 0.8.
      const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * s.bumpiness;
      const float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * s.bumpiness;
      // Length of the unnormalised normal (-dx, -dy, 1), never below 1. A slope of 0.8 along x
      // alone gives about 1.28, so red becomes 48 and blue 227.
      const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
      out.insert(out.end(), {Byte((-dx / len) * 0.5f + 0.5f), Byte((-dy / len) * 0.5f + 0.5f),
                             Byte((1.0f / len) * 0.5f + 0.5f), 255});
    }
  return out;
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int size) {
  std::vector<uint8_t> png;
  // Files store the top row first; ours come bottom first.
  const size_t stride = static_cast<size_t>(size) * 4;
  // The flip needs a full size * size * 4 bytes of input, as the loop copies that many.
  std::vector<uint8_t> topFirst(rgba.size());
  for (size_t row = 0; row < static_cast<size_t>(size); ++row)
    std::copy_n(rgba.begin() + static_cast<long>(row * stride), stride,
                topFirst.begin() + static_cast<long>((static_cast<size_t>(size) - 1 - row) * stride));
  stbi_write_png_to_func(
      [](void* context, void* data, int bytes) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        // Appending keeps the output whole however many pieces the writer hands over.
        out->insert(out->end(), p, p + bytes);
      },
      &png, size, size, 4, topFirst.data(), static_cast<int>(stride));
  return png;
}

}  // namespace nightwake::texgen
