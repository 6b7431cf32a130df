/*
 * Tests playing with friends at the level of the match: private rooms made and joined by code, the
 * refusals a bad code brings, and bots filling the empty seats. With autoplay off, client 0
 * creates the room, createdCode waits for its code, and the tests make the others join. With
 * autoplay on, the simulation does the creating and joining itself. Seats, flags and room names
 * are then read on the clients separately, since each holds its own view of the match.
 */
#include <gtest/gtest.h>

#include <functional>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/net/RoomCode.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;
using Friends = Multiplayer::Friends;

// The room is private in each test here; autoplay decides who acts. False leaves creating and
// joining to the test, true leaves them to the simulation.
Simulation::Options options(int clients, const test::TempDir& dir, bool autoplay) {
  Simulation::Options o;
  o.clients = clients;
  o.seed = 5;
  o.dataDir = dir.path();
  o.autoplay = autoplay;
  o.privateRoom = true;
  return o;
}

// Asking for a room only starts the work, and the code comes some steps later. If none comes
// within 5 s this returns an empty string, because the result of the wait is dropped, so callers
// check the code before using it.
std::string createdCode(Simulation& sim) {
  sim.match(0).playWithFriends(Friends::Create);
  sim.runUntil([&] { return !sim.match(0).friendsCode().empty(); }, 5.0);
  return sim.match(0).friendsCode();
}

std::string lowered(std::string code) {
  // The cast to unsigned char is needed because tolower is undefined for negative char values
  // other than EOF.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

TEST(Friends, FourFriendsSeatInTheCreatorsRoomAndStartWithoutBots) {
  test::TempDir dir;
  Simulation sim(options(4, dir, false), wiring::inMemoryRooms());
  const std::string code = createdCode(sim);
  ASSERT_EQ(code.size(), kRoomCodeLength);
  // Client 2 joins with the code in lower case, to show that case does not count. A true result
  // means only that the request was accepted for sending; being seated is waited for below.
  for (int i = 1; i < 4; ++i) ASSERT_TRUE(sim.match(i).playWithFriends(Friends::Join, i == 2 ? lowered(code) : code));
  ASSERT_TRUE(sim.runUntil([&] { return test::allSeated(sim); }, 20.0));
  for (int i = 0; i < 4; ++i) {
    Multiplayer& m = sim.match(i);
    // The friends join in loop order, so client i is expected in slot i + 1, and each client must
    // see the same seating.
    EXPECT_EQ((std::array<int, 4>{m.seats().Pg[Slot(1)], m.seats().Pg[Slot(2)], m.seats().Pg[Slot(3)],
                                  m.seats().Pg[Slot(4)]}),
              (std::array<int, 4>{1, 2, 3, 4}))
        << "client " << i;
    EXPECT_FALSE(m.seats().Bot[Slot(2)] || m.seats().Bot[Slot(3)] || m.seats().Bot[Slot(4)]);
    EXPECT_EQ(m.seats().NumGiocatore, i + 1);
  }
  // The room closed when the match started: a fifth friend is turned away and stays in the panel.
  content::GameClient& late = sim.addClient();
  // The code is well formed, so the call itself succeeds; the refusal comes back later, and the
  // test waits for its text.
  ASSERT_TRUE(late.match->playWithFriends(Friends::Join, code));
  ASSERT_TRUE(sim.runUntil([&] { return !late.match->friendsFailure().empty(); }, 5.0));
  EXPECT_EQ(late.match->friendsFailure(), "That room's match has started");
  EXPECT_FALSE(late.match->flags().RicercaGiocatori);
}

TEST(Friends, AMistypedOrWrongCodeGivesItsNotice) {
  test::TempDir dir;
  Simulation sim(options(6, dir, false), wiring::inMemoryRooms());
  Multiplayer& stranger = sim.match(5);
  // These are refused on the spot: the call returns false and the notice is ready without a step.
  // Unused letters are reported ahead of a wrong length, so SL, which is also too short, gets the
  // letter notice. Each such letter is named once: bozoacd has two o's and gives B, O or Z.
  const std::pair<const char*, const char*> refused[] = {
      {"ac1", "A room code is seven letters"},
      {"ACDEFG", "A room code is seven letters"},
      {"ACDEFGHJ", "A room code is seven letters"},
      {"ABCDEFG", "A room code has no B: codes leave out B, I, L, O, S and Z"},
      {"bozoacd", "A room code has no B, O or Z: codes leave out B, I, L, O, S and Z"},
      {"SL", "A room code has no S or L: codes leave out B, I, L, O, S and Z"}};
  for (auto [typed, notice] : refused) {
    EXPECT_FALSE(stranger.playWithFriends(Friends::Join, typed));
    EXPECT_EQ(stranger.friendsFailure(), notice) << typed;
  }

  const std::string code = createdCode(sim);
  ASSERT_FALSE(code.empty());
  // Picks a well-formed code that is sure to differ from the real one, even if that happens to be
  // all A's.
  const std::string wrong = code == "AAAAAAA" ? "CCCCCCC" : "AAAAAAA";
  ASSERT_TRUE(stranger.playWithFriends(Friends::Join, wrong));
  ASSERT_TRUE(sim.runUntil([&] { return !stranger.friendsFailure().empty(); }, 5.0));
  EXPECT_EQ(stranger.friendsFailure(), "No room has the code " + wrong);
  EXPECT_FALSE(stranger.flags().RicercaGiocatori) << "back in the panel";
}

TEST(Friends, ALoneCreatorWaitsWithoutTheBotTimerUntilPlayWithBots) {
  test::TempDir dir;
  Simulation sim(options(1, dir, false), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_FALSE(createdCode(sim).empty());
  // Runs ten seconds past the 30 s after which bots would otherwise come.
  sim.run(40.0);
  EXPECT_FALSE(m.flags().GiocatoriTrovati || m.seats().Bot[Slot(2)]) << "no bots after 30 s in a private room";
  m.playWithBots();
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().PartitaIniziata; }, 5.0));
  EXPECT_TRUE(m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]);
  EXPECT_NE(sim.client(0).app->scene().find("Bot4(Clone)"), nullptr);
}

