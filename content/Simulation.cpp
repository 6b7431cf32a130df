/*
 * Runs game clients and a room server in one process on a simulated clock. Time is the number of
 * frames stepped, so step() drives everything: it runs one frame of each client, pumps the server,
 * then advances the count. Clients and server share one in-memory network, and the server reads
 * the same clock through a callback.
 */
#include "content/Simulation.h"

#include "content/StatusLine.h"
#include "game/match/Multiplayer.h"
#include "server/rooms/MemoryRoomServer.h"

namespace party::content {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint64_t kPressInterval = 30;
}

Simulation::Simulation(Options options) : options_(std::move(options)) {
  network_ = std::make_unique<wire::MemoryNetwork>();
  rooms::MemoryRoomServer::Options server;
  server.seed = options_.seed;
  server_ = std::make_unique<rooms::MemoryRoomServer>(*network_, [this] { return nowMs(); }, server);
  for (int i = 0; i < options_.clients; ++i) addClient();
}

Simulation::~Simulation() {
  clients_.clear();  // clients leave before the server goes
}

GameClient& Simulation::addClient() {
  const int i = size();
  GameClientOptions o;
  o.app.name = "client" + std::to_string(i + 1);
  // Gives each client its own seed: with options seed 1 the first gets 7919 and the second 7920.
  o.app.seed = options_.seed * 7919 + static_cast<std::uint64_t>(i);
  o.app.frameSeconds = kFrameSeconds;
  o.app.dataDir = options_.dataDir / o.app.name;
  o.app.printLog = options_.printLog;
  o.net.server = server_->address();
  o.net.transport = makeMemoryTransport(*network_);
  clients_.push_back(makeGameClient(std::move(o)));
  clients_.back().app->device().setReachableOverride(true);
  return clients_.back();
}

// Worked out from the frame count each time, so the cut to whole milliseconds doesn't add up: 1
// frame gives 16, 30 give 500.
std::uint64_t Simulation::nowMs() const {
  return static_cast<std::uint64_t>(static_cast<double>(frames_) * kFrameSeconds * 1000.0);
}

double Simulation::seconds() const { return static_cast<double>(frames_) * kFrameSeconds; }

void Simulation::step() {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    GameClient& c = clients_[i];
    c.app->frame();
    // Presses half a second apart, so the first creates the room and the others find it.
    if (options_.autoplay && static_cast<int>(i) < options_.clients && frames_ == kPressInterval * i)
      c.match->CercaGiocatori();
  }
  server_->pump();
  ++frames_;
}

// Tests cond before the clock: a condition already true takes no step, and one met by the last
// step still counts.
bool Simulation::runUntil(const std::function<bool()>& cond, double seconds) {
  const double end = this->seconds() + seconds;
  while (!cond()) {
    if (this->seconds() >= end) return false;
    step();
  }
  return true;
}

void Simulation::run(double seconds) {
  runUntil([] { return false; }, seconds);
}

std::string Simulation::report(int i) { return statusLine(*client(i).match, i + 1); }

}  // namespace party::content
