/*
 * Keeps this client's picture of its room: the players in it and the networked objects that exist.
 * Calls such as spawn and closeRoom change local state and send a message, while the on...
 * handlers apply what the server reports. Both meet in views_, which maps a view id to its view,
 * root object and owner; owner 0 marks a scene view, which clearRoom leaves in place. onRoomJoined
 * has to come first, since the calls and handlers that change a room mostly refuse to act without
 * one.
 */
#include <algorithm>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

using namespace party::wire;

namespace {

Vec3f toWire(const Vec3& v) {
  return {v.x, v.y, v.z};
}
// w goes first; onSpawned hands the four numbers to Quat in this same order, so the two must
// change together.
Quatf toWire(const Quat& q) {
  return {q.w, q.x, q.y, q.z};
}

}  // namespace

// The room

NetStatus NetClient::leaveRoom() {
  if (state_ != State::InRoom && state_ != State::Entering && state_ != State::ToGame) return NetStatus::NotReady;
  // Left on purpose: the seat is nobody's to keep.
  if (inRoom()) send(GiveUpSeat{});
  kept_ = {};
  backToMaster();
  return NetStatus::Sent;
}

NetStatus NetClient::closeRoom() {
  if (!inRoom()) return NetStatus::NotReady;
  room_.open = false;
  // The message carries both flags, so the one that does not change is sent again at its current
  // value.
  send(SetRoomFlags{false, room_.visible});
  return NetStatus::Sent;
}

NetStatus NetClient::showRoom() {
  if (!inRoom()) return NetStatus::NotReady;
  room_.visible = true;
  send(SetRoomFlags{room_.open, true});
  return NetStatus::Sent;
}

NetStatus NetClient::reportMatchOver(std::uint32_t firstSeats) {
  if (!inRoom() || room_.local != room_.host) return NetStatus::NotReady;
  // 1 and 15 pass, 0 and 16 are Invalid.
  if (firstSeats == 0 || firstSeats > 15) return NetStatus::Invalid;
  send(MatchOver{firstSeats});
  return NetStatus::Sent;
}

// The host is kept out of players, so its number finds nothing here and callers that accept the
// host compare with room_.host too. The pointer holds only until the list changes.
const NetPlayer* NetClient::player(std::uint32_t number) const {
  for (const NetPlayer& p : room_.players)
    if (p.number == number) return &p;
  return nullptr;
}

NetPlayer NetClient::localPlayer() const {
  if (const NetPlayer* p = inRoom() ? player(room_.local) : nullptr) return *p;
  if (inRoom() && room_.local == room_.host) return NetPlayer{room_.local, nickname_};
  return NetPlayer{0, nickname_};
}

// Objects

std::uint32_t NetClient::newViewId() {
  // Ids run from local * kViewsPerPlayer + 1 up to the next player's block, so players never draw
  // the same one. With 1000 views per player, player 2 gets 2001 to 2999, and after 2999 the
  // counter wraps to 2001. One full round without a free id gives 0.
  for (std::uint32_t tries = 0; tries + 1 < kViewsPerPlayer; ++tries) {
    const std::uint32_t id = room_.local * kViewsPerPlayer + nextView_;
    nextView_ = nextView_ % (kViewsPerPlayer - 1) + 1;
    if (!views_.count(id)) return id;
  }
  return 0;
}