TEST(Friends, OpenToOthersLetsARandomPlayerInWhoThenPlaysBesideBots) {
  test::TempDir dir;
  Simulation sim(options(3, dir, false), wiring::inMemoryRooms());
  Multiplayer& creator = sim.match(0);
  const std::string code = createdCode(sim);
  ASSERT_FALSE(code.empty());
  sim.match(1).CercaGiocatori();
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(1).flags().InStanza; }, 5.0));
  EXPECT_NE(sim.client(1).app->get<NetClient>().roomName(), code) << "a random join never lands in a private room";
  // Client 1 leaves the room its own search found, and a second passes, so that client 2's random
  // search has the creator's room to land in and not client 1's.
  sim.match(1).FermaRicercaGiocatori();
  sim.run(1.0);

  creator.openToOthers();
  sim.run(0.5);
  sim.match(2).CercaGiocatori();
  ASSERT_TRUE(sim.runUntil([&] { return creator.seats().NumGiocatoriStanza == 2; }, 5.0));
  EXPECT_EQ(sim.client(2).app->get<NetClient>().roomName(), code);
  sim.match(2).playWithBots();
  ASSERT_TRUE(
      sim.runUntil([&] { return creator.flags().PartitaIniziata && sim.match(2).flags().PartitaIniziata; }, 5.0));
  // Only the two clients in the creator's room are checked. The random player has slot 2, which
  // leaves slots 3 and 4 to bots.
  for (int i : {0, 2}) {
    const Multiplayer& m = sim.match(i);
    EXPECT_TRUE(!m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]) << "client " << i;
  }
}

TEST(Friends, ThePrivateSimulationPlaysItsFirstRoundAsAfterPlay) {
  test::TempDir dir;
  Simulation sim(options(4, dir, true), wiring::inMemoryRooms());
  // CalcoloPunti comes after a round's play, so reaching it shows that creating, joining, seating
  // and the first round all went through in the private room.
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(3).flags().CalcoloPunti; }, 120.0));
  const std::string room = sim.client(0).app->get<NetClient>().roomName();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(sim.match(i).seats().Bot[Slot(2)]) << "client " << i;
    EXPECT_EQ(sim.client(i).app->get<NetClient>().roomName(), room);
  }
}

// Two or three friends press "Play with bots" (the creator, or a friend who is not the match owner)
// and play a whole match, the bots in the empty seats run by the match owner.
struct BotsCase {
  int friends;
  int presser;
};

