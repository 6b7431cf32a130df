/*
 * Checks that what a view's owner writes on a tick reaches the other clients' copies complete, in
 * order and without going back in time. A test puts values in the owner's `toWrite` and the types
 * to read in the copies' `expect`, steps the harness, then compares `lastRead`, `lastEnded`,
 * `lastInfo` and `ticksRead`. Clients enter the room in index order, so h[0] is sender 1 and
 * writes for the scene object Manager2. The last two tests build their own harness to cover the
 * shared clock, owner names and the change from whole ticks to deltas.
 */
#include <gtest/gtest.h>

#include "tests/platform/net/NetHarness.h"
#include "tests/platform/net/NetProbe.h"

namespace party::test {
namespace {

using wire::Value;

// The ints mix small negatives with large positives: k = 3 gives -3, k = 4 gives 400000. The swaps
// keep the count, and slots 10 and 11 replace two ints, so the result is 7 floats, 17 ints, 4
// bools, one Vec3 and one Quat.
std::vector<Value> thirtyValues() {
  std::vector<Value> v;
  for (int k = 0; k < 7; ++k) v.push_back(Value::ofFloat(0.5f + k));
  for (int k = 0; k < 19; ++k) v.push_back(Value::ofInt(k % 3 == 0 ? -k : k * 100000));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofBool(k == 2));
  // Interleave so every place sees a change of type, and add the two vector kinds.
  std::swap(v[1], v[20]);
  std::swap(v[3], v[27]);
  v[10] = Value::ofVec3({1, -2, 3.5f});
  v[11] = Value::ofQuat({0.5f, -0.5f, 0.5f, -0.5f});
  return v;
}

// Neither lookup is checked, so the object must already be in that client's scene and carry a
// NetProbe. For a spawned object the harness has to be stepped before its copies can be found.
NetProbe& probeOn(NetTestClient& c, const char* name) {
  return *c.app->scene().find(name)->get<NetProbe>();
}

struct StreamTest : ::testing::Test {
  NetHarness h{4, probeScene};
  void SetUp() override {
    // The order of entry fixes the sender numbers the tests compare with. A failed entry is fatal,
    // and gtest then skips the test body.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(h.enterRoom(h[k]));
  }
};

TEST_F(StreamTest, ThirtyValuesOfEveryTypeArriveIntactInOrderWithSenderAndTime) {
  const auto values = thirtyValues();
  probeOn(h[0], "Manager2").toWrite = values;
  for (int k = 1; k < 4; ++k) probeOn(h[k], "Manager2").expect = typesOf(values);
  ASSERT_TRUE(h.stepUntil([&] { return probeOn(h[3], "Manager2").ticksRead >= 5; }));
  for (int k = 1; k < 4; ++k) {
    const NetProbe& p = probeOn(h[k], "Manager2");
    EXPECT_EQ(p.lastRead, values) << "client " << k;
    EXPECT_FALSE(p.lastEnded);
    EXPECT_EQ(p.lastInfo.sender, 1u);
    EXPECT_LE(p.lastInfo.sentServerTime, h[k].net->serverTime());
    // The timestamp is on the server's clock, so it may not lie ahead of the reader's estimate,
    // and a fresh tick is less than 0.2 s old.
    EXPECT_GT(p.lastInfo.sentServerTime, h[k].net->serverTime() - 0.2);
  }
  EXPECT_EQ(probeOn(h[0], "Manager2").ticksRead, 0) << "the owner only writes";
  // At 20 ticks a second a second of frames carries about twenty ticks.
  const int before = probeOn(h[2], "Manager2").ticksRead;
  // Sixty frames are one second, so 20 more ticks are expected, with one of slack for where the
  // second starts between two ticks.
  h.step(60);
  EXPECT_NEAR(probeOn(h[2], "Manager2").ticksRead - before, 20, 1);
}

TEST_F(StreamTest, AValueOfTheWrongTypeEndsTheReadOfThatTick) {
  // The reader asks for Float, Int, Int, Int. The bool in third place breaks the match, and the 9
  // behind it must not be read although its own type would fit.
  std::vector<Value> values{Value::ofFloat(1.5f), Value::ofInt(7), Value::ofBool(true), Value::ofInt(9)};
  SceneObject* avatar = h[1].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  avatar->get<NetProbe>()->toWrite = values;
  h.step(2);
  NetProbe& reader = *h[2].app->scene().find("Avatar(Clone)")->get<NetProbe>();
  reader.expect = {wire::ValueType::Float, wire::ValueType::Int, wire::ValueType::Int, wire::ValueType::Int};
  ASSERT_TRUE(h.stepUntil([&] { return reader.ticksRead >= 2; }));
  EXPECT_EQ(reader.lastRead, (std::vector<Value>{values[0], values[1]}))
      << "the two before the bool stay, nothing after";
  EXPECT_TRUE(reader.lastEnded);
  EXPECT_EQ(reader.lastInfo.sender, 2u);
}

TEST_F(StreamTest, LossAndReorderNeverTakeAReaderBack) {
  h.network().setFaults({0.2, 0.2});
  NetProbe& writer = probeOn(h[0], "Manager2");
  for (int k = 1; k < 4; ++k) probeOn(h[k], "Manager2").expect = {wire::ValueType::Int, wire::ValueType::Vec3};
  for (int tick = 0; tick < 400; ++tick) {
    // A tick goes out about every third frame, so `tick / 3` grows by roughly one per tick while
    // the vector changes on every frame.
    writer.toWrite = {Value::ofInt(tick / 3), Value::ofVec3({float(tick), 0, 1})};
    h.step();
  }
  h.step(60);  // the last values keep going out; the losses cannot hold them back for long
  for (int k = 1; k < 4; ++k) {
    const NetProbe& p = probeOn(h[k], "Manager2");
    EXPECT_EQ(p.lastRead, writer.toWrite) << "client " << k << " converged";
    // Equal neighbours are allowed, because a value may be sent more than once; only a smaller int
    // after a larger one means an old tick was taken.
    EXPECT_TRUE(std::is_sorted(p.firstInts.begin(), p.firstInts.end())) << "client " << k << " went back";
    // About 150 ticks went out; each crosses two lossy hops.
    EXPECT_LT(p.ticksRead, 140) << "some ticks were lost";
    // With a loss of 0.2 on each hop a tick survives both with 0.8 * 0.8 = 0.64, so about 98 of
    // 153 are expected. The bounds of 50 and 140 sit well to either side.
    EXPECT_GT(p.ticksRead, 50);
  }
}

TEST_F(StreamTest, AllViewsOfAClientTravelInOnePacketAndOnlyTheOwnerWrites) {
  SceneObject* a = h[2].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  SceneObject* c = h[2].net->spawn("Crate", Vec3(0), Quat(1, 0, 0, 0));
  a->get<NetProbe>()->toWrite = {Value::ofInt(11)};
  c->get<NetProbe>()->toWrite = {Value::ofInt(22)};
  h.step(2);
  // Client 2 owns both objects, so only the other three hold copies that read.
  for (int k : {0, 1, 3}) {
    Scene& s = h[k].app->scene();
    s.find("Avatar(Clone)")->get<NetProbe>()->expect = {wire::ValueType::Int};
    s.find("Crate(Clone)")->get<NetProbe>()->expect = {wire::ValueType::Int};
    // A copy that is not the owner's never writes, whatever it holds.
    s.find("Crate(Clone)")->get<NetProbe>()->toWrite = {Value::ofInt(-1)};
  }
  h.step(30);
  for (int k : {0, 1, 3}) {
    Scene& s = h[k].app->scene();
    const NetProbe& pa = *s.find("Avatar(Clone)")->get<NetProbe>();
    const NetProbe& pc = *s.find("Crate(Clone)")->get<NetProbe>();
    EXPECT_EQ(pa.lastRead, (std::vector<Value>{Value::ofInt(11)}));
    EXPECT_EQ(pc.lastRead, (std::vector<Value>{Value::ofInt(22)}));
    // Both probes got their `expect` in the same frame, so equal counts show that neither view's
    // data arrived without the other's.
    EXPECT_EQ(pa.ticksRead, pc.ticksRead) << "both views come in the same packets";
  }
  EXPECT_EQ(c->get<NetProbe>()->ticksRead, 0);
}


TEST(ServiceClock, FollowsTheServerAndViewsKnowTheirOwnersNames) {
  NetHarness h(2, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0]));
  ASSERT_TRUE(h.enterRoom(h[1]));
  // The clients need some exchanges with the server before their clock and round trip estimates
  // can be compared.
  h.step(200);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(h[k].net->serverTime(), h.nowMs() / 1000.0, 0.05) << "client " << k;
    // A ping leaves in one frame, the server answers after it, and the pong is read the next.
    EXPECT_NEAR(h[k].net->roundTripMs(), 1000.0 / 60.0, 1.0) << "client " << k;
  }
  SceneObject* avatar = h[1].net->spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
  ASSERT_NE(avatar, nullptr);
  // The name is set after the avatar was spawned, so the copy has to follow a later change and not
  // keep the name from spawn time.
  h[1].net->setNickname("Giulia");
  h.step(3);
  NetworkView* copy = h[0].app->scene().find("Avatar(Clone)")->get<NetworkView>();
  EXPECT_EQ(copy->ownerNickname(), "Giulia");
  EXPECT_EQ(copy->id(), avatar->get<NetworkView>()->id());
  NetworkView* scene0 = h[0].app->scene().find("Manager2")->get<NetworkView>();
  EXPECT_TRUE(scene0->isSceneView());
  EXPECT_EQ(scene0->ownerNickname(), "Player1");
  h[0].net->setAutomaticallySyncScene(true);
  EXPECT_TRUE(h[0].net->automaticallySyncScene());
}


