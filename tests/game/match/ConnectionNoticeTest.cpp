/*
 * Checks what a player is told when the connection fails, from the function that turns a cause
 * into text up to the menu object that shows it. The fixture runs a real client over an offline
 * transport, so its search fails by itself. The other tests call connectionNotice directly, or
 * hand a running match a cause. Whether a notice appears depends on the cause and on whether a
 * search or match was under way.
 */
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/GameClient.h"
#include "content/sim/Simulation.h"
#include "game/match/ConnectionNotice.h"
#include "game/match/Multiplayer.h"
#include "platform/net/ClientTransport.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using wire::DisconnectCause;

// The text alone does not tell whether the notice is showing, so tests check activeSelf as well.
std::string noticeText(const Multiplayer& m) {
  return m.interface().GraficaMenu.ErroreConnessione->getInChildren<UIText>()->text;
}

// No room service at the address: "Play" ends in the notice saying so, not in a quiet menu.
class NoServer : public ::testing::Test {
 protected:
  NoServer() {
    content::GameClientOptions o;
    o.app = test::testOptions(dir_.path());
    o.net.transport = makeOfflineTransport();
    client_ = content::makeGameClient(std::move(o));
    // Makes the device report a network, so the failure is put down to the server; the test turns
    // this off later to get the offline notice.
    app().device().setReachableOverride(true);
    frames(3);
  }
  Multiplayer& m() { return *client_.match; }
  App& app() { return *client_.app; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }

  test::TempDir dir_;
  content::GameClient client_;
};

TEST_F(NoServer, PlayShowsThatTheServerCannotBeReachedAndStopsTheSearch) {
  EXPECT_FALSE(m().interface().GraficaMenu.ErroreConnessione->activeSelf()) << "not before the player asks";
  // Timeout has a text of its own, so what keeps the notice hidden here is that no search is
  // running.
  m().onDisconnected(DisconnectCause::Timeout);
  EXPECT_FALSE(m().interface().GraficaMenu.ErroreConnessione->activeSelf()) << "nothing was under way";
  m().CercaGiocatori();
  ASSERT_TRUE(m().flags().RicercaGiocatori);
  // The failure arrives during these frames and not inside CercaGiocatori, which is why the search
  // flag is still set just before.
  frames(10);
  EXPECT_FALSE(m().flags().RicercaGiocatori);
  ASSERT_TRUE(m().interface().GraficaMenu.ErroreConnessione->activeSelf());
  EXPECT_EQ(noticeText(m()), *match::connectionNotice(DisconnectCause::ConnectFailed));
  EXPECT_NE(noticeText(m()).find("Cannot reach the game server"), std::string::npos);

  // Offline altogether, the notice says to check the network instead.
  app().device().setReachableOverride(false);
  m().CercaGiocatori();
  // No frame runs in between: with the device unreachable, the notice is in place when
  // CercaGiocatori returns.
  EXPECT_EQ(noticeText(m()), match::kOfflineNotice);
}

TEST(ConnectionNotice, EachCauseSaysWhatHappenedAndWhatToDo) {
  struct Case {
    DisconnectCause cause;
    const char* happened;
    const char* todo;
  };
  // Each text must hold both a reason and an instruction. The match is case-sensitive, hence "try
  // again" in one row and "Try again" in others.
  for (const Case& c : {Case{DisconnectCause::ConnectFailed, "Cannot reach", "try again"},
                        Case{DisconnectCause::ServerFull, "is full", "Wait a moment"},
                        Case{DisconnectCause::VersionMismatch, "version", "Update the game"},
                        Case{DisconnectCause::Timeout, "stopped answering", "Check your network"},
                        Case{DisconnectCause::ServerShutdown, "shut down", "Try again"},
                        Case{DisconnectCause::ProtocolError, "could not understand", "Update the game"},
                        Case{DisconnectCause::RateLimited, "too much", "Try again"}}) {
    const auto text = match::connectionNotice(c.cause);
    ASSERT_TRUE(text.has_value()) << toString(c.cause);
    EXPECT_NE(text->find(c.happened), std::string::npos) << *text;
    EXPECT_NE(text->find(c.todo), std::string::npos) << *text;
  }
  // These causes give an empty optional, so a caller has to test the result before reading it.
  EXPECT_FALSE(match::connectionNotice(DisconnectCause::ClientDisconnect).has_value());
  EXPECT_FALSE(match::connectionNotice(DisconnectCause::None).has_value());
}

// Dropped in the middle of a match, the player is told why; a disconnect the game asked for
// (going to the background) says nothing.
TEST(ConnectionNotice, ADropDuringAMatchIsToldAndAChosenOneIsNot) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.dataDir = dir.path();
  o.levels = {2, 3, 7};
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RoundInCorso; }, 80.0));
  // The chosen disconnect goes first, while the notice is still hidden; after the timeout it would
  // already be showing and prove nothing.
  m.onDisconnected(DisconnectCause::ClientDisconnect);
  EXPECT_FALSE(m.interface().GraficaMenu.ErroreConnessione->activeSelf());
  m.onDisconnected(DisconnectCause::Timeout);
  ASSERT_TRUE(m.interface().GraficaMenu.ErroreConnessione->activeSelf());
  EXPECT_EQ(noticeText(m), *match::connectionNotice(DisconnectCause::Timeout));
}

}  // namespace
}  // namespace party
