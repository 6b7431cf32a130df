/*
 * Runs the client's session as a state machine: greet the master, ask it for a room, then open a
 * new link to the game server it names and enter there with the ticket it gave. A refused entry
 * leads back to the master, where the failure is reported. The network step polls the link,
 * decodes its messages and hands them to handlers, which change the state and then tell the
 * listeners. Requests only check the state and send; the outcome comes later through that same
 * path.
 */
#include "platform/net/NetClient.h"

#include <algorithm>
#include <utility>

#include "platform/app/App.h"
#include "platform/net/RoomCode.h"

namespace party {

using namespace party::wire;

namespace {

// At most kMaxNickname bytes of whole, printable UTF-8 characters.
std::string boundedName(const std::string& in, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    // The lead byte gives the length: 0xC3 means 2 bytes, 0xE2 means 3. A stray byte counts as 1,
    // so only that byte is dropped and reading resumes at the next one.
    const std::size_t len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 1;
    const std::string one = in.substr(i, len);
    i += len;
    if (!validUtf8(one)) continue;
    // Stops at the first character that does not fit, never inside one. With 31 of 32 bytes used,
    // a two-byte character ends the name, even if a one-byte character follows it.
    if (out.size() + one.size() > maxBytes) break;
    out += one;
  }
  return out;
}

// Often enough for the clock and to keep a quiet client from being taken for gone.
constexpr double kPingSeconds = 2.0;

}  // namespace

// Opens no link yet; connect, enterAsHost or a rejoin does. A server given in the options wins
// over the stored one. The seed is read from options_, not from the moved-from parameter, so
// options_ must stay declared before codeRng_.
NetClient::NetClient(App& app, NetClientOptions options)
    : app_(app),
      options_(std::move(options)),
      codeRng_(options_.codeSeed ? options_.codeSeed : std::random_device{}()) {
  transport_ = options_.transport ? options_.transport : makeEnetTransport();
  Result<NetSettings> loaded = NetSettings::load(app_.device().configDir());
  if (!loaded) app_.log().write(loaded.error() + "; using the defaults");
  const NetSettings settings = loaded ? loaded.value() : NetSettings{};
  address_ = options_.server.empty() ? settings.server : options_.server;
  sendRate_ = settings.sendRate;
  nickname_ = boundedName(options_.nickname, kMaxNickname);
}

NetClient::~NetClient() {
  link_.reset();
}

// The traffic is read before the link is destroyed, so the totals carry on across links. The new
// generation tells serviceNetwork that events still in its hands belong to a closed link.
void NetClient::closeLink() {
  if (!link_) return;
  link_->disconnect();
  pastTraffic_ += link_->traffic();
  link_.reset();
  ++linkGeneration_;
}

LinkTraffic NetClient::traffic() const {
  LinkTraffic t = pastTraffic_;
  if (link_) t += link_->traffic();
  return t;
}

// Connection

NetStatus NetClient::connect() {
  // Sent means only that the attempt has begun; onConnectedToMaster or onDisconnected follows.
  if (state_ != State::Disconnected) return NetStatus::NotReady;
  open(address_, State::ToMaster);
  return NetStatus::Sent;
}

void NetClient::open(const std::string& address, State state) {
  closeLink();
  // closeLink leaves the generation alone when there was no link, so it is raised here as well.
  // With an old link it rises by two, which is fine since only a change is looked for.
  ++linkGeneration_;
  link_ = transport_->connect(address);
  // Holds back lobby and room requests until the new server's Welcome arrives.
  welcomed_ = false;
  state_ = state;
}

void NetClient::disconnect() {
  if (state_ == State::Disconnected) return;
  closeLink();
  clearRoom();
  state_ = State::Disconnected;
  inLobby_ = false;
  failureOnReturn_.reset();
  // The link reports nothing after its own disconnect, so the listeners are told here. This comes
  // last, with the state settled, so that a listener may call connect from the callback.
  notify([](NetListener& l) { l.onDisconnected(DisconnectCause::ClientDisconnect); });
}

bool NetClient::isConnected() const {
  // A link exists from the moment it is asked for; only the Welcome shows that a server answers on
  // it.
  return link_ && welcomed_;
}

bool NetClient::isConnectedAndReady() const {
  return welcomed_ && (state_ == State::OnMaster || state_ == State::InRoom);
}

// Lobby and matchmaking

NetStatus NetClient::joinLobby() {
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  send(JoinLobby{});
  return NetStatus::Sent;
}

