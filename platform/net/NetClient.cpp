#include "platform/net/NetClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/app/App.h"

namespace party {

using namespace party::wire;

namespace {

// At most kMaxNickname bytes of whole, printable UTF-8 characters.
std::string boundedName(const std::string& in, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    const std::size_t len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 1;
    const std::string one = in.substr(i, len);
    i += len;
    if (!validUtf8(one)) continue;
    if (out.size() + one.size() > maxBytes) break;
    out += one;
  }
  return out;
}

// Often enough for the clock and to keep a quiet client from being taken for gone.
constexpr double kPingSeconds = 2.0;

Vec3f toWire(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Quatf toWire(const Quat& q) {
  return {q.w, q.x, q.y, q.z};
}

// The observers of a view, taken before any of them runs.
std::vector<StreamObserver*> observersOf(NetworkView& view) {
  std::vector<StreamObserver*> out;
  for (const auto& c : view.object().components())
    if (auto* o = dynamic_cast<StreamObserver*>(c.get()); o && c->isLive()) out.push_back(o);
  return out;
}

}  // namespace

NetClient::NetClient(App& app, NetClientOptions options) : app_(app), options_(std::move(options)) {
  transport_ = options_.transport ? options_.transport : makeEnetTransport();
  std::string error;
  const NetSettings settings = NetSettings::load(app_.device().dataDir(), &error);
  if (!error.empty()) app_.log().write(error);
  address_ = options_.server.empty() ? settings.server : options_.server;
  sendRate_ = settings.sendRate;
  nickname_ = boundedName(options_.nickname, kMaxNickname);
}

NetClient::~NetClient() {
  link_.reset();
}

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
  if (state_ != State::Disconnected) return NetStatus::NotReady;
  open(address_, State::ToMaster);
  return NetStatus::Sent;
}

void NetClient::open(const std::string& address, State state) {
  closeLink();
  ++linkGeneration_;
  link_ = transport_->connect(address);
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
  notify([](NetListener& l) { l.onDisconnected(DisconnectCause::ClientDisconnect); });
}

bool NetClient::isConnected() const {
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
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  if (name.empty() || name.size() > kMaxRoomName || !validUtf8(name) || options.maxPlayers < 1 ||
      options.maxPlayers > static_cast<int>(kMaxPlayers))
    return NetStatus::Invalid;
  send(CreateRoom{name, options.visible, options.open, static_cast<std::uint32_t>(options.maxPlayers)});
  return NetStatus::Sent;
}

// The room

NetStatus NetClient::leaveRoom() {
  if (state_ != State::InRoom && state_ != State::Entering && state_ != State::ToGame) return NetStatus::NotReady;
  backToMaster();
  return NetStatus::Sent;
}

NetStatus NetClient::closeRoom() {
  if (!inRoom()) return NetStatus::NotReady;
  room_.open = false;
  send(SetRoomFlags{false, room_.visible});
  return NetStatus::Sent;
}

const NetPlayer* NetClient::player(std::uint32_t number) const {
  for (const NetPlayer& p : room_.players)
    if (p.number == number) return &p;
  return nullptr;
}

NetPlayer NetClient::localPlayer() const {
  if (const NetPlayer* p = inRoom() ? player(room_.local) : nullptr) return *p;
  return NetPlayer{0, nickname_};
}

void NetClient::setNickname(const std::string& nickname) {
  nickname_ = boundedName(nickname, kMaxNickname);
  for (NetPlayer& p : room_.players)
    if (p.number == room_.local) p.nickname = nickname_;
  if (welcomed_) send(SetNickname{nickname_});
}

// Objects

std::uint32_t NetClient::newViewId() {
  for (std::uint32_t tries = 0; tries + 1 < kViewsPerPlayer; ++tries) {
    const std::uint32_t id = room_.local * kViewsPerPlayer + nextView_;
    nextView_ = nextView_ % (kViewsPerPlayer - 1) + 1;
    if (!views_.count(id)) return id;
  }
  return 0;
}

SceneObject* NetClient::track(SceneObject* object, std::uint32_t viewId, std::uint32_t owner) {
  NetworkView* view = object->getInChildren<NetworkView>();
  if (!view) view = &object->add<NetworkView>();
  view->id_ = viewId;
  view->owner_ = owner;
  view->scene_ = false;
  views_[viewId] = Tracked{view, object, owner};
  return object;
}

