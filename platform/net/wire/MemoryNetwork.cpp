/*
 * Passes packets between a Host and its Connections through the host's inbox and a Pipe that both
 * sides hold. send copies the bytes and hands them to deliver, where the faults apply; poll moves
 * the queued events out. Connect and disconnect events go straight into the queues, so faults
 * never touch them. Either side ends a connection by clearing the pipe's host pointer, which the
 * other calls test first. Hosts keep a reference to the network, so it must outlive them.
 */
#include "platform/net/wire/MemoryNetwork.h"

namespace party::wire {

std::shared_ptr<MemoryNetwork::Host> MemoryNetwork::listen(const std::string& name) {
  auto it = hosts_.find(name);
  // Only a weak pointer is stored, so a name whose host has been destroyed counts as free.
  if (it != hosts_.end() && !it->second.expired()) return nullptr;
  auto host = std::make_shared<Host>(*this, name);
  hosts_[name] = host;
  return host;
}

std::shared_ptr<MemoryNetwork::Connection> MemoryNetwork::connect(std::string_view name, std::string_view from) {
  std::shared_ptr<Connection> c(new Connection(*this));
  auto it = hosts_.find(name);
  std::shared_ptr<Host> host = it == hosts_.end() ? nullptr : it->second.lock();
  if (!host || host->closed_) {
    // The failure is queued as an event, so a caller learns of it from poll like any other
    // disconnect.
    c->failed_.push_back({NetEvent::Type::Disconnected, 0, Channel::Reliable, {}, DisconnectCause::ConnectFailed});
    return c;
  }
  auto pipe = std::make_shared<Pipe>();
  pipe->id = host->next_++;
  pipe->host = host.get();
  pipe->from = from;
  host->pipes_[pipe->id] = pipe;
  host->inbox_.push_back({NetEvent::Type::Connected, pipe->id, Channel::Reliable, {}, DisconnectCause::None});
  pipe->toClient.push_back({NetEvent::Type::Connected, 0, Channel::Reliable, {}, DisconnectCause::None});
  c->pipe_ = std::move(pipe);
  return c;
}

void MemoryNetwork::deliver(std::deque<NetEvent>& queue, std::optional<NetEvent>& held, NetEvent event) {
  if (event.channel == Channel::Ticks) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    if (chance(rng_) < faults_.tickDrop) return;
    // At most one packet per direction is held. With tick A held, the next packet B is queued
    // first and A right behind it; B may be of either channel.
    if (!held && chance(rng_) < faults_.tickReorder) {
      held = std::move(event);
      return;
    }
  }
  queue.push_back(std::move(event));
  if (held) {
    queue.push_back(std::move(*held));
    held.reset();
  }
}

MemoryNetwork::Host::~Host() {
  close();
}

void MemoryNetwork::Host::poll(std::vector<NetEvent>& out) {
  while (!inbox_.empty()) {
    out.push_back(std::move(inbox_.front()));
    inbox_.pop_front();
  }
}

void MemoryNetwork::Host::send(PeerId peer, Channel channel, ByteView data) {
  auto it = pipes_.find(peer);
  if (it == pipes_.end() || it->second->silenced) return;
  Pipe& p = *it->second;
  net_.deliver(p.toClient, p.heldToClient, {NetEvent::Type::Received, 0, channel, Bytes(data.begin(), data.end()), {}});
}

std::string MemoryNetwork::Host::addressOf(PeerId peer) const {
  auto it = pipes_.find(peer);
  return it == pipes_.end() ? std::string() : it->second->from;
}

void MemoryNetwork::Host::disconnect(PeerId peer, DisconnectCause cause) {
  auto it = pipes_.find(peer);
  if (it == pipes_.end()) return;
  Pipe& p = *it->second;
  if (!p.silenced) p.toClient.push_back({NetEvent::Type::Disconnected, 0, Channel::Reliable, {}, cause});
  // Cleared before the erase, which may destroy the pipe. A client that still holds it can poll
  // what was queued, including the Disconnected event above.
  p.host = nullptr;
  pipes_.erase(it);
}

void MemoryNetwork::Host::close() {
  if (closed_) return;
  closed_ = true;
  while (!pipes_.empty()) disconnect(pipes_.begin()->first, DisconnectCause::ServerShutdown);
  auto it = net_.hosts_.find(name_);
  // When called from the destructor the weak pointer has already expired, hence the first test.
  // The second keeps a close from removing another host's entry.
  if (it != net_.hosts_.end() && (it->second.expired() || it->second.lock().get() == this)) net_.hosts_.erase(it);
}

void MemoryNetwork::Connection::poll(std::vector<NetEvent>& out) {
  while (!failed_.empty()) {
    out.push_back(std::move(failed_.front()));
    failed_.pop_front();
  }
  if (!pipe_) return;
  while (!pipe_->toClient.empty()) {
    out.push_back(std::move(pipe_->toClient.front()));
    pipe_->toClient.pop_front();
  }
}

void MemoryNetwork::Connection::send(Channel channel, ByteView data) {
  if (!pipe_ || !pipe_->host || pipe_->silenced) return;
  Host& h = *pipe_->host;
  net_.deliver(h.inbox_, pipe_->heldToHost,
               {NetEvent::Type::Received, pipe_->id, channel, Bytes(data.begin(), data.end()), {}});
}

void MemoryNetwork::Connection::disconnect() {
  if (!pipe_ || !pipe_->host) return;
  Host& h = *pipe_->host;
  // A silenced client leaves without an event, but the host's entry for it is still removed below.
  if (!pipe_->silenced)
    h.inbox_.push_back(
        {NetEvent::Type::Disconnected, pipe_->id, Channel::Reliable, {}, DisconnectCause::ClientDisconnect});
  h.pipes_.erase(pipe_->id);
  pipe_->host = nullptr;
}

void MemoryNetwork::Connection::silence(bool silenced) {
  if (pipe_) pipe_->silenced = silenced;
}

bool MemoryNetwork::Connection::open() const {
  return pipe_ && pipe_->host;
}

}  // namespace party::wire
