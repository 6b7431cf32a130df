/*
 * Plays whole simulated matches to check that each way of punching leads to the same launch and
 * the same wait, and that the guide text names the punch key in the ball round but not in the
 * paint round. Both tests start from ballThenPaint and use untilRound to reach the level they
 * need. The number of punches is read by counting live Spintone components in the scene, not from
 * the skill.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/screens/PlayHud.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Spintone.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// One player and three bots: a ball round, then a paint round.
content::Simulation::Options ballThenPaint(const test::TempDir& dir) {
  content::Simulation::Options o;
  o.seed = 4;
  o.dataDir = dir.path();
  // Level 7 is the ball round and 2 the paint round; the guide test relies on this order when it
  // waits for one and then the other.
  o.levels = {7, 2, 3};
  return o;
}

// Needs both a running round and the wanted level, and returns false if that does not come within
// 120 s.
bool untilRound(content::Simulation& sim, const Multiplayer& m, int level) {
  return sim.runUntil([&] { return m.flags().RoundInCorso && m.state().LivelloSel == level; }, 120.0);
}

// One player and three bots in a ball round: every way to punch launches one, as the
// on-screen button does, and waits for the ring as it does.
TEST(PunchKeys, TheKeysTheGamepadAndTheButtonPunchAlikeInABallRound) {
  test::TempDir dir;
  content::Simulation sim(ballThenPaint(dir), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(untilRound(sim, m, 7));
  Scene& s = m.scene();
  Input& in = sim.client(0).app->get<Input>();
  Button& button = *s.find("SkillPugno")->get<Button>();
  UIImage& ring = *s.find("Anello")->get<UIImage>();
  const auto punches = [&s] {
    int n = 0;
    s.forEachLive([&](Component& c) { n += dynamic_cast<Spintone*>(&c) ? 1 : 0; });
    return n;
  };
  // Down and up follow with no frame between them, so a press shorter than a frame must still
  // launch a punch.
  const auto named = [&in](const char* key) {
    return [&in, key] {
      in.namedKeyDown(key);
      in.namedKeyUp(key);
    };
  };
  const std::pair<std::string, std::function<void()>> ways[] = {{"J", named("J")},
                                                                {"Space", named("Space")},
                                                                {"the gamepad's X",
                                                                 [&in] {
                                                                   in.keyDown(Key::Punch);
                                                                   in.keyUp(Key::Punch);
                                                                 }},
                                                                {"the button", [&button] { button.click(); }}};
  for (const auto& [way, press] : ways) {
    SCOPED_TRACE(way);
    // The previous way emptied the ring, so each new one has to wait for the button to unlock.
    ASSERT_TRUE(sim.runUntil([&] { return button.interactable; }, 3.0)) << "the ring fills again";
    const int before = punches();
    press();
    EXPECT_TRUE(sim.runUntil([&] { return punches() > before; }, 0.2));
    EXPECT_LT(ring.fillAmount(), 0.5f);
    EXPECT_FALSE(button.interactable);
    const int launched = punches();
    press();
    // A condition that is never true makes this run the full 0.1 s.
    sim.runUntil([] { return false; }, 0.1);
    // At most, not equal: the first punch may remove itself during the wait and lower the count.
    EXPECT_LE(punches(), launched) << "a second press before the ring is full does nothing";
  }
}

// The ball round's guide tells the key that punches; a paint round's, where nobody punches, not.
TEST(PunchKeys, OnlyTheBallRoundsGuideNamesThePunchKey) {
  test::TempDir dir;
  content::Simulation sim(ballThenPaint(dir), wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  const UIText& guide = *m.scene().find("GuidaLivello")->get<UIText>();
  ASSERT_TRUE(untilRound(sim, m, 7));
  sim.runUntil([] { return false; }, 0.1);
  EXPECT_TRUE(guide.text.ends_with(". " + content::punchWords(sim.client(0).app->get<Input>()))) << guide.text;
  ASSERT_TRUE(untilRound(sim, m, 2));
  sim.runUntil([] { return false; }, 0.1);
  EXPECT_FALSE(guide.text.empty());
  EXPECT_EQ(guide.text.find("Punch:"), std::string::npos) << guide.text;
}

}  // namespace
}  // namespace party
