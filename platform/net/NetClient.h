#pragma once
// The client side of the room service, one per App: connection, lobby, rooms, players, spawning
// through the service, network views and their state streams, the service clock.
//
//   auto& net = app.add<NetClient>(app, NetClientOptions{});  // UDP, settings from the data folder
//   net.addListener(*this);            // callbacks come on the App's thread
//   net.connect();                     // -> onConnectedToMaster
//   net.joinLobby();                   // -> onJoinedLobby
//   net.joinRandomRoom();              // -> onJoinedRoom, or onJoinRandomFailed
//   net.createRoom("Room7", {});       // -> onJoinedRoom, or onCreateRoomFailed
//   net.spawn("Pg10", pos, rot);       // the local copy; the others get "Pg10(Clone)" too
//
// Operations answer at once whether the request could be made (NetStatus); their outcome arrives
// through the listener. The network step runs in serviceNetwork (frame step 1) and the ticks of
// the locally owned views leave in sendTicks (step 6), at the send rate, all in one packet.
//
// By duty: NetClient.cpp the connection and session, NetClientRoom.cpp the room, its players and
// views, NetClientTicks.cpp the state-stream ticks and their delta baselines, NetClientClock.cpp
// the service clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/Service.h"
#include "platform/net/ClientTransport.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetSettings.h"
#include "platform/net/NetworkView.h"
#include "platform/net/StateStream.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {

class App;
class SceneObject;

struct NetClientOptions {
  std::string server;                          // HOST:PORT (--server); empty: the stored settings
  std::shared_ptr<ClientTransport> transport;  // empty: UDP
  std::string nickname;
  std::uint64_t codeSeed = 0;  // of the private-room codes; 0: unpredictable
};

// A seat in a match under way that the room server keeps for this player while its line is down.
struct KeptSeat {
  std::string room;
  std::string ticket;
  int seat = 0;          // from 1; 0: none
  std::string nickname;  // played under, to come back under the same
};

struct RoomOptions {
  bool visible = true;
  bool open = true;
  int maxPlayers = 4;
};

enum class [[nodiscard]] NetStatus {
  Sent,      // the request is on its way; a callback tells the outcome
  NotReady,  // not connected, or not where the request can be made (on the master / in a room)
  Invalid,   // bad arguments (empty name, unknown template)
};

class NetClient final : public Service {
 public:
  NetClient(App& app, NetClientOptions options = {});
  ~NetClient() override;

  // Connection
  NetStatus connect();
  void disconnect();
  bool isConnected() const;          // some connection is up (master or game server)
  bool isConnectedAndReady() const;  // on the master with nothing under way, or in a room
  const std::string& serverAddress() const { return address_; }

  // Lobby and matchmaking
  NetStatus joinLobby();
  NetStatus leaveLobby();
  bool inLobby() const { return inLobby_; }
  NetStatus joinRandomRoom();
  NetStatus createRoom(const std::string& name, RoomOptions options);
  // A hidden, open room of four named by a fresh code (roomName() once joined); a code another
  // room holds is drawn again. -> onJoinedRoom, or onCreateRoomFailed
  NetStatus createPrivateRoom();
  // Any open room by its name, visible or not. -> onJoinedRoom, or onJoinRoomFailed
  NetStatus joinRoom(const std::string& name);
  // Straight into one room on its game server, as the host the server started for it (no master,
  // no lobby). -> onJoinedRoom, or onDisconnected when the room is gone
  NetStatus enterAsHost(const std::string& gameServer, const std::string& ticket);

  // Back to a seat kept for this player in a match under way (NetClientSeats.cpp).
  // -> onJoinedRoom, or onRejoinFailed
  NetStatus rejoinRoom(const KeptSeat& seat);
  // The seat this client holds in the match of its room, seat 0 when none; it stays known after
  // the line drops, for the way back.
  const KeptSeat& keptSeat() const { return kept_; }
  bool rejoining() const { return !returning_.room.empty(); }

