#pragma once
#include <string_view>

#include <epoxy/gl.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace party {

// A linked vertex + fragment shader pair. Our shaders are fixed text, so a compile error is a
// programmer error.
class GlProgram {
 public:
  GlProgram(std::string_view vertex, std::string_view fragment);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint at(const char* name) const { return glGetUniformLocation(id_, name); }
  void set(const char* name, const glm::mat4& m) const;
  void set(const char* name, const glm::mat3& m) const;
  void set(const char* name, const glm::vec4& v) const;
  void set(const char* name, const glm::vec3& v) const;
  void set(const char* name, float v) const;
  void set(const char* name, int v) const;

 private:
  GLuint id_ = 0;
};

}  // namespace party
