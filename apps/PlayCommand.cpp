#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "apps/Commands.h"
#include "apps/LevelsOption.h"
#include "apps/TicketKeys.h"
#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostThreads.h"
#include "content/client/GameClient.h"
#include "content/client/StatusLine.h"
#include "content/levels/LevelView.h"
#include "content/replay/ClientRecording.h"
#include "content/screens/ScreenPreview.h"
#include "game/match/Multiplayer.h"
#include "platform/audio/CapturedAudio.h"
#include "platform/render/GlRenderer.h"
#include "platform/replay/RecordingWriter.h"
#include "platform/window/GlWindow.h"
#include "server/accounts/AccountsServer.h"
#include "server/rooms/RoomService.h"

namespace party::cli {

namespace {

struct PlayOptions {
  bool headless = false;
  std::int64_t frames = -1;
  std::string screenshot;
  std::string audio;  // headless: what the speakers would play, as a WAV file
  std::string server;    // empty: a room server inside this process
  std::string accounts;  // empty: an accounts server inside this process
  std::string keys;      // empty: the embedded accounts server's keys file
  std::string name;
  bool autoplay = false;
  int matches = 1;
  std::vector<int> levels;
  int viewLevel = -1;  // a look at one level, for checking its layout
  std::string screen;  // a look at one screen, for checking its layout
  glm::ivec2 window{1280, 720};
  std::optional<std::uint64_t> seed;
  bool create = false;  // a private room, its code on standard output
  bool withBots = false;
  std::string join;     // a private room's code
  std::string record;   // the recording's file
};

// With --autoplay, a line on standard error as each round's play starts and ends, so that a script
// (or a test that means to cut a game off mid-match) can tell how far the match has come; the frame
// numbers give the frame rate of play.
class RoundProgress : public Component {
 public:
  void OnAfterFrame() override {
    const auto* m = object().get<Multiplayer>();
    if (!m) return;
    const Multiplayer::Phase now = m->phase();
    const auto frame = static_cast<unsigned long long>(app().time().frame);
    if (now == Multiplayer::Phase::Menu || now == Multiplayer::Phase::Search) round_ = 0;
    if (now == Multiplayer::Phase::Play && last_ != now)
      std::fprintf(stderr, "play: round %d started: level %d at frame %llu\n", ++round_, m->state().LivelloSel, frame);
    if (last_ == Multiplayer::Phase::Play && now != last_)
      std::fprintf(stderr, "play: round %d ended at frame %llu\n", round_, frame);
    last_ = now;
  }