  // The room
  bool inRoom() const { return state_ == State::InRoom; }
  // Leaving also ends every networked object of the room on this client; back on the master,
  // onConnectedToMaster is called again. Staying as an inactive player is not offered: a leave.
  NetStatus leaveRoom();
  NetStatus closeRoom();  // no one new may join
  NetStatus showRoom();   // random joins may find it too (the master client only)
  const std::string& roomName() const { return room_.name; }
  bool roomVisible() const { return room_.visible; }
  bool roomOpen() const { return room_.open; }
  // The players, by player number; a hosted room's host is none of them.
  int playerCount() const { return static_cast<int>(room_.players.size()); }
  const std::vector<NetPlayer>& players() const { return room_.players; }
  const NetPlayer* player(std::uint32_t number) const;
  // Number 0 outside a room.
  NetPlayer localPlayer() const;
  bool isMasterClient() const { return inRoom() && room_.local == room_.master; }
  std::uint32_t masterNumber() const { return room_.master; }
  // A room the server hosts: its master is the server's own game, which takes no seat. Until the
  // host is in, such a room has no master.
  bool roomHosted() const { return inRoom() && room_.hosted; }
  std::uint32_t hostNumber() const { return room_.host; }
  // At most 32 bytes of UTF-8 are kept; control characters are dropped.
  void setNickname(const std::string& nickname);
  const std::string& nickname() const { return nickname_; }
  // The sign-in's proof of who plays, shown to each room's game server on entering (and at once to
  // the room's when already in one); empty: none.
  void setIdentityToken(std::string token);
  // A host's word on its room's match, after the last round: the seats (bit k - 1 for seat k) that
  // came first. The signed result comes back as the match ticket.
  NetStatus reportMatchOver(std::uint32_t firstSeats);
  // The signed proof of the last room closed with four verified players; empty until one comes.
  const std::string& matchTicket() const { return matchTicket_; }
  // The switch for the automatic synchronisation of the loaded scene: stored only, since every
  // client runs the same scene.
  void setAutomaticallySyncScene(bool on) { syncScene_ = on; }
  bool automaticallySyncScene() const { return syncScene_; }

  // Objects. A template spawned through the service: the local copy, owned here (null outside a
  // room or for an unknown template). The others get a copy of the same template named
  // template + "(Clone)", and so does whoever joins later.
  SceneObject* spawn(const std::string& templateName, const Vec3& position, const Quat& rotation);
  // Removes an object on this client; when it is a spawned one owned here, on every client.
  // (Removing such an object from the scene does the same.)
  void remove(SceneObject& object);

  // Clock: the service's time in seconds, and the round-trip time in milliseconds.
  double serverTime() const;
  int roundTripMs() const;
  int sendRate() const { return sendRate_; }
  // Everything this client's links have carried so far (UDP only; the in-memory links count nothing).
  LinkTraffic traffic() const;

  // A component that listens should remove itself in OnRemove; one that is gone is skipped anyway.
  void addListener(NetListener& listener);
  void removeListener(NetListener& listener);

  // Frame steps
  void serviceNetwork() override;
  void sendTicks() override;

 private:
  enum class State { Disconnected, ToMaster, OnMaster, ToGame, Entering, InRoom };
  struct Room {
    std::string name;
    std::vector<NetPlayer> players;
    std::uint32_t local = 0, master = 0;
    bool open = true, visible = true;
    bool hosted = false;
    std::uint32_t host = 0;
  };
  struct Tracked {
    Ref<NetworkView> view;
    Ref<SceneObject> root;
    std::uint32_t owner = 0;  // 0: a scene view
  };

  friend class NetworkView;
  std::uint32_t ownerOf(const NetworkView& view) const;
  void registerSceneView(NetworkView& view);
  void viewRemoved(NetworkView& view);

