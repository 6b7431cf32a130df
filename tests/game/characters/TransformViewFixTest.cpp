#include <gtest/gtest.h>

#include "game/characters/TransformViewFix.h"

namespace party {
namespace {

TEST(TransformViewFix, SteeringStepsAreBounded) {
  // 0.5 away with a 0.02 s step: 0.02 closer; a closer target is reached exactly.
  const Vec3 a = moveTowards(Vec3(0), Vec3(0.5f, 0, 0), 0.02f);
  EXPECT_NEAR(a.x, 0.02f, 1e-6);
  EXPECT_EQ(moveTowards(Vec3(0), Vec3(0.01f, 0, 0), 0.02f), Vec3(0.01f, 0, 0));
  const Quat target = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  const Quat turned = rotateTowards(Quat(1, 0, 0, 0), target, 2.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 2.0f, 1e-3);
  const Quat close = glm::angleAxis(glm::radians(1.0f), Vec3(0, 1, 0));
  EXPECT_EQ(rotateTowards(Quat(1, 0, 0, 0), close, 2.0f), close);
}

}  // namespace
}  // namespace party