NetStatus NetClient::leaveLobby() {
  if (!inLobby_) return NetStatus::NotReady;
  // Cleared at once rather than on the server's reply, so a second call gives NotReady.
  inLobby_ = false;
  if (state_ == State::OnMaster) send(LeaveLobby{});
  return NetStatus::Sent;
}

NetStatus NetClient::joinRandomRoom() {
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  send(JoinRandom{});
  return NetStatus::Sent;
}

NetStatus NetClient::createRoom(const std::string& name, RoomOptions options) {
  // Forgets an earlier private create, so that a failure of a room named by the caller is reported
  // and not answered with a fresh code. createPrivateRoom comes through here too and sets its
  // count afterwards.
  creatingPrivate_ = 0;
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  if (name.empty() || name.size() > kMaxRoomName || !validUtf8(name) || options.maxPlayers < 1 ||
      options.maxPlayers > static_cast<int>(kMaxPlayers))
    return NetStatus::Invalid;
  send(CreateRoom{name, options.visible, options.open, static_cast<std::uint32_t>(options.maxPlayers)});
  return NetStatus::Sent;
}

NetStatus NetClient::createPrivateRoom() {
  const NetStatus sent = createRoom(drawRoomCode(codeRng_), RoomOptions{false, true, 4});
  // Counts the first draw; onFailed counts the further ones.
  if (sent == NetStatus::Sent) creatingPrivate_ = 1;
  return sent;
}

NetStatus NetClient::joinRoom(const std::string& name) {
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  if (name.empty() || name.size() > kMaxRoomName || !validUtf8(name)) return NetStatus::Invalid;
  send(JoinRoom{name});
  return NetStatus::Sent;
}

NetStatus NetClient::enterAsHost(const std::string& gameServer, const std::string& ticket) {
  if (state_ != State::Disconnected) return NetStatus::NotReady;
  if (gameServer.empty() || ticket.size() != kTicketLength) return NetStatus::Invalid;
  ticket_ = ticket;
  // Marks a host's entry. onFailed tells by it that a refusal must end the connection instead of
  // leading back to a master.
  placing_ = Kind::EnterRoom;
  open(gameServer, State::ToGame);
  return NetStatus::Sent;
}

void NetClient::setNickname(const std::string& nickname) {
  nickname_ = boundedName(nickname, kMaxNickname);
  // The local player's own entry changes right away, without waiting for the server.
  for (NetPlayer& p : room_.players)
    if (p.number == room_.local) p.nickname = nickname_;
  // A name set before connecting goes out in the Hello instead.
  if (welcomed_) send(SetNickname{nickname_});
}

// Listeners

void NetClient::addListener(NetListener& listener) {
  // Adding a listener twice has no effect, so it gets each callback once.
  for (const Listener& l : listeners_)
    if (l.listener == &listener) return;
  auto* component = dynamic_cast<Component*>(&listener);
  if (component && !component->handle()) component = nullptr;  // not in a scene yet: nothing to watch
  listeners_.push_back({&listener, component, component != nullptr});
}

void NetClient::removeListener(NetListener& listener) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.listener == &listener; });
}

void NetClient::notify(const std::function<void(NetListener&)>& call) {
  // Callbacks may add or remove listeners, which would upset a loop over the live list. One added
  // during the calls first hears the next notification.
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    // Checked against the live list right before the call, so a listener removed by an earlier
    // callback is skipped.
    const bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.listener == l.listener; });
    // Only a component that was in a scene when added is watched. Any other listener must be
    // removed before it is destroyed.
    const bool gone = l.isComponent && !l.component;
    if (still && !gone) call(*l.listener);
  }
}

// The network step

void NetClient::serviceNetwork() {
  if (!link_) return;
  events_.clear();
  link_->poll(events_);
  const std::uint64_t generation = linkGeneration_;
  for (const NetEvent& e : events_) {
    handle(e);
    if (linkGeneration_ != generation) break;  // moved to another server: the rest belonged to the old link
  }
  // An event may have closed the link, so it is tested again here and before the flush.
  if (link_ && welcomed_ && localTime() - lastPing_ >= kPingSeconds) sendPing();
  // Sends the ping and the handlers' answers in this step instead of at the next poll.
  if (link_) link_->flush();
}

void NetClient::handle(const NetEvent& e) {
  switch (e.type) {
    case NetEvent::Type::Connected:
      send(Hello{kProtocolVersion, nickname_});
      break;
    case NetEvent::Type::Disconnected:
      lostConnection(e.cause);
      break;
    case NetEvent::Type::Received:
      handleMessage(e.data);
      break;
  }
}

