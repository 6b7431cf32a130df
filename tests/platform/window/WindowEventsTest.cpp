/*
 * Pushes SDL events into the queue and checks what the app makes of them: touches, keys, button
 * clicks, muting, pausing, quitting and fullscreen. The fixture's helpers fill in an event for the
 * current window, but nothing happens until frames() runs and the queue is read, so each check
 * comes after at least one frame. Events pushed together are read in the same frame, in the order
 * they were pushed. Drawing is judged by pixels of the last frame kept by the renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/audio/SilentAudio.h"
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
  // Found through the current GL context, so the tests need no window pointer of their own. The
  // events carry this id to say which window they belong to.
  Uint32 window() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window();
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events lay out their fields differently, so the part
    // that matches the type must be the one filled in.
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
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
};

// Counts the frames and pauses it is given.
struct FrameCount : Component {
  int frames = 0;
  int pauses = 0;
  void OnFrame() override { ++frames; }
  // Counts the calls that start a pause and leaves out those that end one.
  void OnPause(bool paused) override { pauses += paused ? 1 : 0; }
};

// Minimised or hidden, the game goes on unseen and unheard, at its full rate: nothing is drawn,
// the sound is muted, and nothing is told the app went to the background; back in front, both
// come back. Closing the window is what sends the app to the background.
TEST_F(WindowEvents, MinimisedOrHiddenTheGameGoesOnUnseenAndUnheardUntilBack) {
  Audio& audio = app().add<Audio, SilentAudio>();
  auto& count = scene().create("Counter").add<FrameCount>();
  struct Case {
    Uint8 away;
    Uint8 back;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                        Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
    // The round before leaves the background green, so it is set back to blue and drawn once; the
    // check below needs a known last frame.
    camera->background = colors::blue;
    frames(1);
    ASSERT_EQ(pixel(4, 4), glm::ivec3(0, 0, 255));
    windowEvent(c.away);
    frames(1);
    EXPECT_FALSE(app().paused());
    EXPECT_TRUE(audio.muted());
    // Changed while out of sight, as a marker: a frame drawn now would turn the corner pixel
    // green, so a pixel that is still blue shows that drawing stopped while the hooks went on.
    camera->background = colors::green;
    const int before = count.frames;
    frames(60 * 60);  // a minute
    EXPECT_EQ(count.frames - before, 60 * 60) << "every frame runs";
    EXPECT_EQ(pixel(4, 4), glm::ivec3(0, 0, 255)) << "no frame drawn out of sight";
    windowEvent(c.back);
    frames(1);
    EXPECT_FALSE(audio.muted());
    EXPECT_EQ(pixel(4, 4), glm::ivec3(0, 255, 0));
  }
  // Read after both rounds and before the quit, so the single pause counted below can come from
  // the quit alone.
  EXPECT_EQ(count.pauses, 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  frames(1);
  EXPECT_EQ(count.pauses, 1);
  EXPECT_TRUE(app().device().quitRequested());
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
  // No button release follows, as may happen when another window takes over. The touch has to end
  // by itself, or it would stay held.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_EQ(services.input.touch(0).phase, TouchPhase::Cancelled);
  mouse(SDL_MOUSEMOTION, 90, 90);  // not held any more: no touch
  frames(2);
  EXPECT_EQ(services.input.touchCount(), 0);
}

TEST_F(WindowEvents, AClickInTheWindowPressesTheButtonUnderIt) {
  SceneObject& canvas = scene().create("Canvas");
  // The same size as the window, so canvas units and window pixels match one to one and the mouse
  // positions below can be read as canvas points.
  canvas.add<Canvas>().referenceSize = glm::vec2(320, 180);
  scene().create("EventSystem").add<EventSystem>();
  SceneObject& b = scene().create("Button", &canvas);
  // Covers x from 70 to 130 and y from 35 to 65: (95, 45) is inside, while (200, 45) is well to
  // the right.
  b.add<UIRect>(glm::vec2(0.0f), glm::vec2(100, 50), glm::vec2(60, 30));
  b.add<UIImage>(colors::white);
  int clicks = 0;
  b.add<Button>([&clicks] { ++clicks; });
  frames(1);
  mouse(SDL_MOUSEBUTTONDOWN, 95, 45);
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, 95, 45);
  frames(1);
  // Down and up are both queued before the next frame, unlike the click above, and must still
  // leave the count at 1.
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
  // Left and up together would give (-1, 1), of length 1.41; the direction is scaled to length 1,
  // so each part is 0.7071. Up is positive y.
  EXPECT_NEAR(services.input.direction().x, -0.7071f, 1e-3f);
  EXPECT_NEAR(services.input.direction().y, 0.7071f, 1e-3f);
  key(SDL_KEYUP, SDLK_ESCAPE);
  frames(1);
  EXPECT_FALSE(services.input.backKeyHeld());
}

TEST_F(WindowEvents, ClosingTheWindowClosesTheApp) {
  // The window's own close event, where the test of the hidden window uses SDL_QUIT; both must end
  // in a quit request and a pause.
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  frames(1);
  EXPECT_TRUE(app().device().quitRequested());
  EXPECT_TRUE(app().paused()) << "gone to the background on the way out";
}

// Fullscreen covers the display and gives the window back its own size, window manager or not.
TEST_F(WindowEvents, FullscreenCoversTheDisplayAndTogglesBackToTheSameWindow) {
  WindowService& window = *services.window;
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  glm::ivec2 before(0);
  SDL_GetWindowSize(sdl, &before.x, &before.y);
  // If the window already had the size of the display, the size checks below would pass without
  // any change.
  ASSERT_NE(before, glm::ivec2(display.w, display.h));
  // The second round shows that leaving fullscreen puts everything back, so that the switch works
  // again from there.
  for (int round = 0; round < 2; ++round) {
    key(SDL_KEYDOWN, SDLK_F11);
    frames(1);
    EXPECT_TRUE(window.fullscreen());
    glm::ivec2 size(0);
    SDL_GetWindowSize(sdl, &size.x, &size.y);
    EXPECT_EQ(size, glm::ivec2(display.w, display.h));
    // The key comes up before it goes down again, so the second press is a fresh one and not a key
    // held since the first.
    key(SDL_KEYUP, SDLK_F11);
    key(SDL_KEYDOWN, SDLK_F11);
    frames(1);
    EXPECT_FALSE(window.fullscreen());
    SDL_GetWindowSize(sdl, &size.x, &size.y);
    EXPECT_EQ(size, before);
    // Stays in the queue until the next round's frame, which reads it ahead of that round's press.
    key(SDL_KEYUP, SDLK_F11);
  }
}

TEST_F(WindowEvents, KeepingTheScreenAwakeHoldsOffTheScreenSaver) {
  app().device().setScreenAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  // SDL keeps this setting for the whole process, not per window, so it has to be given back when
  // the app no longer needs the screen awake.
  app().device().setScreenAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace party
