#pragma once
// An in-memory packet network for tests and simulation: named hosts, connections to them, the two
// channels, and seeded faults (dropped and reordered ticks). Single-threaded and deterministic: a
// packet sent is in the other side's queue at once and is taken by its next poll.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/wire/Bytes.h"
#include "platform/net/wire/Wire.h"

namespace party::wire {

struct NetEvent {
  enum class Type { Connected, Received, Disconnected };
  Type type = Type::Received;
  PeerId peer = 0;  // on a host: which connection
  Channel channel = Channel::Reliable;
  Bytes data;
  DisconnectCause cause = DisconnectCause::None;
};

class MemoryNetwork {
 public:
  struct Faults {
    double tickDrop = 0.0;     // chance that a tick packet is lost
    double tickReorder = 0.0;  // chance that a tick packet is held back behind the next one
  };
  class Host;
  class Connection;

  explicit MemoryNetwork(std::uint64_t seed = 1) : rng_(seed) {}
  void setFaults(Faults faults) { faults_ = faults; }

  std::shared_ptr<Host> listen(const std::string& name);
  // Always returns a connection; its first event says whether a host was there. `from` is the
  // address the host sees (empty: none, each connection on its own).
  std::shared_ptr<Connection> connect(std::string_view name, std::string_view from = {});

 private:
  struct Pipe;
  friend class Host;
  friend class Connection;
  // Applies the faults to one packet on its way into queue.
  void deliver(std::deque<NetEvent>& queue, std::optional<NetEvent>& held, NetEvent event);

  std::mt19937_64 rng_;
  Faults faults_;
  std::map<std::string, std::weak_ptr<Host>, std::less<>> hosts_;
};

class MemoryNetwork::Host {
 public:
  Host(MemoryNetwork& net, std::string name) : net_(net), name_(std::move(name)) {}
  ~Host();
  const std::string& name() const { return name_; }
  void poll(std::vector<NetEvent>& out);
  void send(PeerId peer, Channel channel, ByteView data);
  void disconnect(PeerId peer, DisconnectCause cause);
  std::string addressOf(PeerId peer) const;
  // Every connection ends with ServerShutdown; the name is free again.
  void close();

 private:
  friend class MemoryNetwork;
  friend class Connection;
  MemoryNetwork& net_;
  std::string name_;
  std::deque<NetEvent> inbox_;
  std::map<PeerId, std::shared_ptr<Pipe>> pipes_;
  PeerId next_ = 1;
  bool closed_ = false;
};

class MemoryNetwork::Connection {
 public:
  void poll(std::vector<NetEvent>& out);
  void send(Channel channel, ByteView data);
  void disconnect();
  // A silenced connection loses every packet both ways without telling anyone, like a peer that
  // stopped answering.
  void silence(bool silenced);
  bool open() const;

 private:
  friend class MemoryNetwork;
  MemoryNetwork& net_;
  std::shared_ptr<Pipe> pipe_;
  std::deque<NetEvent> failed_;  // the connect failure, when there was no host
  explicit Connection(MemoryNetwork& net) : net_(net) {}
};

struct MemoryNetwork::Pipe {
  PeerId id = 0;
  Host* host = nullptr;  // cleared when either side ends the connection
  std::deque<NetEvent> toClient;
  std::optional<NetEvent> heldToClient, heldToHost;
  bool silenced = false;
  std::string from;
};

}  // namespace party::wire
