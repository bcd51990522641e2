#pragma once
// The OpenGL 3.3 drawing backend. Each frame it walks the engine's RenderWorld: every enabled
// camera in depth order (cameras with a target texture first, into that texture), meshes with
// their materials, sprites, world text and world-space panels under per-pixel lights, fog and
// ambient; then the post-processing passes, the cameras' screen overlays (fades), the UI overlay
// canvases and the heads-up overlay. The quality level decides the scene's resolution scale,
// multi-sampling, how many lights are per pixel and whether blur and grain run.
//
// While the headset runs, the main camera draws side by side, one view per eye, turned by the
// headset pose. A GL context must be current (the window's or the offscreen one).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw {
class Engine;
class Camera;
}  // namespace nw

namespace nw::gl {

struct RenderStats {
  double submitMs = 0;  // walking the scene and issuing the GL calls, with the driver's share
  double finishMs = 0;  // waiting for the driver to finish the frame (only when asked)
  // Our own work alone, before any GL call returns for it: gathering meshes and lights, picking
  // shadow casters, culling, choosing each object's lights and sorting the draws.
  double prepareMs = 0;
  // The passes as issued (wall time, the driver's share included); with `timePasses` each waits
  // for the driver to finish it, so they are the passes' whole cost.
  double shadowMs = 0;  // the shadow pass
  double sceneMs = 0;   // the cameras' views
  double postMs = 0;    // bloom, blur, composite, overlays and the interface
  int drawCalls = 0;
  int cameras = 0;
};

class GlRenderer {
 public:
  // Null with a message when the shaders do not build on this driver.
  static std::unique_ptr<GlRenderer> Create(Engine& engine, std::string* error = nullptr);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the frame into `framebuffer` (0 = the window's) of `width` x `height` pixels;
  // `finish` waits for the GPU and times it.
  RenderStats Render(GLuint framebuffer, int width, int height, bool finish = false);

  // Waits for the driver after each pass so the frame's split is what each pass costs (benchmarks).
  bool timePasses = false;

  // The heads-up overlay, drawn in the top left corner over everything while visible.
  bool hudVisible = false;
  std::vector<std::string> hudLines;

  // Samples the quality level asked for this frame, after the driver's limit.
  int msaaSamples() const;

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A framebuffer of its own to draw into without a window, and its pixels read back.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  GLuint framebuffer() const { return framebuffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Re-made at the new size when it differs.
  void Resize(int width, int height);
  // RGBA bytes, bottom row first.
  std::vector<uint8_t> ReadPixels() const;

 private:
  void Make();
  void Free();
  int width_, height_;
  GLuint framebuffer_ = 0, color_ = 0;
};

// Writes RGBA pixels (bottom row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace nw::gl
