#pragma once
#include <memory>

#include "platform/net/ClientTransport.h"

namespace party::content {

// A transport whose line can be cut: from then on nothing goes out and nothing comes in, and
// nobody is told, as when a phone loses its network. The server notices only by the silence.
class CuttableTransport final : public ClientTransport {
 public:
  explicit CuttableTransport(std::shared_ptr<ClientTransport> inner) : inner_(std::move(inner)) {}

  std::unique_ptr<ClientLink> connect(const std::string& address) override;
  void cut() { *cut_ = true; }

 private:
  std::shared_ptr<ClientTransport> inner_;
  std::shared_ptr<bool> cut_ = std::make_shared<bool>(false);
};

}  // namespace party::content
