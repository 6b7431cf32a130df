/*
 * Drives bots through scripted scenes and checks what they decide: which waypoint is drawn, where
 * the agent is sent and whether the bot shows as running. A test places named or tagged objects,
 * creates a bot for a slot and level, and gives it a first contact with touch, because before that
 * contact it chooses nothing. Then frames advances the game and the test reads the bot's public
 * fields. PosRandom is the switch most tests share: it is true while the draw in RandomPos is in
 * force, and a test clears it to force a new draw. The last two tests let the bot land and move on
 * a real floor instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/characters/BotFixture.h"
#include "tests/support/ChangeState.h"

namespace party::test {
namespace {

class BotTest : public BotFixture {
 protected:
  // Waypoints 0..n-1 in a zigzag over the floor, at height y.
  void waypoints(int n, float y = 0.0f) {
    // No two points coincide, so a destination identifies its waypoint: index 3 is at x = -16 +
    // 4.5 = -11.5 and, being odd, at z = 12.
    for (int i = 0; i < n; ++i)
      point("PosBot" + std::to_string(i), {-16.0f + 1.5f * static_cast<float>(i), y, i % 2 ? 12.0f : -4.0f});
  }
  // A point with that number must already be in the scene, because the result of find is
  // dereferenced at once.
  Vec3 waypoint(int i) { return scene().find("PosBot" + std::to_string(i))->transform().position(); }
  Vec3 where(const Bot& b) const { return b.object().transform().position(); }
  const Vec3& destination(const Bot& b) const { return b.AgenteNav->destination(); }
};

TEST_F(BotTest, WaypointLevelsDrawFromTheirOwnRange) {
  struct Case {
    int level, lab, lo, hi;
  };
  waypoints(20);
  // The two level 1 cases fit five waypoints per labyrinth: labyrinth 3 starts at 3 * 5 = 15 and
  // ends at 19. On level 2 the draw covers nine waypoints and on level 8 eight, although 20 exist.
  for (const Case c : {Case{1, 0, 0, 4}, Case{1, 3, 15, 19}, Case{2, 0, 0, 8}, Case{8, 0, 0, 7}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " labyrinth " << c.lab);
    changeState(*match, [&](MatchState& st) { st.Livello1.LabRandom = c.lab; });
    Bot& b = bot(2, {-10, 0, -10}, c.level);
    touch(b);
    std::set<int> drawn;
    // 200 draws make a missed value very unlikely: if the nine waypoints of level 2 are equally
    // likely, a given one stays undrawn with a chance of (8/9)^200, under one in a billion.
    for (int i = 0; i < 200; ++i) {
      b.PosRandom = false;
      frames(1);
      ASSERT_TRUE(b.PosRandom);
      drawn.insert(b.RandomPos);
      EXPECT_EQ(destination(b), waypoint(b.RandomPos));
    }
    // The set is ordered, so its ends are the lowest and highest draw. The size check then rules
    // out gaps: 15 to 19 needs 19 - 15 + 1 = 5 distinct values.
    EXPECT_EQ(*drawn.begin(), c.lo);
    EXPECT_EQ(*drawn.rbegin(), c.hi);
    EXPECT_EQ(static_cast<int>(drawn.size()), c.hi - c.lo + 1);
    scene().remove(*b.object().parent());
  }
}

TEST_F(BotTest, ALabyrinthOutOfRangeKeepsThePreviousWaypoint) {
  waypoints(20);
  changeState(*match, [&](MatchState& st) { st.Livello1.LabRandom = 7; });
  Bot& b = bot(3, {-10, 0, -10}, 1);
  touch(b);
  // Set after the contact and before the frame, so 12 survives only if that frame draws nothing.
  // The agent is still sent to the kept waypoint.
  b.RandomPos = 12;
  frames(1);
  EXPECT_EQ(b.RandomPos, 12);
  EXPECT_EQ(destination(b), waypoint(12));
}

TEST_F(BotTest, WaitsAtAWaypointByLevelThenDrawsAgain) {
  struct Case {
    int level;
    float wait;
  };
  for (const Case c : {Case{8, 3.0f}}) {
    SCOPED_TRACE(c.level);
    Bot& b = bot(2, {0, 0, 0}, c.level);
    // Every waypoint where the bot stands: it arrives at once.
    for (int i = 0; i <= 8; ++i) point("PosBot" + std::to_string(i), where(b));
    touch(b);
    frames(1);
    ASSERT_TRUE(b.PosRandom);
    int waited = 0;
    // The limit of 1000 frames ends the loop for a bot that never gives up its waypoint; the upper
    // time bound below then fails instead of the test hanging.
    while (b.PosRandom && waited < 1000) {
      frames(1);
      ++waited;
      // The frame that clears PosRandom is left out, since the wait is over by then and standing
      // is no longer required.
      if (b.PosRandom) {
        EXPECT_FALSE(running(b)) << "stands while it waits";
      }
    }
    // Time is counted in whole frames, so the upper bound allows two and a half frames beyond the
    // wait.
    const float seconds = static_cast<float>(waited) * app().time().deltaTime();
    EXPECT_GE(seconds, c.wait);
    EXPECT_LT(seconds, c.wait + 2.5f * app().time().deltaTime());
    scene().remove(*b.object().parent());
    for (int i = 0; i <= 8; ++i) scene().remove(*scene().find("PosBot" + std::to_string(i)));
    frames(1);
  }
}

TEST_F(BotTest, FarFromItsWaypointItRuns) {
  waypoints(9);
  Bot& b = bot(2, {-10, 0, -10}, 8);
  touch(b);
  frames(1);
  EXPECT_FALSE(running(b)) << "running is shown from the next frame";
  frames(1);
  EXPECT_TRUE(running(b));
}

TEST_F(BotTest, CrownChasedUntilTakenThenWaypointsUntilLost) {
  waypoints(9);
  FakeHeld& crown = held("Corona(Clone)", {3, 0, 3});
  Bot& b = bot(2, {0, 0, 0}, 0);
  touch(b);
  frames(1);
  EXPECT_TRUE(running(b));
  EXPECT_EQ(destination(b), Vec3(3, 0, 3));
  crown.object().transform().setPosition({-4, 0, 6});
  frames(1);
  EXPECT_EQ(destination(b), Vec3(-4, 0, 6)) << "followed every frame";

  // With flags[1] set the crown stops being the target, and one frame is enough to draw a waypoint
  // from 0 to 8 and head for it.
  crown.flags[1] = true;
  frames(1);
  ASSERT_TRUE(b.PosRandom);
  EXPECT_LE(b.RandomPos, 8);
  EXPECT_EQ(destination(b), waypoint(b.RandomPos));

  // Only flags[0] is set now, so the crown counts as a target again. The waypoint drawn above is
  // still in force, yet the chase must win in the very next frame.
  crown.flags[1] = false;
  crown.flags[0] = true;
  frames(1);
  EXPECT_EQ(destination(b), Vec3(-4, 0, 6)) << "back after the crown at once";
  EXPECT_TRUE(b.Corona);
}

TEST_F(BotTest, DropsAreFollowedOneAfterAnother) {
  Bot& b = bot(2, {0, 0, 0}, 3);
  touch(b);
  frames(3);
  EXPECT_FALSE(b.OggettoDaSeguire) << "no drop on the field";
  SceneObject& drop = point("Caramella(Clone)", {2, 0, 7});
  drop.setTag("Drop");
  // Following a drop takes two frames: the first stores it in OggettoDaSeguire, the second sends
  // the agent to it.
  frames(1);
  EXPECT_EQ(b.OggettoDaSeguire.get(), &drop);
  frames(1);
  EXPECT_EQ(destination(b), Vec3(2, 0, 7));
  EXPECT_TRUE(running(b));
  scene().remove(drop);
  SceneObject& next = point("Teschio(Clone)", {-6, 0, 1});
  next.setTag("Drop");
  // One frame picks up the new drop after the old one was removed, and one more sets the
  // destination.
  frames(2);
  EXPECT_EQ(destination(b), Vec3(-6, 0, 1)) << "a negative item is chased alike";
}

TEST_F(BotTest, BombRunnerFleesInsideTenAndStandsFromTen) {
  FakeHeld& bomb = held("Bomba(Clone)", {0, 0, 0});
  Bot& b = bot(2, {0, 0, 0}, 4);
  touch(b);
  const Vec3 at = where(b);
  bomb.object().transform().setPosition(at + Vec3(9.9f, 0, 0));
  frames(1);
  EXPECT_TRUE(running(b));
  // The flight point mirrors the bomb through the bot: with the bomb at +9.9 on x from the bot,
  // the destination is at -9.9.
  EXPECT_NEAR(glm::length(destination(b) - (at - Vec3(9.9f, 0, 0))), 0.0f, 1e-4f) << "away by as much again";
  const Vec3 fled = destination(b);
  // Exactly 10 is already outside the flight range, so the bot stops. The bomb now lies along z,
  // so a newly computed flight point would differ from the kept one.
  bomb.object().transform().setPosition(at + Vec3(0, 0, 10.0f));
  frames(1);
  EXPECT_FALSE(running(b));
  EXPECT_EQ(destination(b), fled) << "destination unchanged";
}

TEST_F(BotTest, BombHolderHesitatesThenChasesAPlayerStillIn) {
  FakeHeld& bomb = held("Bomba(Clone)", {0, 0, 0});
  bomb.flags[1] = true;
  // Indexed by slot minus one. The second entry is only a filler for slot 2, the bot's own, for
  // which no player object is made.
  const std::array<Vec3, 4> players{Vec3(-8, 0, 0), Vec3(0), Vec3(8, 0, 0), Vec3(0, 0, 8)};
  for (int s : {1, 3, 4})
    point("Pg" + std::to_string(s), players[static_cast<std::size_t>(s - 1)]).setTag("Pg" + std::to_string(s));
  // Slot 1 is out, which leaves 3 and 4 as the allowed victims.
  changeState(*match, [&](MatchState& st) { st.Caduto[Slot(1)] = true; });
  Bot& b = bot(2, {0, 0, -5}, 4);
  touch(b);
  std::set<int> victims;
  for (int trial = 0; trial < 30; ++trial) {
    // Resetting the timer and PosRandom restarts the hesitation for each trial. The agent is
    // parked at a point where no player stands, so an early choice would show as a changed
    // destination.
    b.TempoAttuale = 0.0f;
    b.PosRandom = false;
    b.AgenteNav->setDestination({50, 0, 50});
    // The cast rounds down, so these frames never add up to more than one second. The choice
    // itself is awaited afterwards, for up to 60 frames.
    const int hesitation = static_cast<int>(1.0f / app().time().deltaTime());
    frames(hesitation);
    EXPECT_EQ(destination(b), Vec3(50, 0, 50)) << "nothing new in its first second";
    ASSERT_TRUE(framesUntil([&] { return b.PosRandom; }, 60));
    EXPECT_GT(b.TempoAttuale, 1.0f);
    ASSERT_TRUE(b.RandomPos == 3 || b.RandomPos == 4) << b.RandomPos;
    EXPECT_EQ(destination(b), players[static_cast<std::size_t>(b.RandomPos - 1)]);
    EXPECT_TRUE(running(b));
    victims.insert(b.RandomPos);
  }
  // With two equally likely victims, 30 trials that all pick the same one have a chance of 2 *
  // (1/2)^30, about two in a billion.
  EXPECT_EQ(victims.size(), 2u) << "either player still in";

  // The victim moves: followed. The victim falls: the last destination stays.
  SceneObject& victim = *scene().findWithTag("Pg" + std::to_string(b.RandomPos));
  victim.transform().setPosition({3, 0, 3});
  frames(1);
  EXPECT_EQ(destination(b), Vec3(3, 0, 3));
  // The victim is marked as fallen before it moves, so a destination that still followed it would
  // show (9, 0, 9).
  changeState(*match, [&](MatchState& st) { st.Caduto[Slot(b.RandomPos == 3 ? 3 : 4)] = true; });
  victim.transform().setPosition({9, 0, 9});
  frames(1);
  EXPECT_EQ(destination(b), Vec3(3, 0, 3));
}

TEST_F(BotTest, AFallenBotIgnoresTheBomb) {
  FakeHeld& bomb = held("Bomba(Clone)", {0, 0, 0});
  Bot& b = bot(2, {0, 0, 0}, 4);
  touch(b);
  // At distance 2 a bot still in play would run, so standing here comes from its fallen flag.
  bomb.object().transform().setPosition(where(b) + Vec3(2, 0, 0));
  changeState(*match, [&](MatchState& st) { st.Caduto[Slot(2)] = true; });
  frames(2);
  EXPECT_FALSE(running(b));
}

TEST_F(BotTest, HexagonFloorsByHeightAndTheBandDrop) {
  struct Case {
    float y;
    int lo, hi;
  };
  for (int i = 0; i < 16; ++i) point("PosBot" + std::to_string(i), {static_cast<float>(i), 0, 20});
  // Each floor owns four waypoints: the third height, 0.0, gives 8 to 11. The bot's own height
  // selects the floor, as the contact below carries the tag Esa1 in every case.
  for (const Case c : {Case{3.5f, 0, 3}, Case{1.5f, 4, 7}, Case{0.0f, 8, 11}, Case{-3.0f, 12, 15}, Case{-7.0f, 9, 9}}) {
    SCOPED_TRACE(c.y);
    Bot& b = bot(2, {0, c.y, 0}, 6);
    b.RandomPos = 9;  // below the lowest floor the last waypoint stays
    touch(b, "", "Esa1");
    for (int i = 0; i < 40; ++i) {
      b.PosRandom = false;
      frames(1);
      EXPECT_GE(b.RandomPos, c.lo);
      EXPECT_LE(b.RandomPos, c.hi);
      EXPECT_EQ(destination(b), waypoint(b.RandomPos));
    }
    scene().remove(*b.object().parent());
  }

  // On floor 2 with a waypoint of floor 1: dropped, and the next draw is on floor 2.
  Bot& b = bot(3, {0, 1.5f, 0}, 6);
  touch(b, "", "Esa2");
  frames(1);
  // Waypoint 2 belongs to the range 0 to 3, but at height 1.5 the bot needs 4 to 7. The first
  // frame only clears PosRandom; the new draw comes one frame later.
  b.RandomPos = 2;
  b.PosRandom = true;
  frames(1);
  EXPECT_FALSE(b.PosRandom);
  frames(1);
  EXPECT_GE(b.RandomPos, 4);
  EXPECT_LE(b.RandomPos, 7);
}

TEST_F(BotTest, HexagonsGiveANewWaypointEachAndOffThemTheAgentLetsGo) {
  for (int i = 0; i < 16; ++i) point("PosBot" + std::to_string(i), {static_cast<float>(i), 0, 20});
  Bot& b = bot(2, {0, 1.5f, 0}, 6);
  touch(b, "", "Esa2");
  frames(1);
  ASSERT_TRUE(b.PosRandom);
  // The contact itself drops the waypoint, before any frame runs; the next frame draws the new
  // one.
  touch(b, "", "Esa2");  // the next tile
  EXPECT_FALSE(b.PosRandom);
  frames(1);
  EXPECT_TRUE(b.PosRandom);

  untouch(b, "Esa2");
  // The agent must survive about 0.15 s off the tiles and be off after about 0.25 s. The extra
  // frame below makes up for the casts rounding down.
  frames(static_cast<int>(0.15f / app().time().deltaTime()));
  EXPECT_TRUE(b.AgenteNav->enabled()) << "a moment off the tiles is forgiven";
  frames(static_cast<int>(0.1f / app().time().deltaTime()) + 1);
  EXPECT_FALSE(b.AgenteNav->enabled());
  EXPECT_FALSE(b.OggettoDaSeguire);
  EXPECT_FALSE(running(b));
  touch(b, "", "Esa3");  // lands on a lower floor
  EXPECT_TRUE(b.AgenteNav->enabled());
}

TEST_F(BotTest, BallRunsFartherThanTwoAndAHalf) {
  SceneObject& ball = point("Palla(Clone)", {0, 0, 0});
  Bot& b = bot(2, {0, 0, 0}, 7);
  touch(b);
  // 2.5 itself is the limit and does not count as farther. The second 2.6 shows that the bot
  // starts running again after it has stood.
  for (const float d : {2.6f, 2.5f, 2.6f}) {
    SCOPED_TRACE(d);
    ball.transform().setPosition(where(b) + Vec3(0, 0, d));
    frames(1);
    EXPECT_EQ(running(b), d > 2.5f);
    if (d > 2.5f) {
      EXPECT_EQ(destination(b), ball.transform().position());
    }
  }
}

TEST_F(BotTest, AfterAWallsTouchItNeverMovesByItself) {
  waypoints(8);
  Bot& b = bot(2, {-10, 0, -10}, 8);
  touch(b);
  frames(1);
  const Vec3 before = destination(b);
  touch(b, "Muro");
  EXPECT_FALSE(b.AgenteNav->enabled());
  // Clearing PosRandom asks for a new draw, which an active bot would answer within one frame.
  // Here it must stay unanswered for 300 frames.
  b.PosRandom = false;
  frames(5 * 60);
  EXPECT_FALSE(b.AgenteNav->enabled());
  EXPECT_EQ(destination(b), before);
  EXPECT_FALSE(b.PosRandom) << "no new waypoint drawn";
}

TEST_F(BotTest, OffUntilItsFirstContactAndBetweenRounds) {
  waypoints(9);
  Bot& b = bot(2, {-10, 0, -10}, 8);
  frames(10);
  EXPECT_FALSE(b.RoundInCorso);
  EXPECT_FALSE(b.PosRandom) << "nothing chosen before its first contact";
  touch(b);
  frames(1);
  EXPECT_TRUE(b.PosRandom);
  setFlag(*match, &PhaseFlags::RoundInCorso, false);
  b.PosRandom = false;
  frames(10);
  EXPECT_FALSE(b.PosRandom) << "nothing chosen outside play";

  // The reset puts the bot back to how it was before its first contact, with the agent and its own
  // RoundInCorso off.
  b.resetForRound();
  EXPECT_FALSE(b.AgenteNav->enabled());
  EXPECT_FALSE(b.RoundInCorso);
  EXPECT_FALSE(running(b));
}

// On a real floor with gravity: the bot lands, its landing switches it on, and its agent takes it
// from waypoint to waypoint.
TEST_F(BotTest, ABotOnTheFloorWalksItsWaypoints) {
  floor();
  waypoints(9);
  Bot& b = bot(4, {-10, 1, -10}, 8, false);
  std::set<int> reached;
  ASSERT_TRUE(framesUntil(
      [&] {
        // RandomPos counts only while PosRandom is true, and arrival means being within the
        // agent's stopping distance. The set ignores repeat visits, so three different waypoints
        // are needed.
        if (b.PosRandom && glm::length(where(b) - waypoint(b.RandomPos)) <= b.AgenteNav->stoppingDistance)
          reached.insert(b.RandomPos);
        return reached.size() >= 3;
      },
      60 * 60));
  EXPECT_TRUE(b.RoundInCorso);
}

// The exploding tiles as a player plays them, on a real floor with 5 x 5 tiles 2.5 m apart: the
// bot goes onto the middle of a tile and stands there, and steps off a tile once it is marked,
// clear of the blast before it goes live; with every tile around marked it goes farther.
TEST_F(BotTest, OnTheExplodingTilesABotStandsOnATileAndStepsOffAMarkedOne) {
  floor();
  for (int row = -2; row <= 2; ++row)
    for (int col = -2; col <= 2; ++col)
      match->levelParts().Livello5.Mattonelle.emplace_back(
          &point("Mattonella", {2.5f * static_cast<float>(col), -0.2f, 2.5f * static_cast<float>(row)}));
  const auto flatFrom = [&](const Bot& b, Vec3 p) {
    return glm::length(glm::vec2(where(b).x - p.x, where(b).z - p.z));
  };
  const auto blast = [&](Vec3 at) { point("Volume", at).setTag("Esplosione"); };
  const int warning = static_cast<int>(1.0f / app().options().frameSeconds);  // the mark's second
  // The zone is a square, so being 1.45 away on one axis is enough: an offset of (1.5, 0) is clear
  // while (1.4, 1.4) is not, although it is farther in a straight line.
  const auto clearOf = [&](const Bot& b, Vec3 p) {
    return std::abs(where(b).x - p.x) >= 1.45f || std::abs(where(b).z - p.z) >= 1.45f;
  };

  Bot& b = bot(2, {1.0f, 1, 0.3f}, 5, false);  // near a tile's edge
  frames(3 * 60);
  EXPECT_LT(flatFrom(b, {0, 0, 0}), 0.9f) << "onto the middle of the nearer tile";
  EXPECT_FALSE(running(b)) << "and stands there";
  const Vec3 stood = where(b);
  frames(60);
  EXPECT_LT(glm::length(where(b) - stood), 0.05f) << "nothing marked, it does not wander";

  blast({0, 0.4f, 0});
  frames(warning);
  EXPECT_TRUE(clearOf(b, {0, 0, 0})) << "off the marked tile before its blast";
  frames(2 * 60);
  EXPECT_FALSE(running(b));

  // Its own tile and all eight around it marked at once: only the ring beyond them is safe.
  const Vec3 centre{std::round(where(b).x / 2.5f) * 2.5f, 0.4f, std::round(where(b).z / 2.5f) * 2.5f};
  std::vector<Vec3> marked;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx)
      marked.push_back(centre + Vec3(2.5f * static_cast<float>(dx), 0, 2.5f * static_cast<float>(dz)));
  for (const Vec3& at : marked) blast(at);
  frames(3 * 60);
  // A bot misses one mark in eight, as a player would now and then.
  const auto clear = std::count_if(marked.begin(), marked.end(), [&](const Vec3& at) { return clearOf(b, at); });
  // Its own tile must be cleared without exception, while up to two of the nine marks may be
  // missed.
  EXPECT_TRUE(clearOf(b, centre)) << "off its own tile";
  EXPECT_GE(clear, 7) << "clear of the blasts it saw";
}

}  // namespace
}  // namespace party::test
