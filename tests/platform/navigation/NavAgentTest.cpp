/*
 * Lets agents walk through levels with physics running and checks where their bodies end up. The
 * tests put up blocks, register the level as a surface, add a walker, give its NavAgent a
 * destination and run frames. The agent steers the walker's RigidBody, while gravity and
 * collisions still act on it. That is why the checks look at position and velocity as well as at
 * the agent's path.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "tests/platform/navigation/NavFixture.h"

namespace party::test {
namespace {

class NavAgentTest : public NavFixture {};

TEST_F(NavAgentTest, ReachesATargetBehindTheWallAndStopsWithinItsStoppingDistance) {
  app().add<AnimationSystem>();
  struct Case {
    float floorY;
    float stopping;
    bool animated;  // its velocity then lands with the animation's root motion
  };
  for (const Case c : {Case{0, 0.5f, false}, Case{4, 1.0f, false}, Case{0, 0.5f, true}}) {
    SCOPED_TRACE(testing::Message() << c.floorY << (c.animated ? " animated" : ""));
    SceneObject& lower = scene().create("Lower");
    block(lower, "Ground", {0, -0.25f, 0}, {16, 0.5f, 16});
    // On the raised floor the wall belongs to Upper and the ground below stays open. In the ground
    // cases level is lower itself, and the wall is added to it on the next line.
    SceneObject& level = c.floorY > 0 ? floorWithWall("Upper", c.floorY) : lower;
    if (c.floorY == 0) block(lower, "Wall", {0, 1, 0}, {0.5f, 2, 10});
    navigation().addSurface(lower);
    navigation().addSurface(level);
    SceneObject& bot = walker({-5, c.floorY, 0});
    if (c.animated) bot.add<AnimationController>();
    NavAgent& agent = *bot.get<NavAgent>();
    agent.stoppingDistance = c.stopping;
    const Vec3 target(5, c.floorY, 0);
    agent.setDestination(target);
    float widest = 0;
    ASSERT_TRUE(framesUntil(
        [&] {
          // The sideways reach is recorded inside the condition, because the end position alone
          // would not show which way the bot went.
          widest = std::max(widest, std::abs(bot.transform().position().z));
          // A path must exist before its remaining distance is read, and the speed check keeps a
          // bot that is still coasting from counting as stopped.
          return agent.hasPath() && agent.remainingDistance() <= agent.stoppingDistance &&
                 glm::length(bot.get<RigidBody>()->velocity()) < 0.05f;
        },
        60 * 20));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_LE(flat(bot.transform().position(), target), c.stopping + 0.05f);
    // With a stopping distance of 0.5 the bot must end between 0.2 and 0.55 from the target, so
    // walking right up to it fails as well as stopping short.
    EXPECT_GT(flat(bot.transform().position(), target), c.stopping - 0.3f);
    EXPECT_GT(widest, 5.0f);  // it went round the wall's end
    // The body's origin is the middle of a capsule 1.8 high, 0.9 above the floor it stands on.
    EXPECT_NEAR(bot.transform().position().y, c.floorY + 0.9f, 0.1f);
    // The next case builds in the same space and reuses the names, so this one's objects are
    // removed first.
    scene().remove(bot);
    scene().remove(lower);
    scene().remove(level);
    frames(1);
  }
}

TEST_F(NavAgentTest, TwoAgentsMeetingHeadOnStepAsideAndBothArrive) {
  SceneObject& level = scene().create("Corridor");
  block(level, "Ground", {0, -0.25f, 0}, {16, 0.5f, 16});
  navigation().addSurface(level);
  SceneObject& a = walker({-5, 0, 0});
  SceneObject& b = walker({5, 0, 0});
  // The two courses are the same line in opposite directions, so neither walker can arrive unless
  // they make way for each other.
  a.get<NavAgent>()->setDestination({5, 0, 0});
  b.get<NavAgent>()->setDestination({-5, 0, 0});
  // Both must be near their goals in the same frame, so one that arrives and is then pushed away
  // does not count.
  ASSERT_TRUE(framesUntil(
      [&] { return flat(a.transform().position(), {5, 0, 0}) < 0.2f && flat(b.transform().position(), {-5, 0, 0}) < 0.2f; },
      60 * 10));
}

TEST_F(NavAgentTest, FollowsAPartialPathAsFarAsItGoes) {
  SceneObject& level = scene().create("Islands");
  block(level, "Main", {0, -0.25f, 0}, {8, 0.5f, 8});
  // The main block ends at x = 4 and the island begins at 8.5, which leaves a gap the path cannot
  // cross.
  block(level, "Island", {10, -0.25f, 0}, {3, 0.5f, 3});
  navigation().addSurface(level);
  SceneObject& bot = walker({-2, 0, 0});
  NavAgent& agent = *bot.get<NavAgent>();
  agent.setDestination({10, 0, 0});
  // The destination is never reached, so a fixed number of frames is run in place of waiting for
  // arrival.
  frames(60 * 4);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
  EXPECT_NEAR(bot.transform().position().x, 3.6f, 0.3f);
  EXPECT_NEAR(bot.transform().position().y, 0.9f, 0.1f);  // stopped at the edge, not over it
}

TEST_F(NavAgentTest, DisabledAgentLeavesItsBodyToPhysics) {
  SceneObject& level = floorWithWall("Arena", 0);
  navigation().addSurface(level);
  SceneObject& bot = walker({-5, 0, 0});
  NavAgent& agent = *bot.get<NavAgent>();
  RigidBody& body = *bot.get<RigidBody>();
  agent.setDestination({-5, 0, 6});
  frames(30);
  // Establishes that the agent was steering, without which the checks after switching it off would
  // prove nothing.
  ASSERT_GT(body.velocity().z, 1.0f);
  agent.setEnabled(false);
  EXPECT_FALSE(agent.hasPath());
  body.setVelocity({-3, 0, 0});  // a shove away from its course
  frames(30);
  // An agent still in control would pull the body back to its course along z. The lasting speed
  // and the position beyond -6 show that the shove was left alone.
  EXPECT_LT(body.velocity().x, -1.0f);
  EXPECT_LT(bot.transform().position().x, -6.0f);
  // Switched back on, it takes up its destination again.
  agent.setEnabled(true);
  ASSERT_TRUE(framesUntil([&] { return flat(bot.transform().position(), {-5, 0, 6}) < 0.2f; }, 60 * 6));
}

TEST_F(NavAgentTest, AgentOffEverySurfaceIsNotSteered) {
  SceneObject& level = floorWithWall("Arena", 0);
  navigation().addSurface(level);
  SceneObject& bot = walker({30, 0, 0});  // beside the arena: it falls
  NavAgent& agent = *bot.get<NavAgent>();
  agent.setDestination({5, 0, 0});
  frames(30);
  EXPECT_FALSE(agent.hasPath());
  // The destination lies on the surface but the agent does not, so it gives no sideways push at
  // all while gravity acts.
  EXPECT_EQ(bot.get<RigidBody>()->velocity().x, 0.0f);
  EXPECT_LT(bot.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace party::test
