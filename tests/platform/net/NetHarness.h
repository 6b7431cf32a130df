/*
 * Supplies the network tests with clients, each an App with its NetClient and a recorder that
 * notes the callbacks as text. The harness connects them to either an in-memory server that it
 * pumps itself or a room service on a real port. A test then drives frames through the step
 * methods and reads the records or the clients' state. The in-memory server's time is worked out
 * from the number of steps, so it stands still between them. enterRoom runs on the same steps, so
 * every other client moves on while one is entering.
 */
#pragma once
// Several client Apps and a room server on one in-memory network, stepped together on one thread:
// each step runs one frame of every App, then the server. Deterministic for a given seed.
// overUdp() runs the same clients against the threaded server over ENet on loopback instead.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "server/rooms/MemoryRoomServer.h"
#include "server/rooms/RoomService.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// Records the connection callbacks as short strings ("joined", "left:2", ...).
struct NetRecorder : NetListener {
  // Only ever appended to, in the order of the calls, so positions can be compared and an index
  // taken now marks where later events begin.
  std::vector<std::string> events;
  void onConnectedToMaster() override { events.push_back("master"); }
  void onJoinedLobby() override { events.push_back("lobby"); }
  void onJoinRandomFailed(int code, const std::string&) override {
    events.push_back("randomFailed:" + std::to_string(code));
  }
  void onCreateRoomFailed(int code, const std::string&) override {
    events.push_back("createFailed:" + std::to_string(code));
  }
  void onJoinRoomFailed(int code, const std::string&) override {
    events.push_back("joinFailed:" + std::to_string(code));
  }
  void onJoinedRoom() override { events.push_back("joined"); }
  void onDisconnected(wire::DisconnectCause c) override {
    events.push_back("disconnected:" + std::string(wire::toString(c)));
  }
  void onPlayerEntered(const NetPlayer& p) override { events.push_back("entered:" + std::to_string(p.number)); }
  void onPlayerLeft(int number) override { events.push_back("left:" + std::to_string(number)); }
  void onMasterSwitched(int number) override { events.push_back("switched:" + std::to_string(number)); }
  // Matches the whole text: "left:1" does not find "left:12".
  bool saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Members are destroyed from the last up, so the recorder goes before the App that may still call
// it; the harness must take it off the client first. The net pointer belongs to the App.
struct NetTestClient {
  TempDir dir;
  std::unique_ptr<App> app;
  NetClient* net = nullptr;
  NetRecorder recorder;
};

class NetHarness {
 public:
  using SceneSetup = std::function<void(App&)>;

  explicit NetHarness(int clients, SceneSetup setup = {}, rooms::MemoryRoomServer::Options options = {})
      : setup_(std::move(setup)),
        server_(
            network_, [this] { return nowMs(); }, std::move(options)) {
    address_ = server_.address();
    transport_ = makeMemoryTransport(network_);
    // Must come last: addClient passes the address and the transport on to each client.
    for (int k = 0; k < clients; ++k) addClient();
  }
  struct Udp {};
  NetHarness(Udp, int clients, SceneSetup setup = {})
      : setup_(std::move(setup)),
        server_(
            network_, [] { return std::uint64_t{0}; }, rooms::MemoryRoomServer::Options{}) {
    rooms::RoomServiceOptions o;
    // Port 0 lets the system pick a free one, so the address can only be put together after the
    // start.
    o.port = 0;
    const Status started = udp_.start(o);
    // An ASSERT would need a plain void function and cannot stand in a constructor, so a failed
    // start is reported and the construction goes on.
    EXPECT_TRUE(started) << started.error();
    address_ = "127.0.0.1:" + std::to_string(udp_.port());
    transport_ = makeEnetTransport();
    for (int k = 0; k < clients; ++k) addClient();
  }
  ~NetHarness() {
    for (auto& c : clients_) c->net->removeListener(c->recorder);
  }

