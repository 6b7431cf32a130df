/*
 * Adapts a connection of the in-memory network to the client's link interface by passing each call
 * straight on. Destroying the link also disconnects its connection, so dropping the link is enough
 * to leave.
 */
#include "platform/net/ClientTransport.h"

namespace party {
namespace {

class MemoryLink final : public ClientLink {
 public:
  explicit MemoryLink(std::shared_ptr<wire::MemoryNetwork::Connection> c) : c_(std::move(c)) {}
  ~MemoryLink() override { c_->disconnect(); }
  void poll(std::vector<wire::NetEvent>& out) override { c_->poll(out); }
  void send(wire::Channel channel, wire::ByteView data) override { c_->send(channel, data); }
  void disconnect() override { c_->disconnect(); }

 private:
  std::shared_ptr<wire::MemoryNetwork::Connection> c_;
};

class MemoryTransport final : public ClientTransport {
 public:
  explicit MemoryTransport(wire::MemoryNetwork& net) : net_(net) {}
  std::unique_ptr<ClientLink> connect(const std::string& address) override {
    // "mem:alpha" connects to "alpha"; an address without the prefix is used whole. The view
    // points into address, which outlives the connect call.
    const std::string_view name =
        std::string_view(address).starts_with("mem:") ? std::string_view(address).substr(4) : address;
    return std::make_unique<MemoryLink>(net_.connect(name));
  }

 private:
  wire::MemoryNetwork& net_;
};

}  // namespace

std::shared_ptr<ClientTransport> makeMemoryTransport(wire::MemoryNetwork& network) {
  return std::make_shared<MemoryTransport>(network);
}

}  // namespace party
