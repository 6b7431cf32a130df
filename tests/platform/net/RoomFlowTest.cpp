/*
 * Walks clients through the life of a room: entering, filling and closing it, spawning objects,
 * leaving and disconnecting. Each test steps a NetHarness until the messages have gone round, then
 * checks the clients' state, their recorded callbacks and the objects in their scenes. Calls that
 * are out of place are judged by what they return at once, and answers from the server by the
 * callback that comes some steps later.
 */
#include <gtest/gtest.h>

#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"

namespace party::test {
namespace {

int countNamed(App& app, const char* name) {
  int n = 0;
  // Adds one for each live probe whose object has the name. It counts probes, not objects, so an
  // object without one is not seen.
  app.scene().forEachLive([&](Component& c) { n += dynamic_cast<NetProbe*>(&c) && c.object().name() == name; });
  return n;
}

std::vector<std::uint32_t> numbersOf(const NetClient& net) {
  std::vector<std::uint32_t> out;
  for (const NetPlayer& p : net.players()) out.push_back(p.number);
  return out;
}

TEST(RoomFlow, FourPlayersFillARoomInJoinOrderAndAFifthMakesItsOwn) {
  NetHarness h(5, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0], "Room1"));
  // With no room on the server yet, enterRoom goes through the failed random join before it
  // creates "Room1".
  EXPECT_TRUE(h[0].recorder.saw("randomFailed:" + std::to_string(int(wire::ErrorCode::NoRoomAvailable))));
  EXPECT_TRUE(h[0].net->isMasterClient());
  EXPECT_EQ(h[0].net->roomName(), "Room1");
  for (int k = 1; k < 4; ++k) {
    // No name is given, so a client that had to create a room would end up in "Room"; finding
    // "Room1" below proves that it joined.
    ASSERT_TRUE(h.enterRoom(h[k]));
    EXPECT_EQ(h[k].net->roomName(), "Room1");
    EXPECT_EQ(h[k].net->localPlayer().number, static_cast<std::uint32_t>(k + 1));
    EXPECT_FALSE(h[k].net->isMasterClient());
  }
  // Those who came earlier need a few frames to hear of the last one before all four lists can
  // agree.
  h.step(5);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(numbersOf(*h[k].net), (std::vector<std::uint32_t>{1, 2, 3, 4})) << "client " << k;
    EXPECT_EQ(h[k].net->player(3)->nickname, "Player3");
    EXPECT_EQ(h[k].net->masterNumber(), 1u);
  }
  EXPECT_EQ(h[0].recorder.count("entered:2") + h[0].recorder.count("entered:3") + h[0].recorder.count("entered:4"), 3);

  ASSERT_TRUE(h.enterRoom(h[4], "Room2"));
  EXPECT_EQ(h[4].net->roomName(), "Room2") << "the full room takes nobody";
  EXPECT_EQ(h[4].net->localPlayer().number, 1u);
}

TEST(RoomFlow, AClosedRoomTakesNobodyAndATakenNameFails) {
  NetHarness h(3, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0], "Room5"));
  ASSERT_TRUE(h.enterRoom(h[1]));
  EXPECT_EQ(h[1].net->roomName(), "Room5");
  // The second client closes the room, so this does not depend on being the master.
  EXPECT_EQ(h[1].net->closeRoom(), NetStatus::Sent);
  h.step(3);

  EXPECT_EQ(h[2].net->connect(), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil([&] { return h[2].net->isConnectedAndReady(); }));
  // Asked straight after connecting, without entering the lobby as enterRoom does.
  EXPECT_EQ(h[2].net->joinRandomRoom(), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil([&] { return h[2].recorder.saw("randomFailed:1"); }));
  // The closed room still has its two players, so its name stays taken.
  EXPECT_EQ(h[2].net->createRoom("Room5", RoomOptions{}), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil(
      [&] { return h[2].recorder.saw("createFailed:" + std::to_string(int(wire::ErrorCode::NameTaken))); }));
  EXPECT_FALSE(h[2].net->inRoom());
  // Follows the refusal directly: a failed creation must leave the client free to ask again under
  // another name.
  EXPECT_EQ(h[2].net->createRoom("Room6", RoomOptions{}), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil([&] { return h[2].net->inRoom(); }));
  EXPECT_EQ(h[2].net->roomName(), "Room6");
}

