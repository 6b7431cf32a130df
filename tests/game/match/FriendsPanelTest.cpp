/*
 * Takes two clients through the friends panel in one simulation: one creates a room, the other
 * types its code, joins, and starts the match with bots. Creating the room is called on the match
 * directly; the rest goes in as keys and button clicks, and results are read mostly from the
 * panels' texts and visible parts. Each stage builds on the one before, so none can be moved
 * alone.
 */
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/screens/FriendsPanel.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::FriendsPanel;
using content::Simulation;

Simulation::Options twoClients(const test::TempDir& dir) {
  Simulation::Options o;
  o.clients = 2;
  o.autoplay = false;
  o.dataDir = dir.path();
  return o;
}

FriendsPanel& panelOf(Simulation& sim, int i) {
  return *sim.client(i).app->scene().find("Amici")->get<FriendsPanel>();
}

TEST(FriendsPanel, TheCodeTypedInTheFieldJoinsTheRoomItsCreatorSees) {
  test::TempDir dir;
  Simulation sim(twoClients(dir), wiring::inMemoryRooms());
  sim.step();
  FriendsPanel& creator = panelOf(sim, 0);
  creator.open();
  sim.match(0).playWithFriends(Multiplayer::Friends::Create);
  ASSERT_TRUE(sim.runUntil([&] { return creator.room->activeSelf(); }, 5.0));
  const std::string code = creator.code->text;
  ASSERT_EQ(code, sim.match(0).friendsCode());
  EXPECT_FALSE(creator.choose->activeSelf());
  EXPECT_EQ(creator.seats->text, "Players in: 1 of 4");
  EXPECT_TRUE(creator.bots->activeSelf()) << "alone: play with bots";

  FriendsPanel& joiner = panelOf(sim, 1);
  joiner.open();
  sim.step();
  EXPECT_TRUE(joiner.choose->activeSelf());
  EXPECT_FALSE(joiner.screens->getBool("Home")) << "the menu's own buttons make way";
  // Letters only, at most five, backspace takes the last one back; case does not matter.
  Input& keys = sim.client(1).app->get<Input>();
  // For the code ACDEFGH the keys are a, 7, Z, backspace, CDEFGH and Q. The digit is ignored, Z is
  // taken and then erased, a becomes A, and Q comes when the field is already full.
  std::string typed{static_cast<char>(std::tolower(code[0])), '7', 'Z', '\b'};
  typed += code.substr(1) + "Q";
  keys.type(typed);
  sim.step();
  sim.step();
  EXPECT_EQ(joiner.typed, code);
  EXPECT_EQ(joiner.field->text, code);
  EXPECT_EQ(sim.client(1).app->get<UiService>().focused(), &joiner.joinButton->object())
      << "typing puts the keys on Join, whatever the letters moved";
  // Held down across one step so that a frame sees the key pressed.
  keys.namedKeyDown("Return");
  sim.step();
  keys.namedKeyUp("Return");
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).seats().NumGiocatoriStanza == 2; }, 5.0));
  sim.step();
  EXPECT_EQ(creator.seats->text, "Players in: 2 of 4");
  EXPECT_TRUE(creator.bots->activeSelf() && joiner.bots->activeSelf()) << "either friend may start with bots";
  EXPECT_TRUE(joiner.room->activeSelf());
  EXPECT_EQ(sim.match(1).friendsCode(), code) << "Enter joined, it made no room of its own";

  // "Open to others" says it was done, in its place.
  EXPECT_EQ(creator.opened->text, "");
  creator.opener->get<Button>()->click();
  // The button hiding is the sign that the room has opened, so the text is read only after it.
  ASSERT_TRUE(sim.runUntil([&] { return !creator.opener->activeSelf(); }, 2.0));
  EXPECT_EQ(creator.opened->text, "Open to others: anyone playing may join");

  // The joiner's "Play with bots" starts both games; the room is no longer open to anyone.
  joiner.bots->get<Button>()->click();
  // Two steps let the joiner's request show in the creator's panel too before both are read.
  sim.step();
  sim.step();
  EXPECT_FALSE(creator.bots->activeSelf() || joiner.bots->activeSelf());
  EXPECT_EQ(creator.opened->text, "");
  ASSERT_TRUE(
      sim.runUntil([&] { return sim.match(0).flags().PartitaIniziata && sim.match(1).flags().PartitaIniziata; }, 5.0));
  EXPECT_FALSE(creator.shown || joiner.shown) << "the match ends the panel's part";
}

}  // namespace
}  // namespace party
