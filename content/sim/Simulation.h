#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/client/GameClient.h"
#include "content/client/MatchRecord.h"
#include "platform/net/FaultyTransport.h"

namespace party::wire {
class MemoryNetwork;
}
namespace party::replay {
class RecordingWriter;
}

namespace party::content {

class CuttableTransport;

// The room server the clients play on, pumped after every frame. apps/ and the tests wire one in:
// content knows no server.
class SimulatedServer {
 public:
  virtual ~SimulatedServer() = default;
  virtual std::string address() const = 0;
  virtual void pump() = 0;
  // A server that hosts its rooms: every match its hosts finished, in order; null: it hosts none,
  // and a player's game owns each match.
  virtual const std::vector<MatchRecord::MatchResult>* hostedMatches() const { return nullptr; }
};
// Builds that server on the simulation's network, with its clock (milliseconds) and seed.
using ServerFactory = std::function<std::unique_ptr<SimulatedServer>(
    wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs, std::uint64_t seed)>;

// Several headless game clients and a room server on one in-memory network, stepped together on
// one thread on a virtual clock: each step is one frame of every client, then the server.
class Simulation {
 public:
  struct Options {
    int clients = 1;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // each client gets a folder below it
    bool autoplay = true;           // the clients press "Play" by themselves, one after the other
    int matches = 1;                // autoplaying clients go back to the menu and play again until then
    std::vector<int> levels;        // the owner draws these levels in this order (empty: at random)
    bool printLog = false;
    bool captureAudio = false;      // each client keeps what its speakers would play (CapturedAudio)
    struct Leave {
      int client = 1;   // numbered from 1, as in the report
      double at = 0.0;  // simulated second
    };
    std::vector<Leave> leaves;  // clients that go away, as a killed game does
    std::vector<Leave> rejoins;  // clients that went away and start again on their data folder
    struct Drop {
      Leave when;
      double seconds = 10.0;  // how long the line stays down
    };
    std::vector<Drop> drops;  // clients whose line drops a while (dropLine)
    bool privateRoom = false;   // the first client creates a private room, the others join by its code
    std::filesystem::path recordDir;  // set: each client's recording goes there, clientN.rec
    // An accounts server: client N signs in as "PlayerN" and "Play" waits until every sign-in has
    // ended. Empty: everyone plays signed out.
    std::string accountsUrl;
    LinkFaults faults;          // on every client's line to the server, on the virtual clock
  };

  Simulation(Options options, const ServerFactory& server);
  ~Simulation();

  void step();
  // The same, with frame running each client's frame (to time it, say).
  void step(const std::function<void(GameClient&)>& frame);
  // Steps until cond holds or the simulated time has passed; true when it held.
  bool runUntil(const std::function<bool()>& cond, double seconds);
  void run(double seconds);

  int size() const { return static_cast<int>(clients_.size()); }
  GameClient& client(int i) { return clients_[static_cast<std::size_t>(i)]; }
  Multiplayer& match(int i) { return *client(i).match; }
  double seconds() const;
  // One JSON line on the client's state.
  std::string report(int i);
  // Adds a client later (it does not press "Play" by itself).
  GameClient& addClient();
  // Client i goes away at once, without a word to the others, as a killed or closed game does.
  void leave(int i);
  // Client i, gone, starts again as the same game on the same data folder, as after a crash.
  void rejoin(int i);
  bool left(int i) const { return !clients_[static_cast<std::size_t>(i)].app; }
  // Client i's network goes quiet both ways; the game runs on, unaware.
  void loseNetwork(int i);
  // Client i's network drops for a while, as Wi-Fi does: after the link's timeout (5 s) the game
  // hears its connection is lost; after seconds the line works again.
  void dropLine(int i, double seconds);
  // Every client's sign-in has ended, and those signed in are logged in to the leaderboard.
  bool signInsSettled() const;
  // How many of the clients still here finished the same matches as their match owner (the host,
  // on a server that hosts), rounds,
  // points, totals and placements alike; a client that did not finish them does not agree.
  struct Agreement {
    int clients = 0, agreeing = 0;
    double fraction() const { return clients == 0 ? 0.0 : static_cast<double>(agreeing) / clients; }
  };
  Agreement agreement();

 private:
  std::uint64_t nowMs() const;
  void pressPlay();
  bool press(int i);
  bool everyoneBack() const;
  void scheduledLeaves();
  void linesComingBack();
  GameClient makeClient(int i);
  bool cameBack(int i) const;
  void awaitAnswers();

  Options options_;
  std::unique_ptr<wire::MemoryNetwork> network_;
  std::unique_ptr<SimulatedServer> server_;
  std::vector<GameClient> clients_;
  std::vector<std::shared_ptr<CuttableTransport>> lines_;  // by client
  std::vector<std::shared_ptr<replay::RecordingWriter>> recorders_;  // by client; empty: not recorded
  std::vector<std::shared_ptr<int>> httpInFlight_;  // by client: accounts requests not answered yet
  std::vector<int> rejoins_;                        // by client: how often it started again
  struct LineBack {
    int client;
    std::uint64_t atMs;
  };
  std::vector<LineBack> linesBack_;  // dropped lines, and when each works again
  std::uint64_t frames_ = 0;
  int started_ = 0;  // matches the autoplaying clients have pressed "Play" for
  bool pressing_ = false;
  std::uint64_t pressFrom_ = 0;
};

}  // namespace party::content
