/*
 * Follows the search for players from the first client in a room until the seats are full, with
 * simulated clients on in-memory rooms. Each test builds its own folder and simulation, runs until
 * a flag or the search clock reaches a certain point, and then reads seats, flags and labels. Four
 * players fill the seats by themselves, a lone player gets three bots at thirty seconds, and two
 * or three players go on waiting. The last two tests break the connection and expect a notice and
 * a stopped search.
 */
#include <gtest/gtest.h>

#include <array>

#include <set>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

using content::Simulation;

// Only the path of dir goes into the options, so the caller declares dir before the simulation to
// keep the folder alive for as long as it is used.
Simulation::Options options(int clients, const test::TempDir& dir, std::uint64_t seed = 3) {
  Simulation::Options o;
  o.clients = clients;
  o.seed = seed;
  o.dataDir = dir.path();
  return o;
}

TEST(Search, FourClientsSeatInPlayerNumberOrderAndEachSpawnsItsOwnAvatar) {
  test::TempDir dir;
  Simulation sim(options(4, dir), wiring::inMemoryRooms());
  // Chosen before anyone is seated, so that the avatar spawned later already wears it.
  sim.match(3).interface().Skin.SkinSel = 27;
  ASSERT_TRUE(sim.runUntil([&] { return test::allSeated(sim); }, 20.0));
  std::set<int> slots;
  for (int i = 0; i < 4; ++i) {
    Multiplayer& m = sim.match(i);
    // Pg holds the player number on each seat; 1, 2, 3, 4 on every client means that all of them
    // agree on the order.
    EXPECT_EQ((std::array<int, 4>{m.seats().Pg[Slot(1)], m.seats().Pg[Slot(2)], m.seats().Pg[Slot(3)],
                                  m.seats().Pg[Slot(4)]}),
              (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_FALSE(m.seats().Bot[Slot(2)] || m.seats().Bot[Slot(3)] || m.seats().Bot[Slot(4)]);
    slots.insert(m.seats().NumGiocatore);
    const Ref<SceneObject>& own = m.avatarOf(m.seats().NumGiocatore);
    ASSERT_TRUE(own) << "client " << i;
    EXPECT_TRUE(own->get<NetworkView>()->isMine());
    EXPECT_EQ(own->tag(), "Pg" + std::to_string(m.seats().NumGiocatore));
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4}));
  // Every client ends up with all four avatars, one owned locally; the fourth joiner wore skin 27.
  sim.run(1.0);
  for (int i = 0; i < 4; ++i) {
    Scene& s = sim.client(i).app->scene();
    int mine = 0;
    for (int slot = 1; slot <= 4; ++slot) {
      SceneObject* avatar = s.findWithTag("Pg" + std::to_string(slot));
      ASSERT_NE(avatar, nullptr) << "client " << i << " slot " << slot;
      // Counts the avatars this client owns. Exactly one may be its own; the other three belong to
      // the other clients.
      mine += avatar->get<NetworkView>()->isMine() ? 1 : 0;
    }
    EXPECT_EQ(mine, 1);
    // The names join the seat and the skin: seat 1 with skin 0 is "Pg10", and seat 4 with skin 27
    // is "Pg427".
    EXPECT_NE(s.find("Pg10(Clone)"), nullptr);
    EXPECT_NE(s.find("Pg427(Clone)"), nullptr);
  }
}

TEST(Search, AvatarIsSpawnedTwoSecondsAfterTheSeatsFill) {
  test::TempDir dir;
  Simulation sim(options(4, dir), wiring::inMemoryRooms());
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).flags().GiocatoriTrovati; }, 20.0));
  const double filled = sim.seconds();
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).flags().PartitaIniziata; }, 5.0));
  // Both times are read on whole simulation steps, so the two seconds are compared with a small
  // tolerance.
  EXPECT_NEAR(sim.seconds() - filled, 2.0, 0.05);
  EXPECT_TRUE(sim.match(0).avatarOf(sim.match(0).seats().NumGiocatore));
}

TEST(Search, TwoOrThreePlayersWaitWithoutBots) {
  for (int players : {2, 3}) {
    test::TempDir dir;
    Simulation sim(options(players, dir), wiring::inMemoryRooms());
    // 70 s goes well beyond the thirty seconds at which a lone player gets bots, so bots that
    // wrongly joined would show up here.
    sim.run(70.0);
    for (int i = 0; i < players; ++i) {
      Multiplayer& m = sim.match(i);
      EXPECT_TRUE(m.flags().RicercaGiocatori) << players << " players, client " << i;
      EXPECT_FALSE(m.seats().Bot[Slot(2)] || m.seats().Bot[Slot(3)] || m.seats().Bot[Slot(4)]);
      EXPECT_EQ(m.seats().NumGiocatoriStanza, players);
      EXPECT_GT(m.flags().TempoAttuale, 60.0f);
      // rfind with position 0 can match only at the start of the text, so a result of 0 means that
      // the label begins with these words.
      EXPECT_EQ(m.interface().GraficaMenu.TempoRicercaGiocatori->text.rfind("Waiting for other players... (", 0), 0u);
      EXPECT_EQ(m.interface().GraficaMenu.TempoRicercaGiocatori->text.find("Bots join"), std::string::npos)
          << "no bots come";
    }
  }
}

