/*
 * Stores a picture as rows of four bytes per pixel and builds sprites that share it. Colours come
 * in as floats from 0 to 1 and are rounded to bytes, so a value read back can differ slightly from
 * the one written. Writing pixels changes just the bytes in memory; the version moves in Apply(),
 * which callers run after their last write.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace nw {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

namespace {
// Clamping keeps the cast in range, and adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 +
// 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return Color(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In a picture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  rgba_[i] = ToByte(c.r);
  rgba_[i + 1] = ToByte(c.g);
  rgba_[i + 2] = ToByte(c.b);
  rgba_[i + 3] = ToByte(c.a);
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[static_cast<size_t>(y * width_ + x)]);
}

SpriteRef MakeSprite(const TextureRef& texture, const std::string& name) {
  if (!texture) return nullptr;
  return MakeSprite(texture, Vec4(0, 0, texture->width(), texture->height()), Vec2(0.5f), 100,
                    name.empty() ? texture->name() : name);
}

SpriteRef MakeSprite(const TextureRef& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit,
                     const std::string& name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = name.empty() ? texture->name() : name;
  s->texture = texture;
  s->rect = rect;
  s->pivot = pivot;
  // worldSize() divides by this, so zero or less falls back to 100.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

}  // namespace nw
