#pragma once

#include <string>

namespace vm {

struct Mat4;

/// A linked OpenGL shader program built from GLSL 330 core sources.
class GlProgram {
 public:
  /// Compiles and links; throws std::runtime_error with the driver's log on failure.
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const;
  void set(const char* name, const Mat4& value) const;
  void set(const char* name, float x, float y, float z) const;
  void set(const char* name, int value) const;

 private:
  unsigned id_ = 0;
};

}  // namespace vm
