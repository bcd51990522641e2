#pragma once
// A font baked once into a texture with stb_truetype (Latin-1, so menus in German or French read
// right), and text laid out in lines inside a rectangle. Fonts are found by name at run time:
// content/fonts/<Name>.ttf first, then the system's DejaVu and EB Garamond folders.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace nw::gl {

struct GlyphQuad {
  Vec2 min, max;        // in layout units, y up
  Vec2 uvMin, uvMax;
};

class FontAtlas {
 public:
  ~FontAtlas();
  // False with a message when the font file is missing or does not bake.
  bool Load(const std::string& path, std::string& error);
  GLuint texture() const { return texture_; }

  // Quads for `text` at `size` units a line, aligned in `rect` (min corner, size; y up).
  std::vector<GlyphQuad> Layout(const std::string& text, float size, Vec2 rectMin, Vec2 rectSize,
                                TextAnchor anchor) const;

  static std::vector<std::string> Candidates(const std::string& name, const std::string& contentDir);

 private:
  static constexpr int kFirst = 32, kCount = 224, kAtlas = 1024;
  static constexpr float kBakePixels = 48;
  float LineWidth(const std::string& line) const;
  GLuint texture_ = 0;
  std::vector<unsigned char> chars_;  // stbtt_bakedchar[kCount], kept opaque here
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the baked size
};

}  // namespace nw::gl

namespace nw::gl {

// Fonts by name, baked on first use; a font that cannot be found is reported once and falls back
// to DejaVu Sans.
class FontLibrary {
 public:
  explicit FontLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  // Null only when no font at all can be loaded.
  const FontAtlas* Get(const std::string& name);

 private:
  std::string contentDir_;
  std::vector<std::pair<std::string, std::unique_ptr<FontAtlas>>> fonts_;
};

}  // namespace nw::gl
