/*
 * Turns the window's pending SDL events into one ViewerAsk per frame. poll drains the queue, key
 * maps each fresh key press to a request, and the held movement keys are read last. Every poll
 * starts from an empty ask, so a request lasts one frame and only dragging_ is remembered between
 * calls. Fullscreen is not part of the ask: key applies it to the window at once.
 */
#include "platform/window/ViewerKeys.h"

#include <SDL.h>

#include "platform/window/WindowService.h"

namespace party {

namespace {

void key(SDL_Keycode k, ViewerAsk& ask, WindowService& window) {
  switch (k) {
    case SDLK_SPACE: ask.togglePause = true; break;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: case SDLK_PERIOD: ++ask.speedSteps; break;
    case SDLK_MINUS: case SDLK_KP_MINUS: case SDLK_COMMA: --ask.speedSteps; break;
    case SDLK_1: ask.round = 1; break;
    case SDLK_2: ask.round = 2; break;
    case SDLK_3: ask.round = 3; break;
    case SDLK_F1: ask.follow = 1; break;
    case SDLK_F2: ask.follow = 2; break;
    case SDLK_F3: ask.follow = 3; break;
    case SDLK_F4: ask.follow = 4; break;
    case SDLK_F5: ask.follow = 5; break;
    case SDLK_F6: case SDLK_0: ask.follow = 0; break;
    case SDLK_F11: window.setFullscreen(!window.fullscreen()); break;
    case SDLK_ESCAPE: ask.quit = true; break;
    default: break;
  }
}

}  // namespace

ViewerAsk ViewerKeys::poll(WindowService& window) {
  ViewerAsk ask;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: ask.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) ask.quit = true;
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding Space toggles the pause once instead of flickering.
        if (!e.key.repeat) key(e.key.keysym.sym, ask, window);
        break;
      case SDL_MOUSEBUTTONDOWN: dragging_ = true; break;
      case SDL_MOUSEBUTTONUP: dragging_ = false; break;
      case SDL_MOUSEMOTION:
        if (dragging_) ask.look += glm::vec2(e.motion.xrel, e.motion.yrel);
        break;
      default: break;
    }
  }
  // Read after the loop, because SDL_PollEvent pumps the events that update this array.
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  // Opposite keys cancel out: D and A held together give 1 - 1 = 0.
  const auto axis = [held](SDL_Scancode plus, SDL_Scancode minus) {
    return (held[plus] ? 1.0f : 0.0f) - (held[minus] ? 1.0f : 0.0f);
  };
  ask.move = {axis(SDL_SCANCODE_D, SDL_SCANCODE_A), axis(SDL_SCANCODE_E, SDL_SCANCODE_Q),
              axis(SDL_SCANCODE_W, SDL_SCANCODE_S)};
  return ask;
}

}  // namespace party
