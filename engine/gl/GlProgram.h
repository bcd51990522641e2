#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace nw::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's message when either stage or the link fails.
  bool Build(const std::string& label, const char* vertex, const char* fragment, std::string& error);
  bool valid() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }

  GLint Location(const char* name);
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, Vec2 v) { glUniform2f(Location(name), v.x, v.y); }
  void Set(const char* name, Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, Vec4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
  void Set(const char* name, const Mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace nw::gl
