/*
 * Runs real game clients against a real accounts server to check sign-in, its failures and going
 * offline. The server answers on its own threads, so tests alternate short real sleeps with client
 * frames until the play button becomes usable, which marks the end of an attempt. A successful
 * attempt gives the player the chosen user name; a failed one, or lost connectivity, gives a
 * random "unknown" name and leaves the sign-in button available.
 */
#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/services/Accesso.h"
#include "platform/backend/Backend.h"
#include "platform/net/NetClient.h"
#include "server/accounts/AccountsServer.h"
#include "tests/support/AppFixture.h"

namespace party::test {
namespace {

class AccessoTest : public ::testing::Test {
 protected:
  AccessoTest() {
    accounts::AccountsSettings s;
    s.dataDir = serverDir_.path();
    s.threads = 2;
    s.keys = accounts::Keys{"identity-key-for-client-tests-000", "match-key-for-client-tests-000000"};
    s.log = [](std::string_view) {};
    server_ = std::make_unique<accounts::AccountsServer>(s);
    EXPECT_TRUE(server_->start());
  }

  // Starts a client against the fixture's server unless a URL is given. The reference points into
  // clients_, so a later call may invalidate it; don't keep using an earlier client's reference
  // after creating another.
  content::GameClient& client(const std::string& name, std::string url = {}) {
    content::GameClientOptions o;
    // The number of existing clients picks the folder, so each client is a separate device and a
    // test can have at most two.
    o.app = testOptions(clientDirs_[clients_.size()].path());
    o.accountsUrl = url.empty() ? server_->url() : url;
    o.userName = name;
    clients_.push_back(content::makeGameClient(std::move(o)));
    // Keeps the result independent of the host's own network state.
    clients_.back().app->device().setReachableOverride(true);
    return clients_.back();
  }
  // Frames a millisecond apart in real time until the first sign-in attempt has ended.
  static Accesso& settled(content::GameClient& c) {
    auto& access = *c.match->object().get<Accesso>();
    c.app->frame();  // the component's creation: the play button waits for the attempt
    // Bounded at 5000 tries so a stuck attempt ends in a failed expectation rather than a hang.
    for (int i = 0; i < 5000 && !access.PulsantePlay->interactable; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      c.app->frame();
    }
    EXPECT_TRUE(access.PulsantePlay->interactable) << "the sign-in attempt never ended";
    return access;
  }
  static void expectSignedOut(const Accesso& access, const std::string& nickname) {
    EXPECT_TRUE(std::regex_match(nickname, std::regex("unknown[0-9]{2,4}"))) << nickname;
    // Skips the seven letters of "unknown". The regex alone would accept 00 or 9999, so the number
    // is also held to 10 through 9998.
    const int number = std::stoi(nickname.substr(7));
    EXPECT_GE(number, 10);
    EXPECT_LT(number, 9999);
    EXPECT_TRUE(access.TestoNonLoggato->activeSelf());
    EXPECT_FALSE(access.TestoLoggato->activeSelf());
    EXPECT_TRUE(access.Pulsante->interactable);
    EXPECT_TRUE(access.Pulsante->object().activeSelf());
  }

  TempDir serverDir_;
  std::unique_ptr<accounts::AccountsServer> server_;
  TempDir clientDirs_[2];
  std::vector<content::GameClient> clients_;  // after the server: destroyed first
};

TEST_F(AccessoTest, SignedInPlaysUnderTheUserName) {
  auto& c = client("Ada");
  const Accesso& access = settled(c);
  EXPECT_EQ(c.match->playerName(), "Ada");
  EXPECT_TRUE(access.TestoLoggato->activeSelf());
  EXPECT_FALSE(access.TestoNonLoggato->activeSelf());
  EXPECT_FALSE(access.Pulsante->interactable);
  // The button's object is hidden a frame after it stops being interactable, hence the extra
  // frame.
  c.app->frame();
  EXPECT_FALSE(access.Pulsante->object().activeSelf()) << "no \"Sign in\" beside \"Signed in\"";
  EXPECT_FALSE(access.Avviso->object().activeSelf());
  auto& backend = c.app->get<Backend>();
  // The leaderboard login is a second asynchronous step that may still be running when the play
  // button comes on, so it is polled separately.
  for (int i = 0; i < 5000 && !backend.loggedIn(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.app->frame();
  }
  EXPECT_TRUE(backend.loggedIn()) << "the leaderboard's login follows the sign-in";
}

TEST_F(AccessoTest, UnreachableServerSaysSoAndPlaysAsUnknown) {
  // The address is saved before the server goes away, and passed explicitly because client() would
  // otherwise ask the destroyed server for it.
  const std::string closed = server_->url();
  server_.reset();
  auto& c = client("Ada", closed);
  // Taken before the attempt ends, to show that the failure keeps this name instead of drawing
  // another.
  const std::string connectedAs = c.app->get<NetClient>().nickname();
  const Accesso& access = settled(c);
  expectSignedOut(access, c.match->playerName());
  EXPECT_EQ(c.match->playerName(), connectedAs) << "one draw: the name it connected under";
  EXPECT_EQ(c.app->get<NetClient>().nickname(), connectedAs);
  EXPECT_TRUE(access.Avviso->object().activeSelf());
  EXPECT_NE(access.Avviso->text.find("Cannot reach the accounts server"), std::string::npos);
}

TEST_F(AccessoTest, NameOfAnotherDeviceSaysSo) {
  // The first client must finish signing in before the second starts, so that the name already
  // belongs to its device.
  settled(client("Ada"));
  auto& other = client("Ada");  // another data folder: no device key for the name
  const Accesso& access = settled(other);
  expectSignedOut(access, other.match->playerName());
  EXPECT_NE(access.Avviso->text.find("another device"), std::string::npos);
}

TEST_F(AccessoTest, GoingOfflineSignsOutEveryFrameAndTheButtonSignsInAgain) {
  auto& c = client("Ada");
  Accesso& access = settled(c);
  c.app->device().setReachableOverride(false);
  c.app->frame();
  const std::string first = c.match->playerName();
  expectSignedOut(access, first);
  EXPECT_FALSE(c.app->get<SignIn>().authenticated());
  // Four draws in all. Random numbers may repeat, so the test asks only for more than one distinct
  // name.
  std::set<std::string> drawn{first};
  for (int i = 0; i < 3; ++i) {
    c.app->frame();
    expectSignedOut(access, c.match->playerName());
    drawn.insert(c.match->playerName());
  }
  EXPECT_GT(drawn.size(), 1u) << "a new number is drawn each offline frame";

  c.app->device().setReachableOverride(true);
  // settled() returns once this button is interactable, and the first attempt already left it so.
  // Clearing it makes the wait cover the new attempt.
  access.PulsantePlay->interactable = false;
  access.Pulsante->click();
  settled(c);
  EXPECT_EQ(c.match->playerName(), "Ada");
}

}  // namespace
}  // namespace party::test