SceneObject* NetClient::spawn(const std::string& templateName, const Vec3& position, const Quat& rotation) {
  if (!inRoom() || templateName.size() > kMaxTemplate || !validUtf8(templateName)) {
    app_.log().info("spawn of {} refused: not in a room or a bad template name", templateName);
    return nullptr;
  }
  const std::uint32_t id = newViewId();
  if (id == 0) {
    app_.log().info("spawn of {} refused: every view id of this player is in use", templateName);
    return nullptr;
  }
  SceneObject* object = app_.scene().spawn(templateName, position, rotation);
  if (!object) return nullptr;
  track(object, id, room_.local);
  send(Spawn{id, templateName, toWire(position), toWire(rotation)});
  return object;
}

void NetClient::remove(SceneObject& object) {
  app_.scene().remove(object);
}

void NetClient::registerSceneView(NetworkView& view) {
  auto it = views_.find(view.id());
  if (it != views_.end() && it->second.view && it->second.view.get() != &view) {
    app_.log().info("scene view {} is declared twice; the second is ignored", view.id());
    return;
  }
  views_[view.id()] = Tracked{&view, &view.object(), 0};
}

void NetClient::viewRemoved(NetworkView& view) {
  auto it = views_.find(view.id());
  if (it == views_.end() || it->second.view.handle() != view.handle()) return;
  const bool mine = !view.isSceneView() && inRoom() && it->second.owner == room_.local;
  views_.erase(it);
  if (mine) send(Remove{view.id()});
}

std::uint32_t NetClient::ownerOf(const NetworkView& view) const {
  if (view.isSceneView()) return inRoom() ? room_.master : 0;
  return view.owner_;
}

// Clock

double NetClient::localTime() const {
  return app_.time().now;
}

double NetClient::serverTime() const {
  return localTime() + clockOffset_;
}

int NetClient::roundTripMs() const {
  const std::optional<double> rtt = link_ ? link_->roundTripMs() : std::nullopt;
  return static_cast<int>(std::lround(rtt.value_or(measuredRtt_)));
}

void NetClient::sendPing() {
  lastPing_ = localTime();
  send(Ping{static_cast<std::uint32_t>(std::llround(lastPing_ * 1000.0))});
}

void NetClient::onPong(const Pong& m) {
  const double rtt = localTime() - m.clientMs / 1000.0;
  if (rtt < 0) return;
  measuredRtt_ = rtt * 1000.0;
  // The quickest exchanges say the most about the offset.
  if (rtt <= bestRtt_ * 1.5 + 0.002) {
    bestRtt_ = std::min(bestRtt_, rtt);
    clockOffset_ = static_cast<double>(m.serverMs) / 1000.0 + rtt / 2 - localTime();
  }
}

// Listeners

void NetClient::addListener(NetListener& listener) {
  for (const Listener& l : listeners_)
    if (l.listener == &listener) return;
  auto* component = dynamic_cast<Component*>(&listener);
  if (component && !component->handle()) component = nullptr;  // not in a scene yet: nothing to watch
  listeners_.push_back({&listener, component, component != nullptr});
}

void NetClient::removeListener(NetListener& listener) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.listener == &listener; });
}

template <class F>
void NetClient::notify(F&& call) {
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    const bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.listener == l.listener; });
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
  if (link_ && welcomed_ && localTime() - lastPing_ >= kPingSeconds) sendPing();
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
        on.operator()<PlayerEntered>([&](const PlayerEntered& m) {
          if (!inRoom() || player(m.player.number)) return;
          const NetPlayer p{m.player.number, m.player.nickname};
          auto at = std::lower_bound(room_.players.begin(), room_.players.end(), p.number,
                                     [](const NetPlayer& a, std::uint32_t n) { return a.number < n; });
          room_.players.insert(at, p);
          notify([&p](NetListener& l) { l.onPlayerEntered(p); });
        });
        break;
      case Kind::PlayerLeft:
        on.operator()<PlayerLeft>([&](const PlayerLeft& m) { onPlayerLeft(m.number); });
        break;
      case Kind::MasterSwitched:
        on.operator()<MasterSwitched>([&](const MasterSwitched& m) {
          if (!inRoom()) return;
          room_.master = m.number;
          const NetPlayer p = player(m.number) ? *player(m.number) : NetPlayer{m.number, {}};
          notify([&p](NetListener& l) { l.onMasterSwitched(p); });
        });
        break;
      case Kind::NicknameChanged:
        on.operator()<NicknameChanged>([&](const NicknameChanged& m) {
          for (NetPlayer& p : room_.players)
            if (p.number == m.player.number) p.nickname = m.player.nickname;
        });
        break;
      case Kind::RoomFlags:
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
      default:
        ok = false;
    }
  if (!ok) app_.log().info("room service: ignored a message the client does not understand ({} bytes)", data.size());
}

