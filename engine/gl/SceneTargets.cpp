/*
 * Builds and frees the framebuffers a frame is drawn through: the scene's, an optional
 * multi-sampled one, two full-size ones and two small ones for bloom. Ensure rebuilds the whole
 * set when the size or sample count changes, and Free returns every field to zero so it can run
 * again at any time.
 */
#include "engine/gl/RendererState.h"

#include <algorithm>

namespace nw::gl {

namespace {

GLuint ColorTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamped so that a filter reading past one edge doesn't pick up colour from the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

GLuint Renderbuffer(GLenum format, int w, int h, int samples) {
  GLuint r = 0;
  glGenRenderbuffers(1, &r);
  glBindRenderbuffer(GL_RENDERBUFFER, r);
  // Zero samples means plain storage, which can share a framebuffer with an ordinary texture.
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return r;
}

// Leaves the new framebuffer bound; Ensure relies on that to attach the depth buffer.
GLuint FramebufferWithTexture(GLuint texture) {
  GLuint f = 0;
  glGenFramebuffers(1, &f);
  glBindFramebuffer(GL_FRAMEBUFFER, f);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return f;
}

}  // namespace

void SceneTargets::Ensure(int w, int h, int s) {
  // The `framebuffer` test forces a build when nothing exists yet, whatever the sizes say.
  if (w == width && h == height && s == samples && framebuffer) return;
  // Must come before the sizes are stored, because Free zeroes them.
  Free();
  width = w;
  height = h;
  samples = s;
  color = ColorTexture(w, h);
  framebuffer = FramebufferWithTexture(color);
  depth = Renderbuffer(GL_DEPTH24_STENCIL8, w, h, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // Without samples the ms names stay 0 and drawFramebuffer returns the plain framebuffer.
  if (samples > 0) {
    // Colour and depth take the same sample count, or the framebuffer would be incomplete.
    msColor = Renderbuffer(GL_RGBA8, w, h, samples);
    msDepth = Renderbuffer(GL_DEPTH24_STENCIL8, w, h, samples);
    glGenFramebuffers(1, &msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
  }
  // 1920 by 1080 gives 480 by 270; a side under 4 divides to 0 and is raised to 1, since an empty
  // texture can't be drawn into.
  bloomWidth = std::max(w / 4, 1);
  bloomHeight = std::max(h / 4, 1);
  // They come in pairs so a pass can read one while writing the other; sampling the texture being
  // drawn into is undefined.
  for (int i = 0; i < 2; ++i) {
    ping[i] = ColorTexture(w, h);
    pingFramebuffer[i] = FramebufferWithTexture(ping[i]);
    bloom[i] = ColorTexture(bloomWidth, bloomHeight);
    bloomFramebuffer[i] = FramebufferWithTexture(bloom[i]);
  }
}

void SceneTargets::Free() {
  const GLuint fbs[] = {msFramebuffer, framebuffer, pingFramebuffer[0], pingFramebuffer[1], bloomFramebuffer[0],
                        bloomFramebuffer[1]};
  for (GLuint f : fbs)
    if (f) glDeleteFramebuffers(1, &f);
  const GLuint rbs[] = {msColor, msDepth, depth};
  for (GLuint r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  const GLuint texs[] = {color, ping[0], ping[1], bloom[0], bloom[1]};
  for (GLuint t : texs)
    if (t) glDeleteTextures(1, &t);
  // Field by field: assigning a fresh SceneTargets would run its destructor, which frees again.
  width = height = samples = 0;
  // Zeroed names are skipped by the loops above, so the destructor after a Free deletes nothing
  // twice.
  msFramebuffer = msColor = msDepth = framebuffer = color = depth = 0;
  pingFramebuffer[0] = pingFramebuffer[1] = ping[0] = ping[1] = 0;
  bloomWidth = bloomHeight = 0;
  bloomFramebuffer[0] = bloomFramebuffer[1] = bloom[0] = bloom[1] = 0;
}

}  // namespace nw::gl