  // The reference returned stays valid when more clients are added, since the vector holds
  // pointers and only those move. The first client is "c1" with the nickname "Player1", the second
  // "c2" with "Player2".
  NetTestClient& addClient() {
    auto c = std::make_unique<NetTestClient>();
    AppOptions o = testOptions(c->dir.path(), 100 + clients_.size());
    o.name = "c" + std::to_string(clients_.size() + 1);
    c->app = std::make_unique<App>(o);
    NetClientOptions n;
    n.server = address_;
    n.transport = transport_;
    n.nickname = "Player" + std::to_string(clients_.size() + 1);
    n.codeSeed = codeSeed;
    c->net = &c->app->add<NetClient>(*c->app, n);
    c->net->addListener(c->recorder);
    // Runs after the NetClient has been added, so components made by the setup can look it up in
    // the App.
    if (setup_) setup_(*c->app);
    clients_.push_back(std::move(c));
    return *clients_.back();
  }

  std::uint64_t codeSeed = 0;  // for the clients added from here on

  NetTestClient& operator[](std::size_t k) { return *clients_[k]; }
  std::size_t size() const { return clients_.size(); }
  wire::MemoryNetwork& network() { return network_; }
  rooms::MemoryRoomServer& server() { return server_; }
  const std::string& address() const { return address_; }
  // Worked out afresh from the whole count, so rounding never adds up: 1 step gives 16 ms, 2 give
  // 33 and 3 give exactly 50.
  std::uint64_t nowMs() const { return static_cast<std::uint64_t>(frames_ * 1000.0 / 60.0); }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The server is pumped after all the clients, so its answer to something sent in this step
      // is read in the next one at the earliest.
      for (auto& c : clients_) c->app->frame();
      pumpServer();
    }
  }
  // Frames for some clients only: the others are frozen and say nothing, like a peer gone quiet.
  void stepOnly(const std::vector<std::size_t>& which, int n = 1) {
    // The server and its clock move on as usual, so timeouts can run out on the clients left out
    // of the list.
    for (int i = 0; i < n; ++i) {
      for (std::size_t k : which) clients_[k]->app->frame();
      pumpServer();
    }
  }
  // Tests the condition before each step, so one that already holds costs no frames, and once more
  // after the last step. The default 600 frames are ten seconds of the in-memory clock.
  bool stepUntil(const std::function<bool()>& cond, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !cond(); ++i) step();
    return cond();
  }

  // Connects a client and puts it in a room the way the game does: lobby, a random room, or
  // else a new room of that name.
  bool enterRoom(NetTestClient& c, const std::string& roomName = "Room") {
    if (!c.net->isConnected() && c.net->connect() != NetStatus::Sent) return false;
    if (!stepUntil([&] { return c.net->isConnectedAndReady(); })) return false;
    if (c.net->joinLobby() != NetStatus::Sent) return false;
    if (!stepUntil([&] { return c.net->inLobby(); })) return false;
    // Only events from here on count, so a failure recorded by an earlier attempt is not taken for
    // the answer to this one.
    const std::size_t mark = c.recorder.events.size();
    if (c.net->joinRandomRoom() != NetStatus::Sent) return false;
    auto since = [&](const std::string& prefix) {
      for (std::size_t i = mark; i < c.recorder.events.size(); ++i)
        if (c.recorder.events[i].starts_with(prefix)) return true;
      return false;
    };
    if (!stepUntil([&] { return c.net->inRoom() || since("randomFailed"); })) return false;
    if (c.net->inRoom()) return true;
    // After the failed random join the client has to be ready again before it can ask for a room
    // of its own.
    if (!stepUntil([&] { return c.net->isConnectedAndReady(); })) return false;
    if (c.net->createRoom(roomName, RoomOptions{}) != NetStatus::Sent) return false;
    // The wait ends on success or on refusal; the second inRoom() tells the two apart.
    return stepUntil([&] { return c.net->inRoom() || since("createFailed"); }) && c.net->inRoom();
  }

 private:
  void pumpServer() {
    // Counts on UDP as well, though only the in-memory server reads the time made from it.
    ++frames_;
    if (udp_.running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the server's threads need real time
    else
      server_.pump();
  }

  SceneSetup setup_;
  wire::MemoryNetwork network_{7};
  rooms::MemoryRoomServer server_;
  rooms::RoomService udp_;
  std::string address_;
  std::shared_ptr<ClientTransport> transport_;
  // Declared after the servers and the transport, so the clients are destroyed before what they
  // talk to.
  std::vector<std::unique_ptr<NetTestClient>> clients_;
  double frames_ = 0;
};

}  // namespace party::test