 private:
  Multiplayer::Phase last_ = Multiplayer::Phase::Menu;
  int round_ = 0;
};

// Clients that started alike would all try the same room name first and collide there.
std::uint64_t entropySeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

// The servers a lone player needs, on loopback, when none are named.
struct EmbeddedServers {
  rooms::RoomService rooms;
  std::shared_ptr<wiring::HostThreads> hosts;  // the match owner of every room
  std::unique_ptr<accounts::AccountsServer> accounts;
};

// The keys both embedded servers use: the accounts server's file named by --keys, else the embedded
// accounts server's own.
std::filesystem::path keysFile(const PlayOptions& o, const std::filesystem::path& dataDir) {
  return o.keys.empty() ? dataDir / "accounts" / "accounts-keys.json" : std::filesystem::path(o.keys);
}

// Its hosts report each match's result to the accounts server at accountsUrl.
std::optional<std::string> startRooms(EmbeddedServers& e, const PlayOptions& play, const std::filesystem::path& dataDir,
                                      const std::string& accountsUrl) {
  rooms::RoomServiceOptions o;
  o.port = 0;
  // The rooms verify the accounts server's players and sign tickets it accepts: one keys file.
  const auto keys = ticketKeys(keysFile(play, dataDir));
  if (!play.accounts.empty() && play.keys.empty())
    std::fprintf(stderr,
                 "play: the built-in room server signs match tickets with %s, which %s does not know: "
                 "give --keys with that accounts server's keys file, or no win will count\n",
                 keysFile(play, dataDir).c_str(), play.accounts.c_str());
  if (!keys) {
    std::fprintf(stderr, "play: the room server did not start: %s\n", keys.error().c_str());
    return std::nullopt;
  }
  o.keys = keys.value();
  o.spawnPolicy = wiring::avatarSpawns();
  e.hosts = wiring::realTimeHosts(dataDir / "host", accountsUrl, play.levels);
  o.hostLauncher = e.hosts;
  if (const Status started = e.rooms.start(o); !started) {
    std::fprintf(stderr, "play: the room server did not start: %s\n", started.error().c_str());
    return std::nullopt;
  }
  return "127.0.0.1:" + std::to_string(e.rooms.port());
}

std::optional<std::string> startAccounts(EmbeddedServers& e, const PlayOptions& play,
                                         const std::filesystem::path& dataDir) {
  accounts::AccountsSettings s;
  s.dataDir = dataDir / "accounts";
  s.keysFile = keysFile(play, dataDir);
  e.accounts = std::make_unique<accounts::AccountsServer>(s);
  if (const Status started = e.accounts->start(); !started) {
    std::fprintf(stderr, "play: the accounts server did not start: %s\n", started.error().c_str());
    return std::nullopt;
  }
  return e.accounts->url();
}

// Without a display the game would play on into nothing: say so, and what to run instead.
int noWindow(const char* what, const std::string& why) {
  std::fprintf(stderr,
               "play: %s (%s)\n"
               "play: use --headless to play without a window, or run it on a virtual display: "
               "xvfb-run -a ./party play\n",
               what, why.c_str());
  return 1;
}

int runPlay(const PlayOptions& o, const Common& common) {
  if (!o.headless)
    if (const Status display = GlWindow::findDisplay(); !display) return noWindow("no display found", display.error());
  const auto dataDir = defaultDataDir(common.dataDir);
  EmbeddedServers embedded;
  std::string accountsUrl = o.accounts;
  if (accountsUrl.empty()) {
    if (auto url = startAccounts(embedded, o, dataDir)) accountsUrl = *url;
  }
  std::string server = o.server;
  if (server.empty()) {
    auto address = startRooms(embedded, o, dataDir, accountsUrl);
    if (!address) return 1;
    server = *address;
  }

  content::ClientSetup setup;
  setup.seed = o.seed ? *o.seed : entropySeed();
  setup.server = server;
  setup.nickname = o.name;
  setup.userName = o.name;
  setup.levels = o.levels;
  setup.autoplay = {o.autoplay, o.matches, !o.create && o.join.empty(), true};
  setup.friends = {o.create, o.join, !o.join.empty() && o.autoplay, o.withBots};
  content::ClientPlace place;
  place.dataDir = dataDir;
  place.configDir = defaultConfigDir(common.dataDir);
  place.headless = o.headless;
  place.captureAudio = o.headless && !o.audio.empty();
  place.realClock = true;
  place.accountsUrl = accountsUrl;
  place.window.size = o.window;
  std::shared_ptr<replay::RecordingWriter> recording;
  if (!o.record.empty()) {
    auto started = content::startRecording(o.record, setup, dataDir);
    if (!started) {
      std::fprintf(stderr, "play: %s\n", started.error().c_str());
      return 1;
    }
    recording = std::move(started).value();
    place.transport = content::recordedTransport(nullptr, recording);
    place.http = content::recordedHttp(recording);
  }
  content::GameClient client = content::buildClient(setup, std::move(place));
  if (!o.headless && !client.gl) return noWindow("the window did not open", client.noWindow);
  if (recording) content::attachRecorder(client, recording);
  // Only tells the terminal, so a replay can do without it.
  if (o.autoplay) client.match->object().add<RoundProgress>();
  App& app = *client.app;
  if (client.gl && !o.screenshot.empty()) client.gl->keepFrames(true);
  if (o.viewLevel >= 0) content::showLevel(*client.match, o.viewLevel);
  if (!o.screen.empty()) {
    app.frame();  // the menu's buttons take presses once the scene has started
    content::previewScreen(*client.match, o.screen);
  }
  app.run(o.frames);
  if (recording && !recording->error().empty()) std::fprintf(stderr, "play: %s\n", recording->error().c_str());
  if (o.autoplay) std::printf("%s\n", content::statusLine(*client.match, 1).c_str());
  if (auto* captured = app.find<CapturedAudio>(); captured && !o.audio.empty())
    if (const Status written = captured->writeWav(o.audio); !written) {
      std::fprintf(stderr, "play: %s\n", written.error().c_str());
      return 1;
    }
  if (o.screenshot.empty()) return 0;
  if (!client.gl) {
    std::fprintf(stderr, "play: no window, so no screenshot\n");
    return 1;
  }
  const Status saved = client.gl->saveLastFrame(o.screenshot);
  if (!saved) std::fprintf(stderr, "play: %s\n", saved.error().c_str());
  return saved ? 0 : 1;
}

}  // namespace

void addPlay(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("play", "Play the game");
  addDataDir(*sub, common);
  auto opts = std::make_shared<PlayOptions>();
  sub->add_flag("--headless", opts->headless, "No window and no sound");
  sub->add_option("--frames", opts->frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  sub->add_option("--screenshot", opts->screenshot, "Write the last frame to this PNG file before leaving");
  sub->add_option("--audio", opts->audio, "With --headless: write what the speakers would play to this WAV file");
  sub->add_option("--server", opts->server, "Room server HOST:PORT (default: one inside this process)");
  sub->add_option("--accounts", opts->accounts, "Accounts server URL (default: one inside this process)");
  sub->add_option("--keys", opts->keys,
                  "The accounts server's keys file, for the built-in servers (needed with --accounts and no "
                  "--server: the built-in room server signs match tickets with it)");
  sub->add_option("--name", opts->name, "Player name");
  sub->add_option("--seed", opts->seed, "Random seed (default: from the system, different every run)");
  sub->add_flag("--autoplay", opts->autoplay,
                "Play whole matches by itself, then leave; print the match state as JSON on leaving");
  sub->add_option("--matches", opts->matches,
                  "With --autoplay: matches to play in a row, back to the menu between them")
      ->check(CLI::PositiveNumber);
  auto* create = sub->add_flag("--create", opts->create,
                               "Create a private room; its code goes to standard output as \"room code: CODE\"");
  sub->add_flag("--with-bots", opts->withBots,
                "With --create: press \"Play with bots\" at once, so the match starts without waiting for friends")
      ->needs(create);
  sub->add_option("--join", opts->join, "Join the private room with this code (with --autoplay, by itself)")
      ->excludes(create);
  addLevelsOption(*sub, opts->levels);
  auto* view = sub->add_option("--view-level", opts->viewLevel, "Show level 0..8 from above instead of the menu")
                   ->check(CLI::Range(0, 8));
  sub->add_option("--record", opts->record,
                  "Write what the game receives and the player does to this file, for party replay")
      ->excludes(view);
  std::string screens;
  for (std::string_view name : content::kPreviewScreens) screens += (screens.empty() ? "" : ", ") + std::string(name);
  sub->add_option("--screen", opts->screen, "Show this screen with sample values instead of the menu: " + screens)
      ->check(CLI::IsMember(std::vector<std::string>(content::kPreviewScreens.begin(), content::kPreviewScreens.end())));
  sub->add_option_function<std::string>(
         "--window",
         [opts](const std::string& size) {
           if (std::sscanf(size.c_str(), "%dx%d", &opts->window.x, &opts->window.y) != 2 || opts->window.x < 320 ||
               opts->window.y < 240)
             throw CLI::ValidationError("--window", "the window size is WIDTHxHEIGHT, at least 320x240: " + size);
         },
         "Window size in pixels, WIDTHxHEIGHT (default 1280x720)");
  sub->callback([&common, opts] {
    checkLevels(opts->levels);
    common.exitCode = runPlay(*opts, common);
  });
}

}  // namespace party::cli
