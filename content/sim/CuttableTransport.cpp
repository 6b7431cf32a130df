#include "content/sim/CuttableTransport.h"

namespace party::content {

namespace {

class CuttableLink final : public ClientLink {
 public:
  CuttableLink(std::unique_ptr<ClientLink> inner, std::shared_ptr<const bool> cut)
      : inner_(std::move(inner)), cut_(std::move(cut)) {}

  void poll(std::vector<wire::NetEvent>& out) override {
    if (*cut_) return;
    inner_->poll(out);
  }
  void send(wire::Channel channel, wire::ByteView data) override {
    if (!*cut_) inner_->send(channel, data);
  }
  void flush() override {
    if (!*cut_) inner_->flush();
  }
  void disconnect() override {
    if (!*cut_) inner_->disconnect();
  }
  std::optional<double> roundTripMs() const override { return inner_->roundTripMs(); }
  LinkTraffic traffic() const override { return inner_->traffic(); }

 private:
  std::unique_ptr<ClientLink> inner_;
  std::shared_ptr<const bool> cut_;
};

}  // namespace

std::unique_ptr<ClientLink> CuttableTransport::connect(const std::string& address) {
  return std::make_unique<CuttableLink>(inner_->connect(address), cut_);
}

}  // namespace party::content
