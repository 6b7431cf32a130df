#include "platform/net/ClientTransport.h"

namespace party {
namespace {

// Nothing answers: the first poll reports the connection as failed, as an unreachable server does.
class OfflineLink final : public ClientLink {
 public:
  void poll(std::vector<wire::NetEvent>& out) override {
    if (told_) return;
    told_ = true;
    wire::NetEvent e;
    e.type = wire::NetEvent::Type::Disconnected;
    e.cause = wire::DisconnectCause::ConnectFailed;
    out.push_back(std::move(e));
  }
  void send(wire::Channel, wire::ByteView) override {}
  void disconnect() override { told_ = true; }

 private:
  bool told_ = false;
};

class OfflineTransport final : public ClientTransport {
 public:
  std::unique_ptr<ClientLink> connect(const std::string&) override { return std::make_unique<OfflineLink>(); }
};

}  // namespace

std::shared_ptr<ClientTransport> makeOfflineTransport() {
  return std::make_shared<OfflineTransport>();
}

}  // namespace party