  void open(const std::string& address, State state);
  void closeLink();
  void handle(const wire::NetEvent& event);
  void handleMessage(wire::ByteView data);
  void onWelcome(const wire::Welcome& m);
  void onPong(const wire::Pong& m);
  void onFailed(const wire::OperationFailed& m);
  void onGoToRoom(const wire::GoToRoom& m);
  void onRoomJoined(const wire::RoomJoined& m);
  void onPlayerEntered(const wire::PlayerInfo& info);
  void onNicknameChanged(const wire::PlayerInfo& info);
  void onPlayerLeft(std::uint32_t number);
  void onMasterSwitched(std::uint32_t number);
  void onSpawned(const wire::Spawned& m);
  void onRemoved(std::uint32_t viewId);
  void onSeatKept(const wire::SeatKept& m);
  void enterOrReturn();
  void onTick(const wire::TickDown& m);
  void onSection(const wire::TickSection& m);
  void lostConnection(wire::DisconnectCause cause);
  void backToMaster();
  void clearRoom();
  void resetTicks();
  void forgetSender(std::uint32_t number);
  SceneObject* track(SceneObject* object, std::uint32_t viewId, std::uint32_t owner);
  std::uint32_t newViewId();
  void sendPing();
  double localTime() const;
  template <class M>
  void send(const M& m) {
    if (link_) {
      const wire::Bytes bytes = wire::encode(m);
      link_->send(wire::channelOf(M::kKind), bytes);
    }
  }
  void notify(const std::function<void(NetListener&)>& call);

  App& app_;
  NetClientOptions options_;
  std::shared_ptr<ClientTransport> transport_;
  std::unique_ptr<ClientLink> link_;
  std::uint64_t linkGeneration_ = 0;  // changes whenever link_ is closed or replaced
  std::vector<wire::NetEvent> events_;
  State state_ = State::Disconnected;
  std::string address_;    // the master's
  bool welcomed_ = false;  // the current link has greeted us
  bool inLobby_ = false;
  std::string ticket_;
  wire::Kind placing_ = wire::Kind::Hello;  // JoinRandom or CreateRoom while a room is being reached
  std::optional<wire::OperationFailed> failureOnReturn_;
  std::string nickname_;
  std::string identityToken_;
  std::string matchTicket_;
  KeptSeat kept_;
  KeptSeat returning_;  // the seat being gone back to; room empty: none
  bool syncScene_ = false;
  int sendRate_ = 20;
  Room room_;
  std::map<std::uint32_t, Tracked> views_;  // by id; ticks go out in this order
  std::uint32_t nextView_ = 1;
  std::unordered_map<std::uint32_t, std::uint64_t> lastTickMs_;  // by sender
  // Ticks kept as baselines for delta entries: the ones sent, and the complete ones taken in from
  // each sender, with every view's values.
  struct KeptTick {
    std::uint64_t sendMs = 0;
    std::map<std::uint32_t, std::vector<wire::Value>> views;
  };
  static void keep(std::deque<KeptTick>& ticks, KeptTick tick);
  static const KeptTick* find(const std::deque<KeptTick>& ticks, std::uint64_t sendMs);
  std::deque<KeptTick> sent_;
  std::unordered_map<std::uint32_t, std::deque<KeptTick>> received_;
  std::map<std::uint32_t, std::uint64_t> acks_;  // by sender: its newest complete tick here
  bool acksChanged_ = false;
  std::uint64_t confirmedMs_ = 0;  // the newest of our ticks every other member has
  std::int64_t lastTickSlot_ = -1;
  double clockOffset_ = 0.0;  // service time minus local time
  double bestRtt_ = 1e9;
  double measuredRtt_ = 0.0;
  double lastPing_ = -1e9;
  std::uint64_t lastSentMs_ = 0;
  struct Listener {
    NetListener* listener = nullptr;
    Ref<Component> component;  // when the listener is a component: one that is gone gets no calls
    bool isComponent = false;
  };
  std::vector<Listener> listeners_;
  LinkTraffic pastTraffic_;  // of the links already closed
  std::mt19937_64 codeRng_;
  // Codes drawn for the private create under way (0: none); a taken code is drawn again, a few times.
  int creatingPrivate_ = 0;
  static constexpr int kCodeDraws = 8;
};

}  // namespace party
