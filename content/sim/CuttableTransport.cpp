/*
 * Wraps a transport's links so that a simulation can silence them. Every link of one transport
 * reads the same Line, which cut, drop and restore overwrite. There is no timer: a link notices a
 * change or a timeout only when it is polled or asked to send, flush or disconnect.
 */
#include "content/sim/CuttableTransport.h"

#include <algorithm>
#include <optional>

namespace party::content {

namespace {

class CuttableLink final : public ClientLink {
 public:
  CuttableLink(std::unique_ptr<ClientLink> inner, std::shared_ptr<const CuttableTransport::Line> line,
               std::function<std::uint64_t()> clockMs)
      : inner_(std::move(inner)), line_(std::move(line)), clockMs_(std::move(clockMs)) {}

  void poll(std::vector<wire::NetEvent>& out) override {
    if (timedOut()) {
      // The loss is told once, on the first poll after it; later polls add nothing. A link that
      // had never connected reports ConnectFailed instead of Timeout.
      if (!told_) {
        told_ = true;
        const auto cause = connected_ ? wire::DisconnectCause::Timeout : wire::DisconnectCause::ConnectFailed;
        out.push_back({wire::NetEvent::Type::Disconnected, 0, wire::Channel::Reliable, {}, cause});
      }
      return;
    }
    if (line_->cut) return;
    // out may already hold events, so only those appended by the inner link are searched for
    // Connected.
    const std::size_t before = out.size();
    inner_->poll(out);
    connected_ =
        connected_ || std::any_of(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                                  [](const wire::NetEvent& e) { return e.type == wire::NetEvent::Type::Connected; });
  }
  void send(wire::Channel channel, wire::ByteView data) override {
    if (!quiet()) inner_->send(channel, data);
  }
  void flush() override {
    if (!quiet()) inner_->flush();
  }
  void disconnect() override {
    if (!quiet()) inner_->disconnect();
  }
  std::optional<double> roundTripMs() const override { return inner_->roundTripMs(); }
  LinkTraffic traffic() const override { return inner_->traffic(); }

 private:
  // timedOut comes first because it also starts and checks the quiet spell.
  bool quiet() { return timedOut() || line_->cut; }
  // Quiet for the timeout: lost for good, on both ends, whether the line comes back or not.
  bool timedOut() {
    if (lost_) return true;
    if (!line_->cut || !line_->timesOut) {
      // A line seen restored, or merely cut, starts the count afresh: only an unbroken drop adds
      // up to the timeout.
      cutSince_.reset();
      return false;
    }
    const std::uint64_t now = clockMs_();
    if (!cutSince_) cutSince_ = now;
    // For a drop first noticed at 2000 ms, a call at 6999 still waits and one at 7000 loses the
    // link.
    if (now - *cutSince_ < CuttableTransport::kTimeoutMs) return false;
    lost_ = true;
    inner_->disconnect();  // the server gives up on it about then too
    return true;
  }

  std::unique_ptr<ClientLink> inner_;
  std::shared_ptr<const CuttableTransport::Line> line_;
  std::function<std::uint64_t()> clockMs_;
  std::optional<std::uint64_t> cutSince_;
  bool connected_ = false, lost_ = false, told_ = false;
};

}  // namespace

std::unique_ptr<ClientLink> CuttableTransport::connect(const std::string& address) {
  return std::make_unique<CuttableLink>(inner_->connect(address), line_, clockMs_);
}

}  // namespace party::content
