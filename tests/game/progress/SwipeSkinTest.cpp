#include <gtest/gtest.h>

#include "game/match/SwipeSkin.h"
#include "tests/game/progress/ProgressScene.h"

namespace party {
namespace {

// The screen is 720 pixels high and a step is 10 % of it: 72 pixels.
class SwipeSkinTest : public test::ProgressScene {
 protected:
  SwipeSkinTest() {
    swipe = &scene().create("AreaSwipe").add<SwipeSkin>();
    swipe->ManagerScript = m;
    swipe->PercDistanzaDrag = 10.0f;
    swipe->SuonoBottone = &element<AudioSource>(
        "SuonoBottone", std::make_shared<AudioClip>("click", std::vector<float>(4800, 0.1f), 48000));
    frames(1);
    swipe->Tocco();
  }
  Input& input() { return app().get<Input>(); }
  void press(float x) {
    input().touchDown(1, {x, 300.0f});
    frames(1);
  }
  void moveTo(float x) {
    input().touchMove(1, {x, 300.0f});
    frames(1);
  }

  SwipeSkin* swipe = nullptr;
};

TEST_F(SwipeSkinTest, AStepNeedsMoreThanTheSwipeDistance) {
  EXPECT_FLOAT_EQ(swipe->DistanzaDrag, 72.0f);
  press(500.0f);
  moveTo(428.0f);  // exactly one step to the left
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
  moveTo(427.0f);
  EXPECT_EQ(m->interface().Skin.NumSkin, 1);
  EXPECT_TRUE(swipe->SuonoBottone->isPlaying());
  moveTo(500.0f);  // back right by 73 from where the step fired
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
}

TEST_F(SwipeSkinTest, OneStepPerFrameAndTheTravelBeyondItIsDropped) {
  press(800.0f);
  for (float x = 780.0f; x >= 560.0f; x -= 20.0f) moveTo(x);  // 240 pixels, slowly
  EXPECT_EQ(m->interface().Skin.NumSkin, 3);
  moveTo(320.0f);  // another 240 pixels within one frame
  EXPECT_EQ(m->interface().Skin.NumSkin, 4);
}

TEST_F(SwipeSkinTest, NoBrowsingPastTheStartOrWithTwoFingersOrWithoutAPress) {
  press(300.0f);
  moveTo(400.0f);  // right, but the previous button is off at the first figure
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
  input().touchDown(2, {100.0f, 100.0f});
  frames(1);
  moveTo(100.0f);
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
  input().touchUp(2, {100.0f, 100.0f});
  frames(2);
  swipe->NonTocco();
  moveTo(0.0f);
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
}

TEST_F(SwipeSkinTest, LiftingTheFingerEndsThePress) {
  press(300.0f);
  input().touchUp(1, {300.0f, 300.0f});
  frames(1);
  EXPECT_FALSE(swipe->Pressione);
}

}  // namespace
}  // namespace party
