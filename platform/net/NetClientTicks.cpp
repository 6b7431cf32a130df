/*
 * Exchanges the state of networked views as ticks. Going out, sendTicks collects values from the
 * observers of each live view this client owns, encodes them against a tick the others have
 * confirmed, and packs them into packets. Coming in, onTick splits a packet into sections, and
 * onSection decodes each against the sender's earlier ticks and passes the values to the
 * observers. The halves are linked by acknowledgements: what onSection takes in completely, the
 * next sendTicks reports back.
 */
#include <algorithm>
#include <cmath>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

using namespace party::wire;

namespace {

// The observers of a view, taken before any of them runs.
std::vector<StreamObserver*> observersOf(NetworkView& view) {
  std::vector<StreamObserver*> out;
  for (const auto& c : view.object().components())
    if (auto* o = dynamic_cast<StreamObserver*>(c.get()); o && c->isLive()) out.push_back(o);
  return out;
}

}  // namespace

// lastSentMs_ is left alone, so send times keep rising from one room to the next.
void NetClient::resetTicks() {
  lastTickMs_.clear();
  sent_.clear();
  received_.clear();
  acks_.clear();
  confirmedMs_ = 0;
}

void NetClient::forgetSender(std::uint32_t number) {
  lastTickMs_.erase(number);
  received_.erase(number);
  acks_.erase(number);
}

void NetClient::onTick(const TickDown& m) {
  if (!inRoom()) return;
  const auto sections = readSections(m.sections);
  if (!sections) return app_.log().write("room service: dropped a malformed tick");
  for (const TickSection& section : *sections) onSection(section);
}

void NetClient::keep(std::deque<KeptTick>& ticks, KeptTick tick) {
  ticks.push_back(std::move(tick));
  // At 20 ticks a second, 64 ticks reach back 3.2 seconds; an older baseline is no longer found.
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
  if (!player(m.sender) && m.sender != room_.host) return;
  // Late or reordered ticks are dropped, never applied over newer ones.
  auto last = lastTickMs_.find(m.sender);
  if (last != lastTickMs_.end() && m.sendMs <= last->second) return;
  lastTickMs_[m.sender] = m.sendMs;
  const auto entries = readEntries(m.entries);
  if (!entries) return app_.log().write("room service: dropped a malformed tick");
  std::deque<KeptTick>& kept = received_[m.sender];
  // With sendMs 5000 and baseBack 150 the baseline is the tick sent at 4850.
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
  // Only a complete tick is acknowledged, because the sender may then use it as a baseline for any
  // of its views. The views that did decode are still applied below.
  if (complete) {
    keep(kept, tick);
    acks_[m.sender] = m.sendMs;
    acksChanged_ = true;
  }
  const TickInfo info{m.sender, static_cast<double>(m.sendMs) / 1000.0};
  for (const auto& [id, values] : tick.views) {
    auto it = views_.find(id);
    NetworkView* view = it == views_.end() ? nullptr : it->second.view.get();
    // Values count only from the view's current owner, so a former master's ticks no longer move
    // scene views.
    if (!view || !view->isLive() || ownerOf(*view) != m.sender) continue;
    StateStream stream = StateStream::forReading(values);
    // The observers share one stream and read on where the previous one stopped, so each must read
    // exactly what its counterpart wrote.
    for (StreamObserver* o : observersOf(*view)) o->OnStreamTick(stream, info);
  }
}

void NetClient::sendTicks() {
  if (!inRoom() || !link_) return;
  const double now = serverTime();
  // At 20 ticks a second and phase 0.25, time 10.00 falls in slot 199 and 10.02 in slot 200.
  // Missed slots are not made up.
  const auto slot = static_cast<std::int64_t>(std::floor(now * sendRate_ - tickPhase(room_.name)));
  if (slot == lastTickSlot_) return;
  lastTickSlot_ = slot;
  // The members of a room send on the same slots of the service clock, so the server can pass on
  // their ticks together.
  const std::uint64_t sendMs =
      std::max<std::uint64_t>(static_cast<std::uint64_t>(std::max(0.0, now) * 1000.0), lastSentMs_ + 1);
  // sendMs is at least one above the last, since receivers drop a tick that is not newer: after
  // 5000, a second tick in the same millisecond gets 5001.
  lastSentMs_ = sendMs;
  const TickInfo info{room_.local, static_cast<double>(sendMs) / 1000.0};
  const KeptTick* base = confirmedMs_ == 0 ? nullptr : find(sent_, confirmedMs_);
  KeptTick tick{sendMs, {}};
  std::vector<Bytes> entries;
  bool usedBase = false;
  std::vector<NetworkView*> mine;
  // Gathered before any observer runs, as one that spawns an object would change views_ during the
  // walk.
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
  // With no entries but new acknowledgements, a packet with just the header goes out.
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
    // The second test lets an entry that is over the limit by itself travel alone instead of
    // sending an empty packet before it.
    if (packet.size() + entry.size() > kMaxTick && packet.size() > headerSize) {
      link_->send(Channel::Ticks, packet);
      start();
    }
    packet.insert(packet.end(), entry.begin(), entry.end());
  }
  link_->send(Channel::Ticks, packet);
  link_->flush();
}

}  // namespace party
