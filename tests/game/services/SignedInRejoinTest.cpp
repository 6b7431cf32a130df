#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/screens/RejoinOffer.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LocalAccounts.h"

namespace party {
namespace {

using content::Simulation;
using Phase = Multiplayer::Phase;

const accounts::Keys kKeys{"identity-key-for-rejoin-tests-000", "match-key-for-rejoin-tests-000000"};

// Signed-in players on the room server in memory and the accounts server on loopback.
class SignedInRejoin : public ::testing::Test {
 protected:
  SignedInRejoin() : server_(test::localAccounts(serverDir_.path(), kKeys)) {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 5;
    o.dataDir = clientDir_.path();
    o.levels = {2, 1, 3};
    o.accountsUrl = server_->url();
    sim = std::make_unique<Simulation>(o, wiring::inMemoryRooms({kKeys.identity, kKeys.match}));
  }
  Multiplayer& m(int i) { return sim->match(i); }
  int owner() {
    for (int i = 0; i < sim->size(); ++i)
      if (!sim->left(i) && m(i).matchOwner()) return i;
    return -1;
  }
  // Everything of client i's data folder goes but the account's device key: the same player on a
  // device of its own, with no seat kept there.
  void freshDevice(int i) {
    const std::filesystem::path dir = clientDir_.path() / ("client" + std::to_string(i + 1));
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename() != "signin.json") std::filesystem::remove_all(entry.path());
  }
  // A game that has signed in and sits on its menu, its hands off.
  Multiplayer& signedIn(int i) {
    if (auto* hands = m(i).object().get<content::Autoplay>()) hands->setEnabled(false);
    EXPECT_TRUE(sim->runUntil(
        [&] { return sim->signInsSettled() && sim->client(i).app->get<NetClient>().isConnectedAndReady(); }, 20.0));
    sim->run(0.5);  // the master's word on a held seat
    return m(i);
  }
  // The player's own avatar on its seat, on its game and on the owner's.
  bool backOnSeat(int i, int slot) {
    const Ref<SceneObject>& mine = m(i).avatarOf(slot);
    const Ref<SceneObject>& seen = m(owner()).avatarOf(slot);
    return mine && mine->get<NetworkView>()->isMine() && seen && !seen->parent()->name().starts_with("Bot");
  }
  const content::RejoinOffer& offer(int i) { return *m(i).scene().find("Home")->get<content::RejoinOffer>(); }

  test::TempDir serverDir_, clientDir_;
  std::unique_ptr<accounts::AccountsServer> server_;
  std::unique_ptr<Simulation> sim;
};

TEST_F(SignedInRejoin, AnotherDeviceOfTheSameAccountFindsTheSeatAndNoOtherAccountDoes) {
  ASSERT_TRUE(sim->runUntil([&] { return m(0).phase() == Phase::Play; }, 120.0));
  const int dropped = (owner() + 2) % 4;
  const int slot = m(dropped).seats().NumGiocatore;
  const std::string room = sim->client(dropped).app->get<NetClient>().roomName();
  sim->leave(dropped);
  sim->run(1.0);

  // Another account: no seat offered, and the seat's room will not seat it.
  Multiplayer& other = (sim->addClient(), signedIn(4));
  EXPECT_FALSE(other.canRejoin());
  NetClient& otherNet = sim->client(4).app->get<NetClient>();
  ASSERT_EQ(otherNet.rejoinRoom(KeptSeat{room, "", slot, "Player5"}), NetStatus::Sent);
  sim->run(1.0);
  EXPECT_FALSE(otherNet.inRoom()) << "the held seat is not another account's";
  EXPECT_TRUE(m(owner()).seatHeld(slot));

  freshDevice(dropped);
  sim->rejoin(dropped);
  Multiplayer& back = signedIn(dropped);
  ASSERT_TRUE(back.canRejoin()) << "the master named the seat its identity holds";
  EXPECT_TRUE(offer(dropped).control->activeSelf()) << "\"Rejoin match\" on the menu";

  // "Play" meanwhile starts no second match: the player is pointed back to its seat.
  back.CercaGiocatori();
  sim->run(1.0);
  EXPECT_EQ(back.phase(), Phase::Menu);
  EXPECT_FALSE(sim->client(dropped).app->get<NetClient>().inRoom());
  const Ref<SceneObject>& notice = back.interface().GraficaMenu.ErroreConnessione;
  ASSERT_TRUE(notice->activeSelf());
  EXPECT_NE(notice->getInChildren<UIText>()->text.find("Rejoin match"), std::string::npos);

  offer(dropped).control->get<Button>()->click();
  EXPECT_TRUE(sim->runUntil([&] { return backOnSeat(dropped, slot); }, 2.0))
      << "its own avatar on its seat, on every copy, within 2 s";
  EXPECT_EQ(back.seats().NumGiocatore, slot);
}

TEST_F(SignedInRejoin, AnAutoplayingGameOnAnotherDeviceGoesBackToTheSeatByItself) {
  ASSERT_TRUE(sim->runUntil([&] { return m(0).phase() == Phase::Play; }, 120.0));
  const int dropped = (owner() + 1) % 4;
  const int slot = m(dropped).seats().NumGiocatore;
  sim->leave(dropped);
  sim->run(1.0);
  freshDevice(dropped);
  sim->rejoin(dropped);
  EXPECT_TRUE(sim->runUntil([&] { return backOnSeat(dropped, slot); }, 20.0));
}

}  // namespace
}  // namespace party
