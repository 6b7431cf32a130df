/*
 * Turns the output of buildMesh() into GPU buffers, one slot of meshes_ for each PrimitiveMesh
 * value, then draws a shape by looking up its slot. The constructor, draw() and the destructor all
 * issue GL calls, so the owning context must be current for each of them. draw() also bumps a
 * counter that takeDrawCount() reads and resets.
 */
#include "platform/render/GlMeshes.h"

#include <vector>

namespace party {

GlMeshes::GlMeshes() {
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const MeshData data = buildMesh(static_cast<PrimitiveMesh>(i));
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (std::size_t v = 0; v < data.positions.size(); ++v)
      interleaved.insert(interleaved.end(), {data.positions[v].x, data.positions[v].y, data.positions[v].z,
                                             data.normals[v].x, data.normals[v].y, data.normals[v].z});
    Uploaded& m = meshes_[i];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The vertex array bound above records this element buffer, so draw() needs to bind only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // Each vertex is six floats, 24 bytes, and its normal starts at byte 12.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.count = static_cast<GLsizei>(data.indices.size());
  }
  glBindVertexArray(0);
}

GlMeshes::~GlMeshes() {
  for (Uploaded& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
}

void GlMeshes::draw(PrimitiveMesh mesh) {
  ++draws_;
  const Uploaded& m = meshes_[static_cast<std::size_t>(mesh)];
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace party
