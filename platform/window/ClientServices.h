#pragma once
#include <string>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiService.h"
#include "platform/window/GlWindow.h"

namespace party {

class App;
class GlRenderer;
class WindowService;

struct ClientServices {
  Input& input;
  Renderer& renderer;
  UiService& ui;
  WindowService* window = nullptr;  // null when headless
  GlRenderer* gl = nullptr;         // null when headless
  std::string noWindow;             // why, when a window was asked for and did not open
};

// Adds a game client's input, renderer, interface and animation services, once, at start-up:
// the window and the OpenGL renderer, or their silent forms when headless. When the window
// cannot be opened the client carries on headless, with a log line saying why.
ClientServices makeClientServices(App& app, bool headless, const WindowOptions& window = {});

}  // namespace party