// Goes through the calls in three states: not connected, connected but given bad arguments, and
// connected without a room. Each is refused by its return value, with no step needed to learn of
// it.
TEST(RoomFlow, OperationsOutOfPlaceAreRefusedLocally) {
  NetHarness h(1, probeScene);
  NetClient& net = *h[0].net;
  EXPECT_EQ(net.joinLobby(), NetStatus::NotReady);
  EXPECT_EQ(net.leaveRoom(), NetStatus::NotReady);
  EXPECT_EQ(net.spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(net.connect(), NetStatus::Sent);
  ASSERT_TRUE(h.stepUntil([&] { return net.isConnectedAndReady(); }));
  EXPECT_TRUE(h[0].recorder.saw("master"));
  EXPECT_EQ(net.createRoom("", RoomOptions{}), NetStatus::Invalid);
  EXPECT_EQ(net.createRoom("Room1", RoomOptions{true, true, 0}), NetStatus::Invalid);
  EXPECT_EQ(net.closeRoom(), NetStatus::NotReady);
}

TEST(RoomFlow, SpawnsReachEveryClientAndLateJoinersAsClones) {
  NetHarness h(3, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0]));
  ASSERT_TRUE(h.enterRoom(h[1]));
  // The spawning client gets its own object back at once, already named as a clone; the others see
  // it after some steps.
  SceneObject* mine = h[0].net->spawn("Avatar", Vec3(1, 50, 2), Quat(1, 0, 0, 0));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->name(), "Avatar(Clone)");
  SceneObject* crate = h[1].net->spawn("Crate", Vec3(0), Quat(1, 0, 0, 0));
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(h[1].net->spawn("Nothing", Vec3(0), Quat(1, 0, 0, 0)), nullptr) << "unknown template";
  // Spawned and removed before the third client comes in, so that client shows whether a late
  // joiner is sent objects that no longer exist.
  SceneObject* gone = h[1].net->spawn("Crate", Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  h.step(3);
  h[1].net->remove(*gone);
  h.step(3);

  // This client was not there for the spawns, so whatever it has of them was sent to it on
  // joining.
  ASSERT_TRUE(h.enterRoom(h[2]));
  h.step(3);
  for (std::size_t k = 0; k < 3; ++k) {
    Scene& s = h[k].app->scene();
    SceneObject* avatar = s.find("Avatar(Clone)");
    ASSERT_NE(avatar, nullptr) << "client " << k;
    EXPECT_EQ(avatar->transform().position(), Vec3(1, 50, 2));
    NetworkView* view = avatar->get<NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ownerNumber(), 1u);
    EXPECT_EQ(view->ownerNickname(), "Player1");
    // Every client has the avatar, but only the one that spawned it may call it its own.
    EXPECT_EQ(view->isMine(), k == 0);
    EXPECT_EQ(countNamed(*h[k].app, "Crate(Clone)"), 1) << "the removed crate is gone and not replayed";
    EXPECT_EQ(s.find("Crate(Clone)")->get<NetworkView>()->ownerNumber(), 2u);
  }
}

TEST(RoomFlow, ALeaverTakesItsObjectsAndTheMasterMoves) {
  NetHarness h(3, probeScene);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(h.enterRoom(h[k]));
  h[0].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  h[0].net->spawn("Crate", Vec3(0), Quat(1, 0, 0, 0));
  h[1].net->spawn("Avatar", Vec3(3, 0, 0), Quat(1, 0, 0, 0));
  h.step(3);
  auto named = [&](std::size_t k, const char* name) { return countNamed(*h[k].app, name); };
  ASSERT_EQ(named(2, "Avatar(Clone)"), 2);
  // The pointer is kept across the change of master, so the later check shows the same view
  // passing to this client, not a new one being made.
  NetworkView* sceneView = h[1].app->scene().find("Manager2")->get<NetworkView>();
  EXPECT_FALSE(sceneView->isMine());

  EXPECT_EQ(h[0].net->leaveRoom(), NetStatus::Sent);
  h.step(5);
  for (std::size_t k = 1; k < 3; ++k) {
    EXPECT_TRUE(h[k].recorder.saw("left:1"));
    EXPECT_TRUE(h[k].recorder.saw("switched:2"));
    EXPECT_EQ(h[k].net->masterNumber(), 2u);
    // There were two avatars, one from the leaver and one from client 1; only the latter is left.
    // The single crate was the leaver's, so none remains.
    EXPECT_EQ(named(k, "Avatar(Clone)"), 1) << "client " << k;
    EXPECT_EQ(named(k, "Crate(Clone)"), 0);
  }
  EXPECT_TRUE(h[1].net->isMasterClient());
  EXPECT_TRUE(sceneView->isMine()) << "the scene view follows the master client";
  EXPECT_EQ(named(0, "Avatar(Clone)"), 0) << "the leaver drops the room's objects";
  EXPECT_TRUE(h.stepUntil([&] { return h[0].net->isConnectedAndReady(); }));
  // The first "master" came from connecting, the second from the return out of the room.
  EXPECT_EQ(h[0].recorder.count("master"), 2) << "back on the master after leaving the room";
}

TEST(RoomFlow, DisconnectAndShutdownReportACause) {
  NetHarness h(2, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0]));
  ASSERT_TRUE(h.enterRoom(h[1]));
  h[1].net->disconnect();
  // Checked without a step in between: a disconnect the client asks for is reported inside the
  // call.
  EXPECT_TRUE(h[1].recorder.saw("disconnected:client disconnected"));
  EXPECT_FALSE(h[1].net->isConnected());
  ASSERT_TRUE(h.stepUntil([&] { return h[0].recorder.saw("left:2"); }));

  h[0].net->setNickname("Zoë\x01" + std::string(40, 'z'));
  // The limit counts bytes, not letters: "Zoë" takes 4 in UTF-8, as ë needs two, which leaves 28
  // for the z's.
  EXPECT_EQ(h[0].net->nickname(), "Zoë" + std::string(28, 'z')) << "control characters dropped, 32 bytes kept";
}

}  // namespace
}  // namespace party::test

namespace party::test {
namespace {

// Registers itself with the App's client and never takes itself off again, which is the case the
// test below is about.
struct ListeningComponent : Component, NetListener {
  int joined = 0;
  void OnCreate() override { app().get<NetClient>().addListener(*this); }
  void onJoinedRoom() override { ++joined; }
};

TEST(RoomFlow, AListeningComponentThatIsGoneIsNotCalled) {
  NetHarness h(2, probeScene);
  auto& kept = h[0].app->scene().create("Kept").add<ListeningComponent>();
  auto& dropped = h[0].app->scene().create("Dropped").add<ListeningComponent>();
  h.step();
  h[0].app->scene().remove(dropped.object());  // without removing itself as a listener
  h.step();
  ASSERT_TRUE(h.enterRoom(h[0]));
  // Only the kept one is read: the dropped component may no longer exist, so its reference must
  // not be used after the removal. For that one, the test relies on entering the room without a
  // call reaching it.
  EXPECT_EQ(kept.joined, 1);
}

}  // namespace
}  // namespace party::test
