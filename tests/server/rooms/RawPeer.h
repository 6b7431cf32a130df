/*
 * Sends encoded messages over an in-memory connection and gathers the events that come back, so a
 * test can look for a message or a disconnect. Both lookups see only what an earlier poll() took
 * in.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/wire/MemoryNetwork.h"
#include "platform/net/wire/Wire.h"

namespace party::test {

// A hand-driven connection that speaks the wire format directly, as a hostile client might.
struct RawPeer {
  std::shared_ptr<wire::MemoryNetwork::Connection> c;
  std::vector<wire::NetEvent> got;
  void poll() { c->poll(got); }
  template <class M>
  void send(const M& m) {
    const wire::Bytes b = wire::encode(m);
    c->send(wire::channelOf(M::kKind), b);
  }
  template <class M>
  std::optional<M> last() {
    // Searches from the newest event back, passing over messages that do not decode as M.
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->type == wire::NetEvent::Type::Received)
        if (auto m = wire::decode<M>(it->data)) return m;
    return std::nullopt;
  }
  std::optional<wire::DisconnectCause> ended() const {
    for (const wire::NetEvent& e : got)
      if (e.type == wire::NetEvent::Type::Disconnected) return e.cause;
    return std::nullopt;
  }
};

}  // namespace party::test
