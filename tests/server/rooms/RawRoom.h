#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/net/NetHarness.h"
#include "tests/server/rooms/RawPeer.h"

namespace party::test {

inline RawPeer greetedPeer(NetHarness& h, const std::string& address) {
  RawPeer p{h.network().connect(address), {}};
  p.send(wire::Hello{wire::kProtocolVersion, "Raw"});
  h.step();
  return p;
}

// Raw peers seated in one new room, one per token: the first creates it, the others join at random,
// and each presents its identity token (none when empty) as it enters.
inline std::vector<RawPeer> rawRoom(NetHarness& h, const std::string& name, const std::vector<std::string>& tokens) {
  std::vector<RawPeer> room;
  for (const std::string& token : tokens) {
    RawPeer m = greetedPeer(h, "rooms");
    if (room.empty())
      m.send(wire::CreateRoom{name, true, true, 4});
    else
      m.send(wire::JoinRandom{});
    h.step();
    m.poll();
    const auto go = m.last<wire::GoToRoom>();
    EXPECT_TRUE(go);
    if (!go) return room;
    room.push_back(greetedPeer(h, go->address.substr(4)));
    if (!token.empty()) room.back().send(wire::Identify{token});
    room.back().send(wire::EnterRoom{go->ticket});
    h.step();
    room.back().poll();
    EXPECT_TRUE(room.back().last<wire::RoomJoined>());
  }
  return room;
}

}  // namespace party::test