void NetClient::handleMessage(ByteView data) {
  const std::optional<Kind> kind = peekKind(data);
  bool ok = kind.has_value();
  // Decodes the message as M and calls fn only on success. A malformed body clears ok, so the
  // message is logged and dropped while the connection stays up.
  auto on = [&]<class M>(auto&& fn) {
    if (auto m = decode<M>(data))
      fn(*m);
    else
      ok = false;
  };
  if (ok) switch (*kind) {
      case Kind::Welcome:
        on.operator()<Welcome>([&](const Welcome& m) { onWelcome(m); });
        break;
      case Kind::Pong:
        on.operator()<Pong>([&](const Pong& m) { onPong(m); });
        break;
      case Kind::LobbyJoined:
        inLobby_ = true;
        notify([](NetListener& l) { l.onJoinedLobby(); });
        break;
      case Kind::LobbyLeft:
        // Nothing to do: leaveLobby has already cleared the flag.
        break;
      case Kind::OperationFailed:
        on.operator()<OperationFailed>([&](const OperationFailed& m) { onFailed(m); });
        break;
      case Kind::GoToRoom:
        on.operator()<GoToRoom>([&](const GoToRoom& m) { onGoToRoom(m); });
        break;
      case Kind::RoomJoined:
        on.operator()<RoomJoined>([&](const RoomJoined& m) { onRoomJoined(m); });
        break;
      case Kind::PlayerEntered:
        on.operator()<PlayerEntered>([&](const PlayerEntered& m) { onPlayerEntered(m.player); });
        break;
      case Kind::PlayerLeft:
        on.operator()<PlayerLeft>([&](const PlayerLeft& m) { onPlayerLeft(m.number); });
        break;
      case Kind::MasterSwitched:
        on.operator()<MasterSwitched>([&](const MasterSwitched& m) { onMasterSwitched(m.number); });
        break;
      case Kind::NicknameChanged:
        on.operator()<NicknameChanged>([&](const NicknameChanged& m) { onNicknameChanged(m.player); });
        break;
      case Kind::RoomFlags:
        // No callback follows; roomOpen and roomVisible simply give the new values.
        on.operator()<RoomFlags>([&](const RoomFlags& m) { room_.open = m.open, room_.visible = m.visible; });
        break;
      case Kind::Spawned:
        on.operator()<Spawned>([&](const Spawned& m) { onSpawned(m); });
        break;
      case Kind::Removed:
        on.operator()<Removed>([&](const Removed& m) { onRemoved(m.viewId); });
        break;
      case Kind::TickDown:
        on.operator()<TickDown>([&](const TickDown& m) { onTick(m); });
        break;
      case Kind::SeatKept:
        on.operator()<SeatKept>([&](const SeatKept& m) { onSeatKept(m); });
        break;
      case Kind::SeatWaiting:
        on.operator()<SeatWaiting>([&](const SeatWaiting& m) {
          notify([&m](NetListener& l) { l.onSeatWaiting(m.room, static_cast<int>(m.seat)); });
        });
        break;
      case Kind::SeatHeld:
        on.operator()<SeatHeld>(
            [&](const SeatHeld& m) { notify([n = static_cast<int>(m.number)](NetListener& l) { l.onSeatHeld(n); }); });
        break;
      case Kind::SeatLost:
        on.operator()<SeatLost>(
            [&](const SeatLost& m) { notify([n = static_cast<int>(m.number)](NetListener& l) { l.onSeatLost(n); }); });
        break;
      case Kind::MatchTicketIssued:
        on.operator()<MatchTicketIssued>([&](const MatchTicketIssued& m) { matchTicket_ = m.ticket; });
        break;
      default:
        // Kinds that only a client sends, such as Hello, end up here too.
        ok = false;
    }
  if (!ok) app_.log().info("room service: ignored a message the client does not understand ({} bytes)", data.size());
}

void NetClient::setIdentityToken(std::string token) {
  // Kept in any state: outside a room or the master it waits for the next Welcome. An empty token
  // is never sent, so clearing it affects later connections only.
  identityToken_ = std::move(token);
  // The master too: it finds a seat this identity has in a match under way.
  if ((inRoom() || (state_ == State::OnMaster && welcomed_)) && !identityToken_.empty()) send(Identify{identityToken_});
}

