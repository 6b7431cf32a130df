// Each drawable registers with the renderer while it is live.
#include "platform/render/Renderer.h"

namespace party {

namespace {
template <class T>
void join(T& c) {
  if (Renderer* r = rendererOf(c)) r->add(c);
}
template <class T>
void leave(T& c) {
  if (Renderer* r = rendererOf(c)) r->remove(c);
}
}  // namespace

void MeshRenderer::OnEnable() {
  join(*this);
}
void MeshRenderer::OnDisable() {
  leave(*this);
}
void Light::OnEnable() {
  join(*this);
}
void Light::OnDisable() {
  leave(*this);
}
void TextMesh::OnEnable() {
  join(*this);
}
void TextMesh::OnDisable() {
  leave(*this);
}
void Camera::OnEnable() {
  join(*this);
}
void Camera::OnDisable() {
  leave(*this);
}

}  // namespace party
