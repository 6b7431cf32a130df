#pragma once
#include <vector>

#include "server/rooms/HostLauncher.h"
#include "tests/server/rooms/RawRoom.h"

namespace party::test {

// Keeps what a hosting game server asks for, so a test can play the host by hand.
struct RecordingLauncher : rooms::HostLauncher {
  std::vector<rooms::HostCall> calls;
  void launch(const rooms::HostCall& call) override { calls.push_back(call); }
};

// A raw peer presenting the call's host ticket on its game server.
inline RawPeer rawHost(NetHarness& h, const rooms::HostCall& call) {
  RawPeer host = greetedPeer(h, call.address.substr(4));
  host.send(wire::EnterRoom{call.ticket});
  h.step();
  host.poll();
  return host;
}

}  // namespace party::test
