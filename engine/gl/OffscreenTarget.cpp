/*
 * Draws into a colour texture of a chosen size, reads it back as RGBA bytes and writes such bytes
 * to a PNG. Make and Free run as a pair around the size fields, from the constructor, Resize and
 * the destructor.
 */
#include <vector>

#include "engine/gl/GlRenderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace nw::gl {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) { Make(); }
OffscreenTarget::~OffscreenTarget() { Free(); }

void OffscreenTarget::Make() {
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mip levels, and this texture has only one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
}

void OffscreenTarget::Free() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
}

void OffscreenTarget::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Free keeps the old names, so Make must follow to replace them; the destructor would otherwise
  // delete them twice.
  Free();
  width_ = width;
  height_ = height;
  Make();
}

std::vector<uint8_t> OffscreenTarget::ReadPixels() const {
  std::vector<uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are packed without padding: at an alignment of 8, a row 3 pixels wide would take 16 bytes
  // rather than 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  // A short buffer is refused before the writer can read past its end: 4 by 2 pixels need 32
  // bytes.
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  // PNG rows run top down, ours bottom up.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace nw::gl
