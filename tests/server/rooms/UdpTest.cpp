/*
 * Runs the room server over real UDP on loopback, first with full clients and then with bare ENet
 * peers and sockets that send what a client would not. The later tests check that junk, oversized
 * packets, too many peers and floods of connects cost only their sender, and that the reason
 * travels in the data of ENet's disconnect event. A bare host sends and receives only while
 * enet_host_service runs, so each wait is a bounded loop around that call.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"

namespace party::test {
namespace {

using wire::Value;

// The port is whatever follows the last colon of the harness's address.
ENetAddress masterAddress(NetHarness& h) {
  ENetAddress a{};
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = static_cast<enet_uint16>(std::stoi(h.address().substr(h.address().rfind(':') + 1)));
  return a;
}

// A raw ENet peer of the master, connected; null when it could not connect.
ENetPeer* connectRaw(ENetHost* raw, const ENetAddress& a) {
  // Waits at most 200 rounds of 10 ms, about two seconds. Other events seen meanwhile are
  // discarded, so callers connect one peer at a time.
  ENetPeer* peer = enet_host_connect(raw, &a, 2, 0);
  ENetEvent e;
  for (int i = 0; i < 200; ++i)
    if (enet_host_service(raw, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) return peer;
  return nullptr;
}

// Counts probes rather than objects, so an avatar counts once through its NetProbe.
int clones(App& app, const char* name) {
  int n = 0;
  app.scene().forEachLive([&](Component& c) { n += dynamic_cast<NetProbe*>(&c) && c.object().name() == name; });
  return n;
}

// Plays a whole match: four clients fill a room, a fifth opens another, values and avatars reach
// everyone, and the room goes on under player 2 when its master leaves.
TEST(OverUdp, FourClientsPlayARoomOnLoopback) {
  NetHarness h(NetHarness::Udp{}, 5, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0], "Room1"));
  EXPECT_TRUE(h[0].net->isMasterClient());
  for (int k = 1; k < 4; ++k) {
    ASSERT_TRUE(h.enterRoom(h[k]));
    EXPECT_EQ(h[k].net->localPlayer().number, static_cast<std::uint32_t>(k + 1));
  }
  ASSERT_TRUE(h.enterRoom(h[4], "Room2"));
  EXPECT_EQ(h[4].net->roomName(), "Room2") << "the room of four is full";

  // A 30-value stream from the master and an avatar from each player.
  std::vector<Value> match;
  // Mixes three types in one stream: floats for k below 7, ints from -3 (k = 7) to 15 (k = 25),
  // then four bools that alternate from false.
  for (int k = 0; k < 30; ++k)
    match.push_back(k < 7 ? Value::ofFloat(k * 1.25f) : k < 26 ? Value::ofInt(k - 10) : Value::ofBool(k % 2));
  h[0].app->scene().find("Manager2")->get<NetProbe>()->toWrite = match;
  for (int k = 0; k < 4; ++k) {
    SceneObject* a = h[k].net->spawn("Avatar", Vec3(float(k), 50, 0), Quat(1, 0, 0, 0));
    a->get<NetProbe>()->toWrite = {Value::ofVec3({float(k), 1, 2}), Value::ofQuat({1, 0, 0, 0}),
                                   Value::ofVec3({0, 0, 5})};
  }
  ASSERT_TRUE(h.stepUntil(
      [&] {
        // Each of the four must see all four avatars, its own included.
        for (int k = 0; k < 4; ++k)
          if (clones(*h[k].app, "Avatar(Clone)") != 4) return false;
        return true;
      },
      3000));
  // The readers take their expected types from the very list being written, so the two cannot
  // drift apart.
  for (int k = 1; k < 4; ++k) h[k].app->scene().find("Manager2")->get<NetProbe>()->expect = typesOf(match);
  ASSERT_TRUE(h.stepUntil([&] { return h[3].app->scene().find("Manager2")->get<NetProbe>()->ticksRead >= 3; }, 3000));
  for (int k = 1; k < 4; ++k) EXPECT_EQ(h[k].app->scene().find("Manager2")->get<NetProbe>()->lastRead, match);
  EXPECT_GE(h[1].net->roundTripMs(), 0);

  // The master leaves: its avatar goes everywhere and player 2 takes over.
  EXPECT_EQ(h[0].net->leaveRoom(), NetStatus::Sent);
  // Asks two clients, since each learns of the new master by its own message.
  ASSERT_TRUE(h.stepUntil([&] { return h[1].net->masterNumber() == 2 && h[3].net->masterNumber() == 2; }, 3000));
  ASSERT_TRUE(h.stepUntil([&] { return clones(*h[2].app, "Avatar(Clone)") == 3; }, 3000));
  EXPECT_TRUE(h[1].net->isMasterClient());
  EXPECT_TRUE(h[3].recorder.saw("left:1"));
}

TEST(OverUdp, GarbageDatagramsDoNotStopTheServer) {
  NetHarness h(NetHarness::Udp{}, 2, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0]));
  // Raw ENet peers and plain UDP junk at the master.
  ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  const ENetAddress a = masterAddress(h);
  ENetPeer* peer = connectRaw(raw, a);
  ASSERT_NE(peer, nullptr);
  ENetEvent e;
  const std::uint8_t junk[] = {0xff, 0x00, 0x13, 0x37};
  // Sent over a proper ENet connection, so these bytes get as far as the server's message decoder.
  // The datagrams below belong to no connection and test the layer under it.
  enet_peer_send(peer, 0, enet_packet_create(junk, sizeof junk, ENET_PACKET_FLAG_RELIABLE));
  ENetSocket sock = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  for (int i = 0; i < 50; ++i) {
    std::uint8_t bytes[64];
    // Byte j of datagram i is i * 31 + j, cut to eight bits, so the fifty differ: datagram 9
    // starts with 279 - 256 = 23.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(i * 31 + (&b - bytes));
    ENetBuffer buf;
    buf.data = bytes;
    buf.dataLength = sizeof bytes;
    enet_socket_send(sock, &a, &buf, 1);
  }
  enet_socket_destroy(sock);
  bool dropped = false;
  for (int i = 0; i < 300 && !dropped; ++i)
    if (enet_host_service(raw, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_DISCONNECT) dropped = true;
  EXPECT_TRUE(dropped) << "the peer that sent junk is disconnected";
  // The loop stops as soon as the disconnect is seen, before another call could overwrite e, so
  // this is still that event's reason.
  EXPECT_EQ(e.data, static_cast<enet_uint32>(wire::DisconnectCause::ProtocolError));
  enet_host_destroy(raw);

  ASSERT_TRUE(h.enterRoom(h[1]));
  EXPECT_EQ(h[1].net->playerCount(), 2);
}

TEST(OverUdp, AnOversizedPacketIsRefusedBeforeItIsReassembled) {
  NetHarness h(NetHarness::Udp{}, 1, probeScene);
  ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  ENetPeer* peer = connectRaw(raw, masterAddress(h));
  ASSERT_NE(peer, nullptr);
  auto sendOn = [&](int channel, const wire::Bytes& b, enet_uint32 flags) {
    enet_peer_send(peer, static_cast<enet_uint8>(channel), enet_packet_create(b.data(), b.size(), flags));
  };
  bool dropped = false;
  // Runs the peer until a message of kind M comes or 1.5 s pass.
  auto await = [&]<class M>(M*) {
    ENetEvent e;
    for (int i = 0; i < 150 && !dropped; ++i)
      while (enet_host_service(raw, &e, 10) > 0) {
        // Once dropped is set the outer loop ends, and later calls return false at once.
        if (e.type == ENET_EVENT_TYPE_DISCONNECT) dropped = true;
        if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        const bool got = wire::decode<M>(wire::ByteView(e.packet->data, e.packet->dataLength)).has_value();
        // A received packet belongs to the caller, so it is freed whether or not it was the one
        // awaited.
        enet_packet_destroy(e.packet);
        if (got) return true;
      }
    return false;
  };
  sendOn(0, wire::encode(wire::Hello{wire::kProtocolVersion, "Big"}), ENET_PACKET_FLAG_RELIABLE);
  ASSERT_TRUE(await(static_cast<wire::Welcome*>(nullptr)));
  // Were it reassembled, the server would see it and drop the sender for its size.
  sendOn(1, wire::Bytes(256 * 1024, 0x40), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
  // The oversized packet went first, so an answer to this ping shows that the connection outlived
  // it.
  sendOn(0, wire::encode(wire::Ping{1}), ENET_PACKET_FLAG_RELIABLE);
  const bool answered = await(static_cast<wire::Pong*>(nullptr));
  // No second Welcome is expected, so this normally runs for the full 1.5 s.
  await(static_cast<wire::Welcome*>(nullptr));  // time for a drop to come
  EXPECT_TRUE(answered);
  EXPECT_FALSE(dropped) << "the server never saw the oversized packet";
  enet_host_destroy(raw);
}

TEST(OverUdp, PastItsCapsTheServerSaysItIsFull) {
  rooms::RoomService service;
  rooms::RoomServiceOptions o;
  // Port 0 lets the system choose a free one, which service.port() then gives.
  o.port = 0;
  o.limits.peersPerAddress = 2;
  ASSERT_TRUE(service.start(o));
  ENetAddress a{};
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = service.port();
  ENetHost* raw = enet_host_create(nullptr, 4, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  // The third from one address is turned away; once one leaves, there is room again.
  std::vector<ENetPeer*> peers;
  // All three connect as far as ENet is concerned; the server turns the third away afterwards, so
  // that it can give a reason.
  for (int k = 0; k < 3; ++k) peers.push_back(connectRaw(raw, a));
  ASSERT_TRUE(peers[0] && peers[1] && peers[2]);
  std::optional<enet_uint32> code;
  ENetEvent e;
  for (int i = 0; i < 100 && !code; ++i)
    while (enet_host_service(raw, &e, 10) > 0)
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        EXPECT_EQ(e.peer, peers[2]);
        code = e.data;
      }
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, static_cast<enet_uint32>(wire::DisconnectCause::ServerFull));
  EXPECT_EQ(wire::toString(wire::causeFromCode(*code)), "server full");

  enet_peer_disconnect(peers[0], 0);
  // Up to 200 ms for the disconnect to be sent and answered, so that the place is free before the
  // next connect.
  for (int i = 0; i < 20; ++i) enet_host_service(raw, &e, 10);
  ENetPeer* again = connectRaw(raw, a);
  ASSERT_NE(again, nullptr);
  bool refused = false;
  // A refusal would come only after the connect, as it did for the third peer, so the new one is
  // watched for a while.
  for (int i = 0; i < 30; ++i)
    while (enet_host_service(raw, &e, 10) > 0) refused |= e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == again;
  EXPECT_FALSE(refused);
  enet_host_destroy(raw);
}

// Reconnect churn from one address once kept others from connecting at all.
TEST(OverUdp, AFloodOfConnectsFromOneAddressLeavesAnotherAddressItsConnect) {
  rooms::RoomService service;
  rooms::RoomServiceOptions o;
  o.port = 0;
  ASSERT_TRUE(service.start(o));
  ENetAddress server{};
  enet_address_set_host_ip(&server, "127.0.0.1");
  server.port = service.port();
  ENetAddress elsewhere{};
  enet_address_set_host_ip(&elsewhere, "127.0.0.2");
  constexpr int kFlood = 600;
  ENetHost* flood = enet_host_create(&elsewhere, kFlood, 2, 0, 0);
  ENetHost* honest = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_TRUE(flood && honest);
  for (int k = 0; k < kFlood; ++k) enet_host_connect(flood, &server, 2, 0);
  ENetEvent e;
  int turnedAway = 0, otherwise = 0;
  const auto serviceFlood = [&] {
    while (enet_host_service(flood, &e, 0) > 0)
      if (e.type == ENET_EVENT_TYPE_DISCONNECT)
        (e.data == static_cast<enet_uint32>(wire::DisconnectCause::RateLimited) ? turnedAway : otherwise)++;
  };
  // Gives the flood a head start, so the honest connect arrives behind it.
  for (int i = 0; i < 5; ++i) {
    serviceFlood();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ENetPeer* mine = enet_host_connect(honest, &server, 2, 0);
  bool in = false, refused = false;
  // Ends once the honest peer is in and at least 600 - 48 = 552 of the flood have been
  // disconnected, or after 1000 rounds. The flood is serviced in each round because its refusals
  // are seen only then.
  for (int i = 0; i < 1000 && !(in && turnedAway + otherwise >= kFlood - 48); ++i) {
    serviceFlood();
    while (enet_host_service(honest, &e, 1) > 0) {
      in |= e.type == ENET_EVENT_TYPE_CONNECT && e.peer == mine;
      refused |= e.type == ENET_EVENT_TYPE_DISCONNECT;
    }
  }
  EXPECT_TRUE(in) << "the other address connects while the flood is turned away";
  EXPECT_FALSE(refused);
  EXPECT_GE(turnedAway, kFlood - 48) << "at most two seconds' worth of its connects, and its 32, stay; "
                                     << otherwise << " went for another reason";
  enet_host_destroy(flood);
  enet_host_destroy(honest);
}

}  // namespace
}  // namespace party::test
