#pragma once
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace party {

// Draws a primitive shape with one material at its object's placement and scale, on its
// object's layer. Disabled, or on an inactive object, it is not drawn.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveMesh m, MaterialPtr mat) : mesh(m), material(std::move(mat)) {}

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  MaterialPtr material;
  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
