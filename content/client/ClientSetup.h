#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Result.h"

namespace party {
class Clock;
class ClientTransport;
}  // namespace party

namespace party::content {

// How a game client is made, all that a replay needs to make it again the same way: the random
// seed, the options and the helpers the command gave it.
struct ClientSetup {
  std::string name = "play";  // of the App, as its log shows it
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;  // of the virtual clock
  std::string server;
  std::string nickname;  // as asked; empty: drawn from the seed
  std::string userName;
  std::vector<int> levels;
  bool alwaysReachable = false;  // the simulator's: no probe of the network
  struct Autoplay {
    bool on = false;
    int matches = 1;
    bool pressesPlay = true;
    bool quitsWhenDone = false;
  } autoplay;
  struct Friends {
    bool create = false;
    std::string code;
    bool joins = false;
    bool withBots = false;
  } friends;
  // Set: the server's own game hosting that room (never recorded: a host is not replayed).
  Multiplayer::HostedRoom host;

  std::string toJson() const;
  static Result<ClientSetup> fromJson(const std::string& json);
};

// What is the machine's rather than the recording's.
struct ClientPlace {
  std::shared_ptr<ClientTransport> transport;
  std::filesystem::path dataDir;
  std::filesystem::path configDir;  // empty: the data folder
  bool headless = true;
  bool captureAudio = false;
  bool printLog = true;
  bool realClock = false;
  std::shared_ptr<Clock> clock;
  std::string accountsUrl;
  WindowOptions window;  // its size is also the silent renderer's screen
  std::function<HttpConnect(HttpConnect)> http;  // set: wraps the accounts server's channels
};

GameClient buildClient(const ClientSetup& setup, ClientPlace place);

}  // namespace party::content
