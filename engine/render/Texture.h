#pragma once
// Pictures: textures (RGBA pixels, filter and wrap) and sprites (a rectangle of a texture with a
// pivot and a size in world units). Both are shared assets; the drawing backend uploads a texture
// again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  Texture(std::string name, int width, int height);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // A texture cameras draw into rather than one read from a file.
  bool isRenderTarget = false;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;

  // Pixels from the bottom left row by row; reads outside the picture clamp to the edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void SetPixels(const std::vector<Color>& pixels);  // width * height of them, or nothing happens
  // Hands the pixel changes to the drawing backend.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  std::vector<uint8_t>& rgba() { return rgba_; }

 private:
  std::string name_;
  int width_, height_;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

struct Sprite {
  std::string name;
  TextureRef texture;
  Vec4 rect{0.0f};             // x, y, width, height in pixels of the texture
  Vec2 pivot{0.5f, 0.5f};      // 0..1 of the rectangle
  float pixelsPerUnit = 100;
  Vec2 worldSize() const { return Vec2(rect.z, rect.w) / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// A sprite showing the whole of `texture` (or `rect` of it).
SpriteRef MakeSprite(const TextureRef& texture, const std::string& name = "");
SpriteRef MakeSprite(const TextureRef& texture, Vec4 rect, Vec2 pivot, float pixelsPerUnit,
                     const std::string& name = "");

}  // namespace nw