class FriendsWithBots : public ::testing::TestWithParam<BotsCase> {};

TEST_P(FriendsWithBots, FinishAMatchAgreeingOnEverySeatAndResult) {
  const auto [friends, presser] = GetParam();
  test::TempDir dir;
  Simulation sim(options(friends, dir, true), wiring::inMemoryRooms());
  // Used inside runUntil, this makes the clients meet the condition in the same step, not each at
  // some moment of its own.
  const auto everyone = [&](const std::function<bool(const Multiplayer&)>& holds) {
    for (int i = 0; i < friends; ++i)
      if (!holds(sim.match(i))) return false;
    return true;
  };
  ASSERT_TRUE(sim.runUntil(
      [&] { return everyone([&](const Multiplayer& m) { return m.seats().NumGiocatoriStanza == friends; }); }, 20.0));
  sim.run(35.0);
  EXPECT_TRUE(everyone([](const Multiplayer& m) { return !m.flags().GiocatoriTrovati; }))
      << "friends wait for a fourth until asked";

  sim.match(presser).playWithBots();
  ASSERT_TRUE(
      sim.runUntil([&] { return everyone([](const Multiplayer& m) { return m.flags().PartitaIniziata; }); }, 5.0));
  EXPECT_FALSE(sim.client(0).app->get<NetClient>().roomOpen()) << "closed while it starts";
  int owners = 0;
  for (int i = 0; i < friends; ++i) {
    const Multiplayer& m = sim.match(i);
    // Exactly one client may own the match, whichever it is; with none, the bots would have nobody
    // to run them.
    owners += m.matchOwner() ? 1 : 0;
    EXPECT_EQ(m.seats().NumGiocatore, i + 1) << "client " << i;
    for (int slot = 1; slot <= 4; ++slot) {
      // With two friends, each client must read Bot as false, false, true, true and Pg as 1, 2, 0,
      // 0: a bot's slot has no player number.
      EXPECT_EQ(m.seats().Bot[Slot(slot)], slot > friends) << "client " << i << ", slot " << slot;
      EXPECT_EQ(m.seats().Pg[Slot(slot)], slot > friends ? 0 : slot) << "client " << i << ", slot " << slot;
    }
    for (int slot = friends + 1; slot <= 4; ++slot) {
      const SceneObject* bot = sim.client(i).app->scene().find("Bot" + std::to_string(slot) + "(Clone)");
      ASSERT_NE(bot, nullptr) << "client " << i << ", slot " << slot;
      EXPECT_EQ(bot->getInChildren<NetworkView>()->isMine(), m.matchOwner()) << "the match owner runs the bots";
    }
  }
  EXPECT_EQ(owners, 1);

  const auto finished = [](const Multiplayer& m) { return !m.object().get<MatchRecord>()->finished().empty(); };
  ASSERT_TRUE(sim.runUntil([&] { return everyone(finished); }, 400.0));
  // Asked for only after each client has a finished match, since the agreement compares their
  // results.
  const Simulation::Agreement a = sim.agreement();
  EXPECT_EQ(a.agreeing, friends) << "rounds, points, totals and placements alike";
  for (int i = 0; i < friends; ++i) {
    const MatchRecord::MatchResult& r = sim.match(i).object().get<MatchRecord>()->finished()[0];
    EXPECT_EQ(r.rounds.size(), 3u) << "client " << i;
    EXPECT_EQ(r.slot, i + 1);
    // Slots count from 1 and names from 0, so with two friends the bots of slots 3 and 4 are
    // names[2] and names[3].
    for (int slot = friends + 1; slot <= 4; ++slot)
      EXPECT_EQ(r.names[static_cast<std::size_t>(slot - 1)], "Bot" + std::to_string(slot)) << "client " << i;
  }
}

// The first case has the creator press and leaves two seats to bots; the second has the last of
// three friends press and leaves one.
INSTANTIATE_TEST_SUITE_P(TwoAndThree, FriendsWithBots, ::testing::Values(BotsCase{2, 0}, BotsCase{3, 2}),
                         [](const ::testing::TestParamInfo<BotsCase>& p) {
                           return std::to_string(p.param.friends) + "Friends_Presser" + std::to_string(p.param.presser);
                         });

}  // namespace
}  // namespace party
