#include <cstdio>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "platform/app/App.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/ClientServices.h"
#include "platform/window/TestScene.h"

namespace party::cli {

namespace {

struct PlayOptions {
  bool headless = false;
  std::int64_t frames = -1;
  std::string screenshot;
  // Stored for the game's own wiring: where the servers are, who plays, and bots at the seat.
  std::string server;
  std::string accounts;
  std::string name;
  bool autoplay = false;
};

int runPlay(const PlayOptions& o, const Common& common) {
  AppOptions a;
  a.name = "play";
  a.realClock = true;
  a.dataDir = defaultDataDir(common.dataDir);
  App app(a);
  ClientServices services = makeClientServices(app, o.headless);
  if (services.gl && !o.screenshot.empty()) services.gl->keepFrames(true);
  buildTestScene(app.scene());
  app.run(o.frames);
  if (o.screenshot.empty()) return 0;
  if (!services.gl) {
    std::fprintf(stderr, "play: no window, so no screenshot\n");
    return 1;
  }
  const SaveResult saved = services.gl->saveLastFrame(o.screenshot);
  if (!saved.ok) std::fprintf(stderr, "play: %s\n", saved.error.c_str());
  return saved.ok ? 0 : 1;
}

}  // namespace

void addPlay(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("play", "Play the game");
  addDataDir(*sub, common);
  auto opts = std::make_shared<PlayOptions>();
  sub->add_flag("--headless", opts->headless, "No window and no sound");
  sub->add_option("--frames", opts->frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  sub->add_option("--screenshot", opts->screenshot, "Write the last frame to this PNG file before leaving");
  sub->add_option("--server", opts->server, "Room server HOST:PORT (default: one inside this process)");
  sub->add_option("--accounts", opts->accounts, "Accounts server URL (default: one inside this process)");
  sub->add_option("--name", opts->name, "Player name");
  sub->add_flag("--autoplay", opts->autoplay, "Let a bot play this seat");
  sub->callback([&common, opts] { common.exitCode = runPlay(*opts, common); });
}

}  // namespace party::cli
