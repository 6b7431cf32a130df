/*
 * Times whole frames of the app with a fixed scene of lit boxes, including the wait for OpenGL to
 * finish drawing them.
 */
#include <cstdlib>

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include "platform/app/App.h"

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/window/ClientServices.h"

namespace party {
namespace {

// 500 boxes on a floor under one sun with shadows, drawn by Mesa on SDL's off-screen driver:
// a reference figure for the software path, not a goal.
void render_frame_ms(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment. It has to come before the
  // client services are made.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppOptions o;
  o.printLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-render";
  App app(o);
  ClientServices s = makeClientServices(app, false);
  // Without a context nothing can be drawn, so the benchmark is reported as skipped.
  if (!s.gl) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  Scene& scene = app.scene();
  SceneObject& cam = scene.create("Camera");
  cam.transform().localPosition = Vec3(0, 18, -30);
  cam.transform().localRotation = eulerDegrees(30, 0, 0);
  cam.add<Camera>().main = true;
  scene.create("Sun").add<Light>().object().transform().localRotation = eulerDegrees(50, -30, 0);
  const MaterialPtr box = makeMaterial("Box", colors::red);
  // Twenty rows of 25 boxes, 1.6 units apart.
  for (int i = 0; i < 500; ++i) {
    SceneObject& b = scene.create("Box");
    b.transform().localPosition =
        Vec3(static_cast<float>(i % 25) * 1.6f - 20.0f, 0.5f, static_cast<float>(i / 25) * 1.6f);
    b.add<MeshRenderer>(PrimitiveMesh::Box, box);
  }
  // One frame outside the timing takes the first-use costs.
  app.frame();
  for (auto _ : state) {
    app.frame();
    // GL calls may return before the drawing is done; without this wait part of the work would
    // escape the timing.
    glFinish();
  }
}
BENCHMARK(render_frame_ms)->Name("render.frame_ms")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
