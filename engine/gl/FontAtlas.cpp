#include "engine/gl/FontAtlas.h"

#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace nw::gl {

namespace {

// Text is UTF-8; anything beyond Latin-1 shows as '?'.
std::vector<int> Codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int cp = c, extra = 0;
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

}  // namespace

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

std::vector<std::string> FontAtlas::Candidates(const std::string& name, const std::string& contentDir) {
  std::vector<std::string> out;
  if (!contentDir.empty()) out.push_back(contentDir + "/fonts/" + name + ".ttf");
  out.push_back("/usr/share/fonts/truetype/dejavu/" + name + ".ttf");
  // The menus' serif (Debian's fonts-ebgaramond), as OpenType outlines stb_truetype reads too.
  out.push_back("/usr/share/fonts/opentype/ebgaramond/" + name + ".otf");
  out.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return out;
}

bool FontAtlas::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no font file " + path;
    return false;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlas) * kAtlas);
  chars_.assign(sizeof(stbtt_bakedchar) * kCount, 0);
  auto* baked = reinterpret_cast<stbtt_bakedchar*>(chars_.data());
  if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, coverage.data(), kAtlas, kAtlas, kFirst, kCount, baked) == 0) {
    error = "font " + path + " does not bake";
    return false;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  // White glyphs with coverage in alpha, so text shares the tinted-quad shader.
  std::vector<unsigned char> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

float FontAtlas::LineWidth(const std::string& line) const {
  const auto* baked = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
  float w = 0;
  for (int cp : Codepoints(line)) {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    w += baked[cp - kFirst].xadvance;
  }
  return w;
}

std::vector<GlyphQuad> FontAtlas::Layout(const std::string& text, float size, Vec2 rectMin, Vec2 rectSize,
                                         TextAnchor anchor) const {
  std::vector<GlyphQuad> out;
  if (chars_.empty()) return out;
  const auto* baked = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
  const float lineHeight = ascent_ - descent_ + lineGap_;
  const float scale = size / lineHeight;
  const auto lines = Lines(text);
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  const float blockHeight = static_cast<float>(lines.size()) * size;
  const float top = row == 0 ? rectMin.y + rectSize.y
                  : row == 1 ? rectMin.y + (rectSize.y + blockHeight) * 0.5f
                             : rectMin.y + blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const float width = LineWidth(lines[l]) * scale;
    const float left = column == 0 ? rectMin.x
                     : column == 1 ? rectMin.x + (rectSize.x - width) * 0.5f
                                   : rectMin.x + rectSize.x - width;
    const float baseline = top - static_cast<float>(l) * size - ascent_ * scale;
    float x = 0, y = 0;
    for (int cp : Codepoints(lines[l])) {
      if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
      stbtt_aligned_quad q;
      stbtt_GetBakedQuad(baked, kAtlas, kAtlas, cp - kFirst, &x, &y, &q, 1);
      if (q.x1 <= q.x0) continue;  // spaces
      // Atlas rows run top down from t = 0, so the glyph's top edge takes the smaller t.
      out.push_back(GlyphQuad{Vec2(left + q.x0 * scale, baseline - q.y1 * scale),
                              Vec2(left + q.x1 * scale, baseline - q.y0 * scale), Vec2(q.s0, q.t1),
                              Vec2(q.s1, q.t0)});
    }
  }
  return out;
}

}  // namespace nw::gl

#include "engine/core/Log.h"

namespace nw::gl {

const FontAtlas* FontLibrary::Get(const std::string& name) {
  for (auto& [n, f] : fonts_)
    if (n == name) return f.get();
  auto atlas = std::make_unique<FontAtlas>();
  std::string error, first;
  bool loaded = false;
  for (const auto& path : FontAtlas::Candidates(name, contentDir_)) {
    if (atlas->Load(path, error)) {
      loaded = true;
      break;
    }
    if (first.empty()) first = error;
  }
  if (!loaded) {
    Log::Warning("Renderer: no font " + name + ": " + first);
    atlas.reset();
  }
  fonts_.emplace_back(name, std::move(atlas));
  return fonts_.back().second.get();
}

}  // namespace nw::gl