void NetClient::onWelcome(const Welcome& m) {
  welcomed_ = true;
  // bestRtt_ starts at 1e9, so above 1e8 there is no measured round trip yet. This first guess
  // ignores the message's travel time: serverMs 50000 at local time 12.0 gives an offset of 38.0
  // seconds.
  if (bestRtt_ > 1e8) clockOffset_ = static_cast<double>(m.serverMs) / 1000.0 - localTime();
  sendPing();
  if (state_ == State::ToGame) {
    state_ = State::Entering;
    // The token goes out ahead of the request to enter.
    if (!identityToken_.empty()) send(Identify{identityToken_});
    enterOrReturn();
    return;
  }
  if (state_ != State::ToMaster) return;
  // Set before the listeners are called, so that they can join a lobby or room straight from
  // onConnectedToMaster.
  state_ = State::OnMaster;
  if (!identityToken_.empty()) send(Identify{identityToken_});
  notify([](NetListener& l) { l.onConnectedToMaster(); });
  // A seat that could not be taken on the game server is reported once back on the master, where
  // the listener can try again.
  if (auto failure = std::exchange(failureOnReturn_, std::nullopt)) onFailed(*failure);
}

void NetClient::onFailed(const OperationFailed& m) {
  const auto op = static_cast<Kind>(m.operation);
  if (op == Kind::JoinRandom) {
    notify([&m](NetListener& l) { l.onJoinRandomFailed(m.code, m.message); });
  } else if (op == Kind::CreateRoom && creatingPrivate_ > 0 && creatingPrivate_ < kCodeDraws &&
             m.code == static_cast<std::int32_t>(ErrorCode::NameTaken) && state_ == State::OnMaster) {
    // The count starts at 1 and kCodeDraws is 8, so up to seven more codes are tried. When the
    // eighth is taken too, this branch no longer applies and onCreateRoomFailed is called.
    ++creatingPrivate_;
    send(CreateRoom{drawRoomCode(codeRng_), false, true, 4});
  } else if (op == Kind::JoinRoom) {
    notify([&m](NetListener& l) { l.onJoinRoomFailed(m.code, m.message); });
  } else if (op == Kind::Rejoin) {
    // Cleared before the callback, so rejoining is already false when the listener hears of it.
    returning_ = {};
    notify([&m](NetListener& l) { l.onRejoinFailed(m.code, m.message); });
  } else if (op == Kind::CreateRoom) {
    creatingPrivate_ = 0;
    notify([&m](NetListener& l) { l.onCreateRoomFailed(m.code, m.message); });
  } else if (op == Kind::EnterRoom && state_ == State::Entering && placing_ == Kind::EnterRoom) {
    app_.log().info("room service: the room to host is gone ({})", m.message);
    disconnect();  // a host has no master to go back to
  } else if ((op == Kind::EnterRoom || op == Kind::ReturnToSeat) && state_ == State::Entering) {
    // The refusal names the entry step, but it is stored under the operation that led here. After
    // a random join, for example, the master's Welcome passes it back to this method as JoinRandom
    // and onJoinRandomFailed is called.
    failureOnReturn_ = OperationFailed{static_cast<std::uint32_t>(placing_), m.code, m.message};
    backToMaster();
  } else {
    app_.log().info("room service refused {}: {}", kindName(op), m.message);
  }
}

void NetClient::onGoToRoom(const GoToRoom& m) {
  if (state_ != State::OnMaster) return;
  ticket_ = m.ticket;
  placing_ = static_cast<Kind>(m.operation);
  inLobby_ = false;
  std::string address = m.address;
  // An address with only a port means the master's host. With HOST:7000 as the master, :7001
  // becomes HOST:7001. Searching for the last colon keeps any earlier ones in the host part.
  if (address.starts_with(':')) address = address_.substr(0, address_.rfind(':')) + address;
  // address_ stays the master's, which backToMaster needs for the way back.
  open(address, State::ToGame);
}

// Leaving

void NetClient::lostConnection(DisconnectCause cause) {
  if (rejoining()) {
    // A return under way is ended first, so its listeners hear onRejoinFailed before
    // onDisconnected.
    returning_ = {};
    notify([](NetListener& l) {
      l.onRejoinFailed(static_cast<int>(ErrorCode::NotAllowed), "the connection ended on the way back to the seat");
    });
  }
  closeLink();
  clearRoom();
  state_ = State::Disconnected;
  welcomed_ = false;
  inLobby_ = false;
  failureOnReturn_.reset();
  app_.log().info("room service: disconnected ({})", toString(cause));
  // Called last, with the link closed and the state reset, so a listener may connect again at
  // once. serviceNetwork then drops what is left of the old link's events.
  notify([cause](NetListener& l) { l.onDisconnected(cause); });
}

void NetClient::backToMaster() {
  // The room goes before the new link opens; onConnectedToMaster is called again once the master
  // has greeted.
  clearRoom();
  open(address_, State::ToMaster);
}

}  // namespace party
