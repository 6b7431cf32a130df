/*
 * Assembles a game client that needs no screen: the silent renderer, input, interface and sound go
 * into the App first, then the network and simulation services, and last the scene, which is built
 * on top of them all. The caller owns the App, and match points into its scene, so it must not
 * outlive it.
 */
#include "content/GameClient.h"

#include "content/GameScene.h"
#include "game/match/Multiplayer.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AddAudio.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiService.h"

namespace party::content {

void addGameServices(App& app, NetClientOptions net) {
  app.add<NetClient>(app, std::move(net));
  app.add<PhysicsWorld>();
  app.add<AnimationSystem>();
  app.add<Navigation>(app);
}

std::string signedOutNickname(Random& random) { return "unknown" + std::to_string(random.range(10, 9998)); }

GameClient makeHeadlessClient(AppOptions options, NetClientOptions net) {
  GameClient c;
  c.app = std::make_unique<App>(std::move(options));
  App& app = *c.app;
  auto& renderer = app.add<Renderer>();
  auto& input = app.add<Input>();
  app.add<UiService>(renderer, input);
  addAudio(app, AudioOutput::Silent);
  // This must come before net is moved away below. An empty nickname also draws from the App's
  // random numbers, which shifts every later draw.
  if (net.nickname.empty()) net.nickname = signedOutNickname(app.random());
  addGameServices(app, std::move(net));
  c.match = &buildGameScene(app);
  c.match->NomePg = app.get<NetClient>().nickname();
  return c;
}

}  // namespace party::content
