#pragma once
#include <cstdlib>

#include "platform/render/GlRenderer.h"
#include "platform/window/ClientServices.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// A real window and OpenGL context on SDL's off-screen driver (Mesa), so no display is needed.
class GlFixture : public AppFixture {
 protected:
  GlFixture() : services(open(app())) {
    camera = &scene().create("Camera").add<Camera>();
    camera->main = true;
    camera->background = colors::blue;
    camera->object().transform().localPosition = Vec3(0, 0, -10);
    SceneObject& box = scene().create("Box");
    box.setLayer(10);
    box.transform().localScale = Vec3(3);
    cube = &box.add<MeshRenderer>(PrimitiveMesh::Box, makeMaterial("Red", colors::red, false));
  }
  static ClientServices open(App& app) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ClientServices s = makeClientServices(app, false, WindowOptions{"test", {320, 180}, false});
    check(s.gl != nullptr, "an off-screen OpenGL 3.3 context opens (Mesa)");
    s.gl->keepFrames(true);
    return s;
  }
  // The colour drawn at a point of the last frame, 0..255.
  glm::ivec3 pixel(int x, int y) const {
    const Image& f = services.gl->lastFrame();
    const auto* p =
        &f.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  glm::ivec3 centre() const { return pixel(160, 90); }

  ClientServices services;
  Camera* camera = nullptr;
  MeshRenderer* cube = nullptr;
};

}  // namespace party::test
