/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. A failure in either stage or at the link throws with the driver's log. Everything here
 * needs a current OpenGL context, the destructor included, and use() comes before set() because
 * uniform calls act on the program in use.
 */
#include "render/GlProgram.h"

#include "render/GlApi.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "render/Mat4.h"

namespace vm {

namespace {

GLuint compile(GLenum kind, const char* source, const std::string& prelude) {
  const GLuint shader = glCreateShader(kind);
  // GLSL wants its version line before any other code, so the prelude can only come second.
  const char* parts[3] = {GlProgram::versionLine(), prelude.c_str(), source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

const char* GlProgram::versionLine() { return kGlslHeader; }

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const std::string& prelude) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, prelude);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, prelude);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  // Attribute locations take effect at the link, so they are bound before it.
  glBindAttribLocation(id_, 0, "aPosition");
  glBindAttribLocation(id_, 1, "aNormal");
  glBindAttribLocation(id_, 2, "aColor");
  glBindAttribLocation(id_, 3, "aUv");
  glBindAttribLocation(id_, 4, "aSurface");
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws gets no destructor call, so the program is deleted here.
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::use() const { glUseProgram(id_); }

void GlProgram::set(const char* name, const Mat4& value) const {
  // Mat4 is already column-major, hence no transposing. A name the program lacks gives location
  // -1, which OpenGL ignores without an error.
  glUniformMatrix4fv(glGetUniformLocation(id_, name), 1, GL_FALSE, value.m);
}

void GlProgram::set(const char* name, float x, float y, float z) const {
  glUniform3f(glGetUniformLocation(id_, name), x, y, z);
}

void GlProgram::set(const char* name, int value) const { glUniform1i(glGetUniformLocation(id_, name), value); }

void GlProgram::set(const char* name, float value) const { glUniform1f(glGetUniformLocation(id_, name), value); }

}  // namespace vm
