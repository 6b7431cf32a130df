#pragma once
#include <functional>
#include <memory>

#include "platform/app/App.h"
#include "platform/backend/HttpChannel.h"
#include "platform/net/NetClient.h"
#include "platform/window/GlWindow.h"

namespace party {
class GlRenderer;
class Multiplayer;
}

namespace party::content {

// A game client with the whole game scene: a window, OpenGL and the sound device, or, headless,
// their silent forms (input then comes from code).
struct GameClient {
  std::unique_ptr<App> app;
  Multiplayer* match = nullptr;
  GlRenderer* gl = nullptr;  // null when headless
  std::string noWindow;      // why, when a window was asked for and did not open
};
struct GameClientOptions {
  AppOptions app;
  NetClientOptions net;     // transport makeOfflineTransport(): no network
  bool headless = true;
  bool captureAudio = false;  // headless: keep what the speakers would play (CapturedAudio)
  WindowOptions window;     // its size is also the silent renderer's screen
  std::string accountsUrl;  // empty: sign-in and backend in their silent form (the simulator)
  // Set: wraps how sign-in and backend reach the accounts server (a recording's, a replay's).
  std::function<HttpConnect(HttpConnect)> http;
  std::string userName;     // the name to sign in with; empty: the stored or the system's
};
GameClient makeGameClient(GameClientOptions options);

}  // namespace party::content