TEST(Search, APlayerAloneGetsThreeBotsAtThirtySeconds) {
  test::TempDir dir;
  Simulation sim(options(1, dir), wiring::inMemoryRooms());
  // The label counts down to the thirtieth second: at 18 s on the search clock, 30 - 18 leaves the
  // 12 s expected below.
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).flags().TempoAttuale >= 18.0f; }, 30.0));
  const std::string& waiting = sim.match(0).interface().GraficaMenu.TempoRicercaGiocatori->text;
  EXPECT_NE(waiting.find("Bots join in 12 s"), std::string::npos) << waiting;
  // The player's own figure waits on their seat.
  const SceneObject* figure = sim.client(0).app->scene().find("FiguraAttesa");
  ASSERT_NE(figure, nullptr);
  const SceneObject& seat = *sim.match(0).interface().Pos[Slot(sim.match(0).seats().NumGiocatore)];
  EXPECT_LT(glm::length(figure->transform().position() - seat.transform().position()), 0.01f);
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).flags().GiocatoriTrovati; }, 40.0));
  Multiplayer& m = sim.match(0);
  EXPECT_FALSE(m.scene().find("FiguraAttesa")) << "the figure leaves the seat to the avatar";
  EXPECT_GE(sim.seconds(), 30.0);
  EXPECT_TRUE(m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]);
  // A bot has no player number, so its seat keeps 0 in Pg and is marked by the Bot flag alone.
  EXPECT_EQ((std::array<int, 3>{m.seats().Pg[Slot(2)], m.seats().Pg[Slot(3)], m.seats().Pg[Slot(4)]}),
            (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(m.seats().NumGiocatore, m.seats().Pg[Slot(1)]);
  EXPECT_EQ(m.interface().GraficaMenu.TempoCooldownLivelli->text, "loading bots...");
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().PartitaIniziata; }, 3.0));
  EXPECT_EQ(m.seats().NumGiocatore, 1);
  // The labels count from 0 and the seats from 1: k = 1 is seat 2 and has to read "Bot2".
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(m.interface().NomiPgT[static_cast<std::size_t>(k)]->text, "Bot" + std::to_string(k + 1));
  Scene& s = sim.client(0).app->scene();
  for (const char* bot : {"Bot2(Clone)", "Bot3(Clone)", "Bot4(Clone)"}) EXPECT_NE(s.find(bot), nullptr) << bot;
  EXPECT_NE(s.find("Pg10(Clone)"), nullptr);
}

TEST(Search, ASecondPlayerJustBeforeThirtySecondsPreventsTheBots) {
  test::TempDir dir;
  Simulation sim(options(1, dir), wiring::inMemoryRooms());
  Multiplayer& first = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return first.flags().TempoAttuale >= 29.0f; }, 40.0));
  content::GameClient& late = sim.addClient();
  // The search of the added client is started by hand, so that it joins at this very moment.
  late.match->CercaGiocatori();
  // The limit is 0.9 s because the first client's clock is already at 29: the second player has to
  // be counted by about 29.9, before the bots are due at 30.
  ASSERT_TRUE(sim.runUntil([&] { return first.seats().NumGiocatoriStanza == 2; }, 0.9));
  EXPECT_LT(first.flags().TempoAttuale, 30.0f);
  // Carries the search clock past thirty seconds, when the bots would have come for a player
  // alone.
  sim.run(10.0);
  EXPECT_FALSE(first.seats().Bot[Slot(2)] || first.seats().Bot[Slot(3)] || first.seats().Bot[Slot(4)]);
  EXPECT_TRUE(first.flags().RicercaGiocatori);
}

TEST(Search, LosingTheInternetShowsTheNoticeAndStopsTheSearch) {
  test::TempDir dir;
  Simulation sim(options(1, dir), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().InStanza; }, 5.0));
  sim.client(0).app->device().setReachableOverride(false);
  sim.step();
  EXPECT_TRUE(m.interface().GraficaMenu.ErroreConnessione->activeSelf());
  EXPECT_FALSE(m.flags().RicercaGiocatori);
  EXPECT_FALSE(m.flags().InStanza);
  EXPECT_EQ(m.state().TempoSelLivello, 7.0f);
  EXPECT_EQ(m.interface().GraficaMenu.TempoRicercaGiocatori->text, "Waiting for other players... (0)");
  // The flags are cleared within one step, while the network client gets half a second to be out
  // of the room.
  sim.run(0.5);
  EXPECT_FALSE(sim.client(0).app->get<NetClient>().inRoom());
  // Pressing "Play" without internet only shows the notice.
  m.interface().GraficaMenu.ErroreConnessione->setActive(false);
  m.CercaGiocatori();
  EXPECT_TRUE(m.interface().GraficaMenu.ErroreConnessione->activeSelf());
  EXPECT_FALSE(m.flags().RicercaGiocatori);
}

TEST(Search, AFullServerSaysSoInsteadOfCouldNotConnect) {
  test::TempDir dir;
  Simulation sim(options(1, dir), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().InStanza; }, 5.0));
  // The cause is handed to the match directly, so the message can be checked without filling a
  // server.
  m.onDisconnected(wire::DisconnectCause::ServerFull);
  EXPECT_TRUE(m.interface().GraficaMenu.ErroreConnessione->activeSelf());
  EXPECT_EQ(m.interface().GraficaMenu.TempoRicercaGiocatori->text, "The server is full. Try again in a moment.");
  EXPECT_FALSE(m.flags().RicercaGiocatori);
}

}  // namespace
}  // namespace party
