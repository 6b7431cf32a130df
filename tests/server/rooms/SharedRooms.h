#pragma once
// Several `party rooms` processes sharing one private Redis, and real clients over UDP.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/net/NetHarness.h"
#include "tests/server/rooms/Processes.h"

namespace party::test {

// Clients over ENet, each with the master it was given, stepped together in real time.
class Crowd {
 public:
  ~Crowd() {
    for (auto& c : clients_) c->net->removeListener(c->recorder);
  }
  NetTestClient& add(const std::string& server) {
    auto c = std::make_unique<NetTestClient>();
    AppOptions o = testOptions(c->dir.path(), 100 + clients_.size());
    o.name = "c" + std::to_string(clients_.size() + 1);
    c->app = std::make_unique<App>(o);
    c->net = &c->app->add<NetClient>(*c->app, NetClientOptions{server, transport_, o.name});
    c->net->addListener(c->recorder);
    clients_.push_back(std::move(c));
    return *clients_.back();
  }
  NetTestClient& operator[](std::size_t k) { return *clients_[k]; }
  std::size_t size() const { return clients_.size(); }

  // Ends on the event; the default bound is one only a hung process reaches, since twenty clients
  // stepping beside three servers on a loaded machine take seconds over what an idle one needs.
  bool stepUntil(const std::function<bool()>& cond, int maxMs = 60000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!cond() && std::chrono::steady_clock::now() < until) {
      for (auto& c : clients_) c->app->frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
  }
  bool ready(NetTestClient& c) {
    if (!c.net->isConnected()) (void)c.net->connect();
    return stepUntil([&] { return c.net->isConnectedAndReady(); });
  }
  bool create(NetTestClient& c, const std::string& name) {
    return ready(c) && c.net->createRoom(name, {}) == NetStatus::Sent && stepUntil([&] { return c.net->inRoom(); });
  }
  // True when seated; false when refused or when nothing came back.
  bool joinRandom(NetTestClient& c) {
    if (!ready(c)) return false;
    const int failed = failures(c);
    if (c.net->joinRandomRoom() != NetStatus::Sent) return false;
    return stepUntil([&] { return c.net->inRoom() || failures(c) > failed; }) && c.net->inRoom();
  }
  static int failures(const NetTestClient& c) {
    int n = 0;
    for (const std::string& e : c.recorder.events) n += e.starts_with("randomFailed");
    return n;
  }

 private:
  std::shared_ptr<ClientTransport> transport_ = makeEnetTransport();
  std::vector<std::unique_ptr<NetTestClient>> clients_;
};

class SharedRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateRedis::installed()) GTEST_SKIP() << "redis-server is not installed (apt-get install redis-server)";
    ASSERT_TRUE(redis_.start());
  }
  void startProcesses(int n, const std::vector<std::string>& extra = {}) {
    for (int k = 0; k < n; ++k) {
      processes_.push_back(std::make_unique<RoomsProcess>());
      ASSERT_TRUE(processes_.back()->start(redis_.url(), extra)) << "party rooms did not start";
    }
  }
  const std::string& master(std::size_t k) { return processes_[k % processes_.size()]->address(); }
  // The directory has taken in the room's latest player count, and offers it while it has room.
  ::testing::AssertionResult published(const std::string& room, int players) {
    const std::string key = "party:room:" + room;
    if (crowd_.stepUntil([&] {
          return redis_.field(key, "players") == std::to_string(players) &&
                 (players >= 4 || redis_.member("party:open", room));
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << key << " holds " << redis_.field(key, "players") << " players, not "
                                         << players;
  }

  PrivateRedis redis_;
  std::vector<std::unique_ptr<RoomsProcess>> processes_;
  Crowd crowd_;
};

}  // namespace party::test
