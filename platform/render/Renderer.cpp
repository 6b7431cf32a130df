/*
 * Answers which registered components count for a frame. The queries walk the lists in
 * registration order, skipping references that no longer resolve and components that aren't live,
 * so a result holds only for the moment of the call.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/app/App.h"
#include "platform/render/Font.h"

namespace party {

namespace {
bool live(const Component& c) {
  return c.isLive();
}
}  // namespace

Renderer::Renderer(glm::ivec2 screen) : screen_(screen) {}
// Defined here because unique_ptr needs the complete Font to delete it, and the header only
// declares Font.
Renderer::~Renderer() = default;

Font& Renderer::font() {
  if (!font_) font_ = std::make_unique<Font>();
  return *font_;
}

std::vector<Camera*> Renderer::cameras() const {
  std::vector<Camera*> out;
  for (const auto& c : cameras_)
    if (c && live(*c)) out.push_back(c.get());
  // Stable, so cameras of equal depth keep their registration order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Renderer::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras())
    if (c->main) best = c;
  return best;
}

Light* Renderer::light() const {
  for (const auto& l : lights_)
    if (l && live(*l)) return l.get();
  return nullptr;
}

std::vector<MeshRenderer*> Renderer::visible(const Camera& camera) const {
  std::vector<MeshRenderer*> out;
  for (const auto& m : meshes_)
    if (m && live(*m) && m->material && camera.draws(m->object().layer())) out.push_back(m.get());
  return out;
}

std::vector<TextMesh*> Renderer::visibleTexts(const Camera& camera) const {
  std::vector<TextMesh*> out;
  for (const auto& t : texts_)
    if (t && live(*t) && !t->text.empty() && camera.draws(t->object().layer())) out.push_back(t.get());
  return out;
}

Renderer* rendererOf(const Component& c) {
  return c.scene().hasApp() ? c.app().find<Renderer>() : nullptr;
}

}  // namespace party