// Client 2 stays outside at first, so the writer has a single receiver whose acknowledgements can
// set the baseline.
TEST(DeltaTicks, ANewcomerGetsWholeTicksUntilItHoldsABaseline) {
  NetHarness h(3, probeScene);
  ASSERT_TRUE(h.enterRoom(h[0]));
  ASSERT_TRUE(h.enterRoom(h[1]));
  const std::vector<wire::Value> values{wire::Value::ofFloat(3.5f), wire::Value::ofInt(-7), wire::Value::ofBool(true),
                                        wire::Value::ofVec3({1, 2, 3})};
  NetProbe& writer = *h[0].app->scene().find("Manager2")->get<NetProbe>();
  writer.toWrite = values;
  NetProbe& first = *h[1].app->scene().find("Manager2")->get<NetProbe>();
  first.expect = typesOf(values);
  h.step(60);  // long enough for a baseline to be acknowledged and the ticks to shrink
  EXPECT_EQ(first.lastRead, values);
  // The only receiver leaves; whoever comes next holds no baseline, and nobody else acknowledges.
  EXPECT_EQ(h[1].net->leaveRoom(), NetStatus::Sent);
  // Gives the departure time to take effect before the next client enters.
  h.step(10);
  ASSERT_TRUE(h.enterRoom(h[2]));
  NetProbe& late = *h[2].app->scene().find("Manager2")->get<NetProbe>();
  late.expect = typesOf(values);
  // The newcomer cannot match by way of the values the first receiver had: it needs the new 4.5
  // together with the three unchanged values, which a delta alone would leave out.
  writer.toWrite[0] = wire::Value::ofFloat(4.5f);
  ASSERT_TRUE(h.stepUntil([&] { return late.lastRead == writer.toWrite; }, 120));
  // Only z changes, from 3 to 4, so a delta leaves the rest to the baseline the newcomer holds by
  // now.
  writer.toWrite[3] = wire::Value::ofVec3({1, 2, 4});
  ASSERT_TRUE(h.stepUntil([&] { return late.lastRead == writer.toWrite; }, 120)) << "and then its deltas";
}

}  // namespace
}  // namespace party::test