SceneObject* NetClient::track(SceneObject* object, std::uint32_t viewId, std::uint32_t owner) {
  // A view already in the template, even on a child, is reused. The entry still records the root,
  // so a later removal takes the whole object.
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
  // The id is drawn before the object is made, so running out of ids leaves nothing in the scene
  // to undo.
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

// Sends nothing itself: viewRemoved sends Remove for a view this client owns.
void NetClient::remove(SceneObject& object) {
  app_.scene().remove(object);
}

void NetClient::registerSceneView(NetworkView& view) {
  auto it = views_.find(view.id());
  // The first live view keeps the id. An entry whose view is gone is replaced, and registering the
  // same view again changes nothing.
  if (it != views_.end() && it->second.view && it->second.view.get() != &view) {
    app_.log().info("scene view {} is declared twice; the second is ignored", view.id());
    return;
  }
  views_[view.id()] = Tracked{&view, &view.object(), 0};
}

void NetClient::viewRemoved(NetworkView& view) {
  auto it = views_.find(view.id());
  // A duplicate scene view turned away by registerSceneView has the same id; its removal must not
  // drop the first one's entry.
  if (it == views_.end() || it->second.view.handle() != view.handle()) return;
  // Worked out before the erase, which invalidates it.
  const bool mine = !view.isSceneView() && inRoom() && it->second.owner == room_.local;
  views_.erase(it);
  if (mine) send(Remove{view.id()});
}

std::uint32_t NetClient::ownerOf(const NetworkView& view) const {
  if (view.isSceneView()) return inRoom() ? room_.master : 0;
  return view.owner_;
}

void NetClient::onRoomJoined(const RoomJoined& m) {
  if (state_ != State::Entering) return;
  // The host number starts at 0 and is filled in below if the player list names a host.
  room_ = Room{m.room, {}, m.yourNumber, m.masterNumber, m.open, m.visible, m.masterNumber == 0, 0};
  returning_ = {};
  for (const PlayerInfo& p : m.players) {
    if (p.host)
      room_.hosted = true, room_.host = p.number;
    else
      room_.players.push_back({p.number, p.nickname});
  }
  // onPlayerEntered finds its insertion point by binary search and needs this order.
  std::sort(room_.players.begin(), room_.players.end(), [](auto& a, auto& b) { return a.number < b.number; });
  state_ = State::InRoom;
  creatingPrivate_ = 0;
  resetTicks();
  lastTickSlot_ = -1;
  nextView_ = 1;
  notify([](NetListener& l) { l.onJoinedRoom(); });
}

void NetClient::onPlayerEntered(const PlayerInfo& info) {
  if (!inRoom() || player(info.number)) return;
  if (info.host) {
    room_.hosted = true, room_.host = info.number;
    return;
  }
  const NetPlayer p{info.number, info.nickname};
  auto at = std::lower_bound(room_.players.begin(), room_.players.end(), p.number,
                             [](const NetPlayer& a, std::uint32_t n) { return a.number < n; });
  room_.players.insert(at, p);
  // Ticks leave this frame rather than at the next slot: a player back on its seat waits on them.
  lastTickSlot_ = -1;
  notify([&p](NetListener& l) { l.onPlayerEntered(p); });
}

void NetClient::onNicknameChanged(const PlayerInfo& info) {
  for (NetPlayer& p : room_.players)
    if (p.number == info.number) p.nickname = info.nickname;
}

void NetClient::onPlayerLeft(std::uint32_t number) {
  // A number that is neither a listed player nor the host is ignored, so a repeated report does
  // not reach the listeners twice.
  if (!inRoom() || (!player(number) && number != room_.host)) return;
  if (number == room_.host) room_.host = 0;
  std::erase_if(room_.players, [number](const NetPlayer& p) { return p.number == number; });
  forgetSender(number);
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->second.owner == number) {
      if (it->second.root) app_.scene().remove(*it->second.root);
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  notify([number](NetListener& l) { l.onPlayerLeft(static_cast<int>(number)); });
}

// The scene's views follow the master (ownerOf), so from here this client writes or reads them.
void NetClient::onMasterSwitched(std::uint32_t number) {
  if (!inRoom() || number == room_.master) return;
  room_.master = number;
  notify([number](NetListener& l) { l.onMasterSwitched(static_cast<int>(number)); });
}

void NetClient::onSpawned(const Spawned& m) {
  // A repeated message makes no second object, and this client's own spawns are skipped because
  // spawn has already tracked them.
  if (!inRoom() || views_.count(m.spawn.viewId) || m.owner == room_.local) return;
  const Vec3 position(m.spawn.position[0], m.spawn.position[1], m.spawn.position[2]);
  const Quat rotation(m.spawn.rotation[0], m.spawn.rotation[1], m.spawn.rotation[2], m.spawn.rotation[3]);
  if (SceneObject* object = app_.scene().spawn(m.spawn.templateName, position, rotation))
    track(object, m.spawn.viewId, m.owner);
}

void NetClient::onRemoved(std::uint32_t viewId) {
  auto it = views_.find(viewId);
  // Owner 0 is a scene view, which a message cannot remove.
  if (it == views_.end() || it->second.owner == 0) return;
  if (it->second.root) app_.scene().remove(*it->second.root);
  views_.erase(it);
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
  resetTicks();
}

}  // namespace party
