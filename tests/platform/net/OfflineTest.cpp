/*
 * Checks that a client without a server fails in the same way over a transport that is silent by
 * design and over an in-memory network where nobody listens. The fixture picks the transport from
 * the test parameter and records the callbacks while the test connects twice.
 */
#include <gtest/gtest.h>

#include "tests/platform/net/NetHarness.h"

namespace party::test {
namespace {

// The silent network client against a client whose server is not there.
enum class NoServer { Unreachable, Silent };

struct OfflineNet : ::testing::TestWithParam<NoServer> {
  TempDir dir;
  wire::MemoryNetwork network{7};
  App app{testOptions(dir.path())};
  NetRecorder recorder;
  // Initialised in the order of declaration, so the network and the App exist by the time this
  // runs. The App owns the client; this is only a reference to it.
  NetClient& net = [this]() -> NetClient& {
    NetClientOptions o;
    o.server = "mem:nobody";
    o.transport = GetParam() == NoServer::Silent ? makeOfflineTransport() : makeMemoryTransport(network);
    return app.add<NetClient>(app, o);
  }();
  void SetUp() override { net.addListener(recorder); }
  void TearDown() override { net.removeListener(recorder); }
};

TEST_P(OfflineNet, EveryConnectFailsOnALaterFrameAndNothingElseCanBeAsked) {
  // The second round shows that a failure leaves the client able to try again. The count must stay
  // at the attempt's index until a frame has run, then go up by exactly one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_EQ(net.connect(), NetStatus::Sent);
    EXPECT_EQ(recorder.count("disconnected:could not connect"), attempt) << "never inside the call";
    app.frame();
    EXPECT_EQ(recorder.count("disconnected:could not connect"), attempt + 1);
    EXPECT_FALSE(net.isConnected());
    EXPECT_EQ(net.joinLobby(), NetStatus::NotReady);
    EXPECT_EQ(net.spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  }
  EXPECT_FALSE(recorder.saw("master"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OfflineNet, ::testing::Values(NoServer::Unreachable, NoServer::Silent),
                         [](const auto& p) { return p.param == NoServer::Silent ? "Silent" : "Unreachable"; });

}  // namespace
}  // namespace party::test