void NetClient::onWelcome(const Welcome& m) {
  welcomed_ = true;
  if (bestRtt_ > 1e8) clockOffset_ = static_cast<double>(m.serverMs) / 1000.0 - localTime();
  sendPing();
  if (state_ == State::ToGame) {
    state_ = State::Entering;
    send(EnterRoom{ticket_});
    return;
  }
  if (state_ != State::ToMaster) return;
  state_ = State::OnMaster;
  notify([](NetListener& l) { l.onConnectedToMaster(); });
  // A seat that could not be taken on the game server is reported once back on the master, where
  // the listener can try again.
  if (auto failure = std::exchange(failureOnReturn_, std::nullopt)) onFailed(*failure);
}

void NetClient::onFailed(const OperationFailed& m) {
  const auto op = static_cast<Kind>(m.operation);
  if (op == Kind::JoinRandom) {
    notify([&m](NetListener& l) { l.onJoinRandomFailed(m.code, m.message); });
  } else if (op == Kind::CreateRoom) {
    notify([&m](NetListener& l) { l.onCreateRoomFailed(m.code, m.message); });
  } else if (op == Kind::EnterRoom && state_ == State::Entering) {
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
  if (address.starts_with(':')) address = address_.substr(0, address_.rfind(':')) + address;
  open(address, State::ToGame);
}

void NetClient::onRoomJoined(const RoomJoined& m) {
  if (state_ != State::Entering) return;
  room_ = Room{m.room, {}, m.yourNumber, m.masterNumber, m.open, m.visible};
  for (const PlayerInfo& p : m.players) room_.players.push_back({p.number, p.nickname});
  std::sort(room_.players.begin(), room_.players.end(), [](auto& a, auto& b) { return a.number < b.number; });
  state_ = State::InRoom;
  lastTickMs_.clear();
  sent_.clear();
  received_.clear();
  acks_.clear();
  confirmedMs_ = 0;
  lastTickSlot_ = -1;
  nextView_ = 1;
  notify([](NetListener& l) { l.onJoinedRoom(); });
}

void NetClient::onPlayerLeft(std::uint32_t number) {
  const NetPlayer* found = inRoom() ? player(number) : nullptr;
  if (!found) return;
  const NetPlayer gone = *found;
  std::erase_if(room_.players, [number](const NetPlayer& p) { return p.number == number; });
  lastTickMs_.erase(number);
  received_.erase(number);
  acks_.erase(number);
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->second.owner == number) {
      if (it->second.root) app_.scene().remove(*it->second.root);
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  notify([&gone](NetListener& l) { l.onPlayerLeft(gone); });
}

void NetClient::onSpawned(const Spawned& m) {
  if (!inRoom() || views_.count(m.spawn.viewId) || m.owner == room_.local) return;
  const Vec3 position(m.spawn.position[0], m.spawn.position[1], m.spawn.position[2]);
  const Quat rotation(m.spawn.rotation[0], m.spawn.rotation[1], m.spawn.rotation[2], m.spawn.rotation[3]);
  if (SceneObject* object = app_.scene().spawn(m.spawn.templateName, position, rotation))
    track(object, m.spawn.viewId, m.owner);
}

void NetClient::onRemoved(std::uint32_t viewId) {
  auto it = views_.find(viewId);
  if (it == views_.end() || it->second.owner == 0) return;
  if (it->second.root) app_.scene().remove(*it->second.root);
  views_.erase(it);
}

void NetClient::onTick(const TickDown& m) {
  if (!inRoom()) return;
  const auto sections = readSections(m.sections);
  if (!sections) return app_.log().write("room service: dropped a malformed tick");
  for (const TickSection& section : *sections) onSection(section);
}

void NetClient::keep(std::deque<KeptTick>& ticks, KeptTick tick) {
  ticks.push_back(std::move(tick));
  if (ticks.size() > 64) ticks.pop_front();
}

const NetClient::KeptTick* NetClient::find(const std::deque<KeptTick>& ticks, std::uint64_t sendMs) {
  for (auto it = ticks.rbegin(); it != ticks.rend(); ++it)
    if (it->sendMs == sendMs) return &*it;
  return nullptr;
}

void NetClient::onSection(const TickSection& m) {
  if (m.sender == room_.local) {
    confirmedMs_ = m.sendMs;  // the server says every other member has this tick of ours
    return;
  }
  if (!player(m.sender)) return;
  // Late or reordered ticks are dropped, never applied over newer ones.
  auto last = lastTickMs_.find(m.sender);
  if (last != lastTickMs_.end() && m.sendMs <= last->second) return;
  lastTickMs_[m.sender] = m.sendMs;
  const auto entries = readEntries(m.entries);
  if (!entries) return app_.log().write("room service: dropped a malformed tick");
  std::deque<KeptTick>& kept = received_[m.sender];
  const KeptTick* base = m.baseBack == 0 ? nullptr : find(kept, m.sendMs - m.baseBack);
  KeptTick tick{m.sendMs, {}};
  bool complete = true;
  for (const ViewEntry& entry : *entries) {
    std::optional<std::vector<Value>> values;
    if (!entry.delta) {
      values = entry.values;
    } else if (base) {
      auto it = base->views.find(entry.viewId);
      if (it != base->views.end()) values = applyDelta(entry, it->second);
    }
    if (!values) {
      complete = false;  // its baseline is not here: the next full or decodable tick will do
      continue;
    }
    tick.views[entry.viewId] = *values;
  }
  if (complete) {
    keep(kept, tick);
    acks_[m.sender] = m.sendMs;
    acksChanged_ = true;
  }
  const TickInfo info{m.sender, static_cast<double>(m.sendMs) / 1000.0};
  for (const auto& [id, values] : tick.views) {
    auto it = views_.find(id);
    NetworkView* view = it == views_.end() ? nullptr : it->second.view.get();
    if (!view || !view->isLive() || ownerOf(*view) != m.sender) continue;
    StateStream stream = StateStream::forReading(values);
    for (StreamObserver* o : observersOf(*view)) o->OnStreamTick(stream, info);
  }
}

void NetClient::sendTicks() {
  if (!inRoom() || !link_) return;
  const double now = serverTime();
  const auto slot = static_cast<std::int64_t>(std::floor(now * sendRate_ - tickPhase(room_.name)));
  if (slot == lastTickSlot_) return;
  lastTickSlot_ = slot;
  // The members of a room send on the same slots of the service clock, so the server can pass on
  // their ticks together.
  const std::uint64_t sendMs =
      std::max<std::uint64_t>(static_cast<std::uint64_t>(std::max(0.0, now) * 1000.0), lastSentMs_ + 1);
  lastSentMs_ = sendMs;
  const TickInfo info{room_.local, static_cast<double>(sendMs) / 1000.0};
  const KeptTick* base = confirmedMs_ == 0 ? nullptr : find(sent_, confirmedMs_);
  KeptTick tick{sendMs, {}};
  std::vector<Bytes> entries;
  bool usedBase = false;
  std::vector<NetworkView*> mine;
  for (auto& [id, t] : views_)
    if (NetworkView* v = t.view.get(); v && v->isLive() && v->isMine()) mine.push_back(v);
  for (NetworkView* v : mine) {
    StateStream stream = StateStream::forWriting();
    for (StreamObserver* o : observersOf(*v)) o->OnStreamTick(stream, info);
    if (stream.written().empty()) continue;
    const std::vector<Value>* against = nullptr;
    if (base)
      if (auto it = base->views.find(v->id()); it != base->views.end()) against = &it->second;
    Bytes entry;
    Writer w(entry);
    usedBase |= writeEntryAgainst(w, v->id(), stream.written(), against);
    entries.push_back(std::move(entry));
    tick.views[v->id()] = stream.written();
  }
  if (entries.empty() && !acksChanged_) return;
  TickUpHeader header{sendMs, usedBase ? sendMs - base->sendMs : 0, {acks_.begin(), acks_.end()}};
  keep(sent_, std::move(tick));  // may drop the oldest, base among them
  acksChanged_ = false;
  Bytes packet;
  auto start = [&] {
    packet.clear();
    Writer w(packet);
    w.u8(static_cast<std::uint8_t>(Kind::TickUp));
    writeTickUpHeader(w, header);
    return packet.size();
  };
  const std::size_t headerSize = start();
  for (const Bytes& entry : entries) {
    if (packet.size() + entry.size() > kMaxTick && packet.size() > headerSize) {
      link_->send(Channel::Ticks, packet);
      start();
    }
    packet.insert(packet.end(), entry.begin(), entry.end());
  }
  link_->send(Channel::Ticks, packet);
  link_->flush();
}

// Leaving

void NetClient::lostConnection(DisconnectCause cause) {
  closeLink();
  clearRoom();
  state_ = State::Disconnected;
  welcomed_ = false;
  inLobby_ = false;
  failureOnReturn_.reset();
  app_.log().info("room service: disconnected ({})", toString(cause));
  notify([cause](NetListener& l) { l.onDisconnected(cause); });
}

void NetClient::backToMaster() {
  clearRoom();
  open(address_, State::ToMaster);
}

void NetClient::clearRoom() {
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->second.owner != 0) {
      if (it->second.root) app_.scene().remove(*it->second.root);
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  room_ = Room{};
  lastTickMs_.clear();
  sent_.clear();
  received_.clear();
  acks_.clear();
  confirmedMs_ = 0;
}

}  // namespace party
