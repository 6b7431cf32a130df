#pragma once
// Where a hosting room server gets the game that hosts each room: the server knows no game, so
// whoever runs it with one plugs the launcher in.
#include <string>

namespace party::rooms {

struct HostCall {
  std::string room;
  std::string address;  // of the room's game server
  std::string ticket;   // enters that room, once, as its host
};

class HostLauncher {
 public:
  virtual ~HostLauncher() = default;
  // A room was made and waits for its host. Called from the room's game-server thread: it must
  // not block, and the host connects later like any client.
  virtual void launch(const HostCall& call) = 0;
};

}  // namespace party::rooms
