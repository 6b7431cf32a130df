#pragma once
#include <memory>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// The services of a game client beyond the screen, sound and input ones: the network client,
// physics, animation and navigation. The screen services (a renderer, input, the interface)
// must be added first, so the frame stages run in their order.
void addGameServices(App& app, NetClientOptions net);

// A headless client: silent renderer and sound, input from code, the whole game scene.
struct GameClient {
  std::unique_ptr<App> app;
  Multiplayer* match = nullptr;
};
GameClient makeHeadlessClient(AppOptions options, NetClientOptions net);

// The signed-out nickname: "unknown" and a number from 10 to 9998.
std::string signedOutNickname(Random& random);

}  // namespace party::content
