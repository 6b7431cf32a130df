/*
 * Pushes SDL events into the queue and checks what the app, the input service and the interface
 * make of them after the next frame. The helpers fill in the fields for window, mouse and key
 * events and address them to the fixture's window. Input phases last for a frame, so the tests run
 * frames between events wherever an intermediate state matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/window/WindowService.h"
#include "tests/platform/window/GlFixture.h"

namespace party {
namespace {

// Events as the desktop sends them, pushed into SDL's queue and read by the next frame.
class WindowEvents : public test::GlFixture {
 protected:
  // The id is taken from the window whose GL context is current, so the fixture's context must
  // stay current while events are made.
  Uint32 window() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window();
    e.window.event = what;
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events use different members of the SDL_Event union, so only the one that
    // matches the type may be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window();
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = window();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window();
    // Only the key code is set. The scancode stays zero, so the tests rely on input being read by
    // key code.
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
};

// In the background the app pauses and nothing is drawn; back in front, drawing resumes.
TEST_F(WindowEvents, MinimisedOrHiddenPausesAndDrawsNothingUntilBack) {
  struct Case {
    Uint8 away;
    Uint8 back;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                        Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
    // Set again in each round, because the round before leaves the background green.
    camera->background = colors::blue;
    frames(1);
    ASSERT_EQ(pixel(4, 4), glm::ivec3(0, 0, 255));
    windowEvent(c.away);
    frames(1);
    EXPECT_TRUE(app().paused());
    // The colour changes while the app is away, so a frame drawn by mistake would show green at
    // this point.
    camera->background = colors::green;
    frames(2);
    EXPECT_EQ(pixel(4, 4), glm::ivec3(0, 0, 255)) << "no frame drawn in the background";
    windowEvent(c.back);
    frames(1);
    EXPECT_FALSE(app().paused());
    EXPECT_EQ(pixel(4, 4), glm::ivec3(0, 255, 0));
  }
}

TEST_F(WindowEvents, TheMouseIsOneFingerAndLosingFocusCancelsIt) {
  mouse(SDL_MOUSEBUTTONDOWN, 40, 50);
  frames(1);
  ASSERT_EQ(services.input.touchCount(), 1);
  EXPECT_EQ(services.input.touch(0).phase, TouchPhase::Began);
  mouse(SDL_MOUSEMOTION, 60, 50);
  frames(1);
  EXPECT_EQ(services.input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(services.input.touch(0).position, glm::vec2(60, 50));
  // The touch ends as Cancelled, not as a normal release, and can still be read in the frame that
  // reports it.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_EQ(services.input.touch(0).phase, TouchPhase::Cancelled);
  mouse(SDL_MOUSEMOTION, 90, 90);  // not held any more: no touch
  frames(2);
  EXPECT_EQ(services.input.touchCount(), 0);
}

TEST_F(WindowEvents, AClickInTheWindowPressesTheButtonUnderIt) {
  SceneObject& canvas = scene().create("Canvas");
  canvas.add<Canvas>().referenceSize = glm::vec2(320, 180);
  scene().create("EventSystem").add<EventSystem>();
  SceneObject& b = scene().create("Button", &canvas);
  // The button spans x from 70 to 130 and y from 35 to 65, so 95, 45 hits it and 200, 45 does not.
  b.add<UIRect>(glm::vec2(0.0f), glm::vec2(100, 50), glm::vec2(60, 30));
  b.add<UIImage>(colors::white);
  int clicks = 0;
  b.add<Button>([&clicks] { ++clicks; });
  frames(1);
  mouse(SDL_MOUSEBUTTONDOWN, 95, 45);
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, 95, 45);
  frames(1);
  mouse(SDL_MOUSEBUTTONDOWN, 200, 45);  // beside it
  mouse(SDL_MOUSEBUTTONUP, 200, 45);
  frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowEvents, KeysDriveTheBackKeyAndTheDirection) {
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_a);
  key(SDL_KEYDOWN, SDLK_UP);
  frames(1);
  EXPECT_TRUE(services.input.backKeyHeld());
  // Left and up together give (-1, 1), whose length is about 1.414. Scaled to length 1, each part
  // is about 0.7071, so a diagonal is no stronger than a single key.
  EXPECT_NEAR(services.input.direction().x, -0.7071f, 1e-3f);
  EXPECT_NEAR(services.input.direction().y, 0.7071f, 1e-3f);
  key(SDL_KEYUP, SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(services.input.backKeyHeld());
}

TEST_F(WindowEvents, ClosingTheWindowClosesTheApp) {
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  frames(1);
  EXPECT_TRUE(app().device().quitRequested());
}

TEST_F(WindowEvents, KeepingTheScreenAwakeHoldsOffTheScreenSaver) {
  // No frame runs in between: the setting has to reach SDL during the call itself.
  app().device().setScreenAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  app().device().setScreenAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace party
