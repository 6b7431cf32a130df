#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/ClientTransport.h"

namespace party::content {

// A client's line that can go quiet both ways: cut, the game runs on unaware and only the server's
// idle timeout ends its connection; dropped, it is lost as a UDP link is once quiet for the link's
// own timeout: the game hears that its connection ended, and connects again once the line is back.
class CuttableTransport final : public ClientTransport {
 public:
  // clockMs: the simulation's clock, which the quiet spell is timed on.
  CuttableTransport(std::shared_ptr<ClientTransport> inner, std::function<std::uint64_t()> clockMs)
      : inner_(std::move(inner)), clockMs_(std::move(clockMs)) {}

  std::unique_ptr<ClientLink> connect(const std::string& address) override;
  void cut() { *line_ = {true, false}; }
  void drop() { *line_ = {true, true}; }
  void restore() { *line_ = {}; }

  // As the game's UDP links are set: a peer unheard for 5 s at least is gone.
  static constexpr std::uint64_t kTimeoutMs = 5000;

  struct Line {
    bool cut = false;
    bool timesOut = false;
  };

 private:
  std::shared_ptr<ClientTransport> inner_;
  std::function<std::uint64_t()> clockMs_;
  std::shared_ptr<Line> line_ = std::make_shared<Line>();
};

}  // namespace party::content
