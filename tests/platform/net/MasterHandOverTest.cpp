/*
 * Checks who writes the scene's view once the room's master has left, both over the in-memory
 * network and over UDP. Three clients enter one room, each with a different mark ready, so the
 * value the others read tells which client wrote it. The first client then leaves, and the test
 * follows the mark, the view's owner and the recorded callbacks on the two that remain.
 */
#include <gtest/gtest.h>

#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"

namespace party::test {
namespace {

using wire::Value;

enum class Link { Memory, Udp };

std::unique_ptr<NetHarness> harness(Link link, int clients) {
  if (link == Link::Udp) return std::make_unique<NetHarness>(NetHarness::Udp{}, clients, probeScene);
  return std::make_unique<NetHarness>(clients, probeScene);
}

// Relies on probeScene having made "Manager2" in every App; the result of find is used unchecked.
NetProbe& sceneProbe(NetTestClient& c) {
  return *c.app->scene().find("Manager2")->get<NetProbe>();
}
NetworkView& sceneView(NetTestClient& c) {
  return *c.app->scene().find("Manager2")->get<NetworkView>();
}

struct MasterHandOver : ::testing::TestWithParam<Link> {};

// Every client's scene view is ready to write its own mark; only the master's reaches the others.
TEST_P(MasterHandOver, TheSceneViewPassesToTheNewMasterWhenTheMasterLeaves) {
  auto h = harness(GetParam(), 3);
  // Entering one after another fixes the player numbers: index k becomes player k + 1 and writes
  // 100 + k, so a 101 comes from player 2.
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(h->enterRoom((*h)[k])) << "client " << k;
    sceneProbe((*h)[k]).toWrite = {Value::ofInt(100 + static_cast<int>(k))};
    sceneProbe((*h)[k]).expect = {wire::ValueType::Int};
  }
  NetTestClient& leaver = (*h)[0];
  NetTestClient& heir = (*h)[1];
  NetTestClient& stayer = (*h)[2];
  ASSERT_TRUE(h->stepUntil([&] { return sceneProbe(stayer).lastRead == std::vector{Value::ofInt(100)}; }));
  EXPECT_EQ(sceneProbe(heir).lastRead, std::vector{Value::ofInt(100)});
  EXPECT_FALSE(sceneView(heir).isMine());

  ASSERT_EQ(leaver.net->leaveRoom(), NetStatus::Sent);
  ASSERT_TRUE(h->stepUntil([&] { return sceneProbe(stayer).lastRead == std::vector{Value::ofInt(101)}; }))
      << "the new master's scene-view ticks reach the remaining client";
  EXPECT_EQ(sceneProbe(stayer).lastInfo.sender, 2u);
  EXPECT_TRUE(sceneView(heir).isMine());
  EXPECT_FALSE(sceneView(stayer).isMine());
  EXPECT_EQ(sceneView(stayer).ownerNumber(), 2u);

  // The new master keeps writing, and no longer reads what it writes.
  const int heirRead = sceneProbe(heir).ticksRead;
  sceneProbe(heir).toWrite = {Value::ofInt(201)};
  ASSERT_TRUE(h->stepUntil([&] { return sceneProbe(stayer).lastRead == std::vector{Value::ofInt(201)}; }));
  // The stayer has read 201 by now, so the heir has written since its count was taken; an
  // unchanged count shows that none of its own ticks came back to it.
  EXPECT_EQ(sceneProbe(heir).ticksRead, heirRead);

  for (NetTestClient* c : {&heir, &stayer}) {
    const auto& events = c->recorder.events;
    EXPECT_EQ(c->recorder.count("left:1"), 1) << c->net->nickname();
    EXPECT_EQ(c->recorder.count("switched:2"), 1) << c->net->nickname();
    // A missing entry would give end(), which could still pass the comparison, so the two counts
    // above are what show that both callbacks came.
    const auto left = std::find(events.begin(), events.end(), "left:1");
    EXPECT_LT(left, std::find(events.begin(), events.end(), "switched:2")) << "the leaver first, then its successor";
  }
  EXPECT_FALSE(leaver.recorder.saw("switched:2")) << "the leaver is out of the room";
}

INSTANTIATE_TEST_SUITE_P(Links, MasterHandOver, ::testing::Values(Link::Memory, Link::Udp),
                         [](const auto& p) { return p.param == Link::Udp ? "Udp" : "Memory"; });

}  // namespace
}  // namespace party::test
