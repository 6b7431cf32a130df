#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Ref.h"

struct ImDrawList;

namespace party {

class Font;

// Something drawn over the 3D image each frame (the interface), as a list of 2D triangles in
// window pixels.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual const ImDrawList* buildOverlay(Font& font) = 0;
};

// What the cameras see. This base is the silent form for headless runs: it keeps the same
// state (live cameras, renderers, lights, texts) and answers the same questions, but draws nothing.
class Renderer : public Service {
 public:
  explicit Renderer(glm::ivec2 screen = {1280, 720});
  ~Renderer() override;

  // Window pixels; in the silent form, what it was given.
  virtual glm::ivec2 screenSize() const { return screen_; }
  // The silent form's screen, for checking layouts at other window sizes.
  void setSilentScreenSize(glm::ivec2 screen) { screen_ = screen; }

  Camera* mainCamera() const;
  // Live cameras in drawing order (increasing depth).
  std::vector<Camera*> cameras() const;
  Light* light() const;
  // The live renderers and texts this camera draws: not masked out by its layer mask.
  std::vector<MeshRenderer*> visible(const Camera& camera) const;
  std::vector<TextMesh*> visibleTexts(const Camera& camera) const;

  // The interface and world-text font, loaded on first use.
  Font& font();

  void setOverlay(Overlay* overlay) { overlay_ = overlay; }
  Overlay* overlay() const { return overlay_; }

  // Components register while they are live.
  void add(Camera& c) { cameras_.push_back(&c); }
  void add(MeshRenderer& m) { meshes_.push_back(&m); }
  void add(Light& l) { lights_.push_back(&l); }
  void add(TextMesh& t) { texts_.push_back(&t); }
  void remove(Camera& c) { erase(cameras_, &c); }
  void remove(MeshRenderer& m) { erase(meshes_, &m); }
  void remove(Light& l) { erase(lights_, &l); }
  void remove(TextMesh& t) { erase(texts_, &t); }
  const std::vector<Ref<MeshRenderer>>& meshes() const { return meshes_; }

 private:
  // Ref, not raw pointers: a component that vanished without OnDisable resolves to nothing.
  template <class T>
  static void erase(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
  }

  glm::ivec2 screen_;
  std::unique_ptr<Font> font_;
  Overlay* overlay_ = nullptr;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<MeshRenderer>> meshes_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<TextMesh>> texts_;
};

// The renderer of the App the component lives in, if it has one.
Renderer* rendererOf(const Component& c);

}  // namespace party
