/*
 * Assembles a whole client: the app, its screen and sound, network, physics, ads, notifications,
 * accounts and finally the game scene. Services go in before the scene is built, and later ones
 * use earlier ones: the notifier takes the clock, the backend asks sign-in for its token. The app
 * is held by pointer, so references to it stay good when the client is returned.
 */
#include "content/client/GameClient.h"

#include "content/client/GameScene.h"
#include "content/client/NetworkProbe.h"
#include "game/match/Multiplayer.h"
#include "game/services/Accesso.h"
#include "platform/ads/AdService.h"
#include "platform/ads/overlay/AdOverlay.h"
#include "platform/audio/AddAudio.h"
#include "platform/backend/Backend.h"
#include "platform/navigation/Navigation.h"
#include "platform/notify/LibnotifyBus.h"
#include "platform/notify/Notifier.h"
#include "platform/notify/SilentNotificationBus.h"
#include "platform/notify/UtcClock.h"
#include "platform/notify/overlay/NoticeBanner.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/signin/SignIn.h"
#include "platform/window/ClientServices.h"

namespace party::content {

GameClient makeGameClient(GameClientOptions options) {
  GameClient c;
  c.app = std::make_unique<App>(std::move(options.app));
  NetClientOptions& net = options.net;
  App& app = *c.app;
  // Stage order follows the order of adding: input and interface first, then the network,
  // physics and navigation (after the animation stage the screen services bring).
  const ClientServices screen = makeClientServices(app, options.headless, options.window);
  c.gl = screen.gl;
  c.noWindow = screen.noWindow;
  addAudio(app, screen.window            ? AudioOutput::Device
                 : options.captureAudio ? AudioOutput::Captured
                                        : AudioOutput::Silent);
  // Both servers must be local, though a missing accounts server does not count against it: a
  // localhost game server with no accounts URL is local, while an empty game server address is
  // not.
  const bool local = isLoopbackAddress(net.server) && (options.accountsUrl.empty() || isLoopbackAddress(options.accountsUrl));
  app.device().setReachabilityProbe(networkProbe(local));
  // Drawn from the app's seeded random source, so the same seed gives the same name; it must be
  // settled before the options are moved into NetClient.
  if (net.nickname.empty()) net.nickname = signedOutNickname(app.random());
  app.add<NetClient>(app, std::move(net));
  app.add<PhysicsWorld>();
  app.add<Navigation>(app);
  app.add<AdService>(app);
  const UtcClock& utc = app.add<UtcClock>();
  std::unique_ptr<NotificationBus> bus;
  if (screen.window)
    bus = std::make_unique<LibnotifyBus>(app, "Party");
  else
    bus = std::make_unique<SilentNotificationBus>(app);
  app.add<Notifier>(app, utc, std::move(bus));
  // Without an accounts server both services are there in their silent form: every request fails.
  HttpConnect accounts = options.accountsUrl.empty() ? offlineHttp() : httpTo(options.accountsUrl);
  // The wrapper also receives the offline form, so it is applied whether or not there is an
  // accounts server.
  if (options.http) accounts = options.http(std::move(accounts));
  SignIn& signIn = app.add<SignIn>(app, SignIn::Options{accounts, options.userName});
  // The token is fetched through the reference on each call rather than copied now, so sign-in
  // must outlive the backend's use of it.
  app.add<Backend>(app, Backend::Options{accounts, [&signIn] { return signIn.identityToken(); }});
  c.match = &buildGameScene(app);
  app.scene().create("AdOverlay").add<AdOverlay>();
  app.scene().create("Notices").add<NoticeBanner>();
  c.match->playerNamed(app.get<NetClient>().nickname());
  return c;
}

}  // namespace party::content
