#pragma once
// What the renderer keeps between frames: programs, GPU copies, the scene's framebuffers, fonts.
// Private to engine/gl.
#include <vector>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/UiPainter.h"
#include "engine/render/Light.h"

namespace nw::gl {

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

// A light as the shaders read it, gathered once a frame.
struct FrameLight {
  Vec4 position;   // w: 0 directional, 1 point, 2 spot
  Vec4 direction;  // w: cosine of the cone's edge
  Vec4 color;      // colour times intensity; w: range
  float brightness;
};

// The picture the cameras draw into, at the quality level's resolution; multi-sampled scenes
// resolve into `color` before the screen passes.
struct SceneTargets {
  int width = 0, height = 0, samples = 0;
  GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;
  GLuint framebuffer = 0, color = 0, depth = 0;
  GLuint pingFramebuffer[2] = {0, 0}, ping[2] = {0, 0};
  void Ensure(int w, int h, int samples);
  void Free();
  GLuint drawFramebuffer() const { return samples > 0 ? msFramebuffer : framebuffer; }
  ~SceneTargets() { Free(); }
};

struct GlRenderer::Impl {
  explicit Impl(Engine& e);
  bool Build(std::string& error);
  RenderStats Frame(GLuint out, int width, int height, bool finish);

  // One camera's view into the bound framebuffer.
  void DrawView(Camera& camera, Viewport vp, const Mat4& view, const Mat4& projection, Vec3 eye);
  void DrawCamera(Camera& camera, Viewport vp, bool headset);
  void GatherLights();
  void PostAndComposite(GLuint out, int width, int height, const std::vector<Camera*>& screenCameras);
  void PaintOverlays(int width, int height, const std::vector<Camera*>& screenCameras);
  void PaintHud(int width, int height);

  Engine& engine;
  Program lit, quad, blur, composite;
  GpuCache cache;
  QuadBatch batch;
  FontLibrary fonts;
  UiPainter painter;
  SceneTargets targets;
  MeshRef quadMesh;
  std::vector<FrameLight> lights;
  int maxSamples = 0;
  int drawCalls = 0;
  bool hudVisible = false;
  std::vector<std::string> hudLines;
};

}  // namespace nw::gl
