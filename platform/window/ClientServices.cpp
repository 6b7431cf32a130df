/*
 * Assembles the client's services in order of need: input, then the window that takes it, then a
 * renderer, then the interface built on renderer and input. A window that fails to open leads to
 * the same plain Renderer as a headless start, with the reason returned in noWindow.
 */
#include "platform/window/ClientServices.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/WindowService.h"

namespace party {

ClientServices makeClientServices(App& app, bool headless, const WindowOptions& options) {
  Input& input = app.add<Input>();
  WindowService* window = nullptr;
  std::string noWindow;
  if (!headless) {
    Result<std::unique_ptr<GlWindow>> opened = GlWindow::open(options);
    if (opened) {
      window = &app.add<WindowService>(std::move(opened).value(), app, input);
    } else {
      noWindow = opened.error();
      app.log().info("no window ({}); running headless", noWindow);
    }
  }
  GlRenderer* gl = window ? &app.add<Renderer, GlRenderer>(*window, app.device()) : nullptr;
  Renderer& renderer = gl ? static_cast<Renderer&>(*gl) : app.add<Renderer>(options.size);
  UiService& ui = app.add<UiService>(renderer, input);
  // An animation system added earlier is kept.
  if (!app.find<AnimationSystem>()) app.add<AnimationSystem>();
  return ClientServices{input, renderer, ui, window, gl, noWindow};
}

}  // namespace party
