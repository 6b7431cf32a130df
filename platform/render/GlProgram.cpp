/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. A failed step goes through checkBuilt, which reports the driver's log. Uniform setters
 * write to the program in use, so use() has to come before set().
 */
#include "platform/render/GlProgram.h"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Check.h"

namespace party {

namespace {
// A failed compile or link is a fault in our own shaders: stop with the driver's log.
template <class GetLog>
void checkBuilt(GLint ok, GLuint object, GetLog getLog, const char* what) {
  // The log is fetched on failure alone; a message longer than the buffer is cut to 2047
  // characters.
  if (ok) return;
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  check(false, std::string(what) + log);
}

GLuint compile(GLenum kind, std::string_view source) {
  const GLuint s = glCreateShader(kind);
  const char* text = source.data();
  // A string_view need not end in a zero, so the length is passed along.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  checkBuilt(ok, s, glGetShaderInfoLog, "shader does not compile: ");
  return s;
}
}  // namespace

GlProgram::GlProgram(std::string_view vertex, std::string_view fragment) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are just flagged here; GL frees them when the program itself is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  checkBuilt(ok, id_, glGetProgramInfoLog, "shaders do not link: ");
}

GlProgram::~GlProgram() {
  glDeleteProgram(id_);
}

// GLM stores matrices by column as GL expects, so no transposing. A name the linker dropped or
// does not know gives location -1, which GL silently ignores.
void GlProgram::set(const char* name, const glm::mat4& m) const {
  glUniformMatrix4fv(at(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat3& m) const {
  glUniformMatrix3fv(at(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::vec4& v) const {
  glUniform4fv(at(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, const glm::vec3& v) const {
  glUniform3fv(at(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, float v) const {
  glUniform1f(at(name), v);
}
void GlProgram::set(const char* name, int v) const {
  glUniform1i(at(name), v);
}

}  // namespace party
