#pragma once
// Tinted, textured quads gathered and drawn in as few calls as the textures allow: the UI
// overlay, world-space panels and text, the heads-up overlay and the full-screen passes.
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/GlProgram.h"

namespace nw::gl {

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Quads from here on are drawn through `matrix` with `program` (the tinted-quad one unless a
  // pass brings its own); Flush draws them.
  void Begin(Program& program, const Mat4& matrix);
  // An axis-aligned rectangle in the matrix's XY plane at depth `z`.
  void Add(GLuint texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, float z = 0);
  void Flush();
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  GLuint vao_ = 0, vbo_ = 0;
  Program* program_ = nullptr;
  Mat4 matrix_{1.0f};
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace nw::gl
