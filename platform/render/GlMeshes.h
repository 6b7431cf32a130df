#pragma once
#include <array>
#include <utility>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

namespace party {

// Every primitive uploaded once: a vertex array with positions (0) and normals (1).
class GlMeshes {
 public:
  GlMeshes();
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  void draw(PrimitiveMesh mesh);
  // Draw calls since the last take, for the figures.
  int takeDrawCount() { return std::exchange(draws_, 0); }

 private:
  struct Uploaded {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  std::array<Uploaded, kPrimitiveMeshCount> meshes_{};
  int draws_ = 0;
};

}  // namespace party
