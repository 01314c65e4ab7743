#pragma once

#include <string>

namespace vm {

struct Mat4;

/// A linked OpenGL shader program. Sources leave out their `#version` line: the program puts the one
/// line every shader of the game is written for in front (GLSL 330 core, or 300 es for a WebGL 2 build).
class GlProgram {
 public:
  /// The `#version` line (and, for OpenGL ES, the default precisions) every shader starts with.
  static const char* versionLine();

  /// Compiles and links, with `prelude` (`#define` lines, functions both stages share) after the version
  /// line of both shaders; throws std::runtime_error with the driver's log on failure.
  GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& prelude = {});
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const;
  void set(const char* name, const Mat4& value) const;
  void set(const char* name, float x, float y, float z) const;
  void set(const char* name, int value) const;
  void set(const char* name, float value) const;

 private:
  unsigned id_ = 0;
};

}  // namespace vm
