/*
 * Collects quads as triangles on the CPU and draws them together. Add flushes when the texture
 * changes and Begin when the program or matrix may, so each draw has one of each. The owner calls
 * Flush after the last Add.
 */
#include "engine/gl/QuadBatch.h"

namespace nw::gl {

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Nine floats, 36 bytes: position at 0, uv at 12, colour at 20.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(Program& program, const Mat4& matrix) {
  // Quads already waiting belong to the previous program and matrix.
  Flush();
  // Only the address is kept, so the program must outlive the last Flush.
  program_ = &program;
  matrix_ = matrix;
}

void QuadBatch::Add(GLuint texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, float z) {
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
  const Vertex a{min.x, min.y, z, uvMin.x, uvMin.y, color.r, color.g, color.b, color.a};
  const Vertex b{max.x, min.y, z, uvMax.x, uvMin.y, color.r, color.g, color.b, color.a};
  const Vertex c{max.x, max.y, z, uvMax.x, uvMax.y, color.r, color.g, color.b, color.a};
  const Vertex d{min.x, max.y, z, uvMin.x, uvMax.y, color.r, color.g, color.b, color.a};
  // Two triangles sharing the diagonal from a to c.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadBatch::Flush() {
  // Quads added before any Begin have nothing to draw them and are dropped.
  if (vertices_.empty() || !program_) {
    vertices_.clear();
    return;
  }
  // The program and texture unit 0 stay set afterwards, so a caller tracking its own program must
  // set it again.
  program_->Use();
  program_->Set("uMatrix", matrix_);
  program_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  vertices_.clear();
  ++drawCalls_;
}

}  // namespace nw::gl
