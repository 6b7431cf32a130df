/*
 * Runs the replay window. Each pass reads the viewer's keys, plays as many recorded frames as the
 * elapsed time is worth, aims the extra camera and redraws once with a status line on top.
 * Recorded frames are stepped with drawing off, so their number does not depend on how many are
 * drawn. A jump to a round steps the same way, and a jump back rebuilds the client, after which
 * the camera, the labels and the frame keeping have to be set up again.
 */
#include "content/replay/ReplayViewer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/client/MatchRecord.h"
#include "content/replay/ReplayCamera.h"
#include "content/replay/ReplaySession.h"
#include "game/match/Multiplayer.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/window/ViewerKeys.h"
#include "platform/window/WindowService.h"

namespace party::content {

namespace {

constexpr std::array<float, 6> kSpeeds{0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
// An index into kSpeeds, not a factor: entry 2 is 1x.
constexpr int kNormalSpeed = 2;
constexpr int kFreeCamera = 5;
constexpr float kFreeSpeed = 12.0f;       // units per second
constexpr float kTurnPerPixel = 0.25f;    // degrees
constexpr int kMostFramesPerDraw = 240;   // 8x at 30 drawn frames a second
constexpr const char* kControls =
    "Space pause   - / + speed   1 2 3 round   F1-F4 follow a player   F5 free camera (WASD, Q/E, drag)   "
    "F6 own view   Esc leave";

// Rounds drawn so far in the match under way.
int roundOf(const Multiplayer& m) {
  // A level from 0 to 8 counts as drawn and anything else as not yet: levels 4, 7 and -1 give
  // round 2.
  int drawn = 0;
  for (int level : {m.state().LvRound1, m.state().LvRound2, m.state().LvRound3})
    drawn += (level >= 0 && level <= 8) ? 1 : 0;
  return drawn;
}

int finishedMatches(const Multiplayer& m) {
  const auto* record = m.object().get<MatchRecord>();
  return record ? static_cast<int>(record->finished().size()) : 0;
}

// camera_, status_ and controls_ point into the current client's scene. They last only until the
// session restarts, so restarts from here go through restart(), which replaces them.
class Viewer {
 public:
  explicit Viewer(ReplaySession& s) : session_(s) { dress(); }

  // Returns 2 when there is no window, 1 when the screenshot could not be saved and 0 otherwise.
  // Leaving by key still saves the screenshot that was asked for.
  int run(const WatchOptions& o) {
    const std::int64_t draws = o.draws;
    const std::filesystem::path& screenshot = o.screenshot;
    if (!session_.client().gl) {
      std::fprintf(stderr, "replay: no window could be opened; use --headless\n");
      return 2;
    }
    keepFrames_ = !screenshot.empty();
    session_.client().gl->keepFrames(keepFrames_);
    ViewerKeys keys;
    // The starting round and view go through take() like key presses, so they follow the same
    // order: jump first, then view.
    ViewerAsk start;
    start.round = o.round;
    start.follow = o.view;
    take(start);
    auto last = std::chrono::steady_clock::now();
    for (std::int64_t drawn = 0; draws <= 0 || drawn < draws; ++drawn) {
      // The window goes with the client when a jump back makes it again: asked for each frame.
      WindowService* window = app().find<WindowService>();
      if (!window) return 2;
      const ViewerAsk ask = keys.poll(*window);
      if (ask.quit) break;
      const auto now = std::chrono::steady_clock::now();
      // The cap keeps a stall or a long jump from being caught up afterwards: ten seconds spent
      // jumping count as 0.25, which is 2 recorded seconds at 8x.
      const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
      last = now;
      take(ask);
      advance(dt);
      aim(ask, dt);
      show();
      session_.client().app->redraw();
    }
    if (screenshot.empty()) return 0;
    // Asked for again, since a jump may have replaced the client since the start.
    GlRenderer* gl = session_.client().gl;
    const Status saved = gl ? gl->saveLastFrame(screenshot) : Status(Failure{"the window went away"});
    if (!saved) std::fprintf(stderr, "replay: %s\n", saved.error().c_str());
    return saved ? 0 : 1;
  }

 private:
  App& app() { return *session_.client().app; }

  // The camera and the lines over the game; made again whenever the client is.
  void dress() {
    Scene& scene = app().scene();
    camera_ = &makeReplayCamera(scene);
    // With view 0 this camera is off and the game's own view shows.
    camera_->setEnabled(follow_ != 0);
    SceneObject& hud = scene.create("ReplayHud");
    hud.add<Canvas>().sortOrder = 950;
    UIRect::stretch(hud);
    const auto line = [&](const char* name, glm::vec2 anchor, glm::vec2 offset, float size) -> UIText& {
      SceneObject& o = scene.create(name, &hud);
      o.add<UIRect>(anchor, offset, glm::vec2(1240, 34));
      o.add<UIImage>(Color{0.0f, 0.0f, 0.0f, 0.55f}).raycastTarget = false;
      SceneObject& t = scene.create("Text", &o);
      UIRect::stretch(t);
      UIText& text = t.add<UIText>(std::string(), size, colors::white);
      text.alignment = TextAlign::Left;
      return text;
    };
    status_ = &line("ReplayStatus", {0.5f, 0.0f}, {0, 170}, 22);  // under the names and score boxes
    controls_ = &line("ReplayControls", {0.5f, 1.0f}, {0, -24}, 18);
    controls_->text = kControls;
  }

  void take(const ViewerAsk& ask) {
    if (ask.togglePause) paused_ = !paused_;
    // The index stops at both ends: from 4x, three steps up still give 8x.
    speed_ = std::clamp(speed_ + ask.speedSteps, 0, static_cast<int>(kSpeeds.size()) - 1);
    // The jump first: a free camera starts where the game's own view is once there, not where
    // it was before (over the menu, when the replay starts).
    if (ask.round > 0) jump(ask.round);
    // A negative value leaves the view alone. The free camera is placed only on entering it, so
    // asking for it again keeps its position.
    if (ask.follow >= 0) {
      if (ask.follow == kFreeCamera && follow_ != kFreeCamera) startFree();
      follow_ = ask.follow;
    }
  }

  // budget_ holds recorded seconds owed, and each frame costs its own recorded delta. At 2x a pass
  // of 0.02 s adds 0.04: with frames of 0.016 two are played and 0.008 waits for the next pass.
  void advance(float dt) {
    if (paused_ || session_.frame() >= session_.frames()) return;
    budget_ += dt * kSpeeds[static_cast<std::size_t>(speed_)];
    app().setDrawing(false);
    // Frames beyond the cap are not lost, as their time stays in budget_.
    for (int n = 0; n < kMostFramesPerDraw && session_.frame() < session_.frames(); ++n) {
      const float next = session_.recording().frames[session_.frame()].delta;
      if (budget_ < next) break;
      budget_ -= next;
      session_.step();
    }
    app().setDrawing(true);
  }

  // Runs ahead, undrawn, to the countdown of round k of the match under way; back means from
  // the start again.
  void jump(int k) {
    Multiplayer& m = session_.match();
    const int match = finishedMatches(m), round = roundOf(m);
    // In the same round, only Draw and Seated still lie before the countdown. From round 2 in
    // play, asking for 2 starts over while asking for 3 plays on.
    const bool past = round > k || (round == k && m.phase() != Multiplayer::Phase::Draw &&
                                    m.phase() != Multiplayer::Phase::Seated);
    const std::size_t from = session_.frame();
    // Fetches the match each time, because a restart replaces the one m refers to. The count of
    // finished matches must be unchanged, so round k of a later match does not qualify.
    const auto reached = [&] {
      Multiplayer& now = session_.match();
      return finishedMatches(now) == match && roundOf(now) == k && now.phase() == Multiplayer::Phase::Countdown;
    };
    if (past) restart();
    app().setDrawing(false);
    while (!reached() && session_.step()) {
    }
    if (!reached()) {  // not in the recording: back where the viewer was
      note_ = "round " + std::to_string(k) + " is not in the recording";
      restart();
      // There is no saved state to return to, so the old position is reached by playing the same
      // number of frames again.
      while (session_.frame() < from && session_.step()) {
      }
    } else {
      note_.clear();
    }
    app().setDrawing(true);
    // Drops leftover time, so the next pass does not start with time owed from before the jump.
    budget_ = 0.0f;
  }

  void restart() {
    session_.restart();
    if (session_.client().gl) session_.client().gl->keepFrames(keepFrames_);
    dress();
  }

  // From the view on screen now. Not any camera marked main: the last one found was often the
  // menu's, switched off and far from the level.
  void startFree() {
    // Without a renderer or a main camera, free_ keeps its last position; the angles are reset
    // either way.
    const Renderer* renderer = app().find<Renderer>();
    if (const Camera* main = renderer ? renderer->mainCamera() : nullptr) free_ = main->object().transform().position();
    yaw_ = 0.0f, pitch_ = 35.0f;
  }

  // dt is real time, not recorded time, so the free camera moves while the replay is paused and at
  // one pace at every speed.
  void aim(const ViewerAsk& ask, float dt) {
    camera_->setEnabled(follow_ != 0);
    Transform& t = camera_->object().transform();
    if (follow_ == kFreeCamera) {
      yaw_ += ask.look.x * kTurnPerPixel;
      pitch_ = std::clamp(pitch_ + ask.look.y * kTurnPerPixel, -89.0f, 89.0f);
      const Quat turn = eulerDegrees(pitch_, yaw_, 0.0f);
      // Sideways and forward moves follow the look direction, while up and down stay on the
      // world's vertical whatever the pitch.
      free_ += turn * Vec3(ask.move.x, 0.0f, ask.move.z) * kFreeSpeed * dt + Vec3(0, ask.move.y, 0) * kFreeSpeed * dt;
      lookFreely(t, free_, pitch_, yaw_);
      return;
    }
    if (follow_ < 1 || follow_ > 4) return;
    // Looked up by tag on each pass, "Pg1" to "Pg4"; with no such avatar the camera stays where it
    // was.
    SceneObject* avatar = app().scene().findWithTag("Pg" + std::to_string(follow_));
    if (!avatar) return;
    followFromBehind(t, avatar->transform().position());
  }

  void show() {
    Multiplayer& m = session_.match();
    const std::size_t frame = session_.frame(), frames = session_.frames();
    char speed[16];
    std::snprintf(speed, sizeof speed, "%gx", static_cast<double>(kSpeeds[static_cast<std::size_t>(speed_)]));
    std::string view = follow_ == 0 ? "own view" : follow_ == kFreeCamera ? "free camera" : "following slot " + std::to_string(follow_);
    // The match under way is one more than those finished, and before any draw the round still
    // reads 1.
    std::string line = std::string("Replay   ") + (paused_ ? "paused" : speed) + "   match " +
                       std::to_string(finishedMatches(m) + 1) + ", round " + std::to_string(std::max(1, roundOf(m))) +
                       " (" + m.phaseName() + ")   " + view + "   frame " + std::to_string(frame) + " of " +
                       std::to_string(frames);
    if (frame >= frames) line += "   end of the recording";
    if (!note_.empty()) line += "   " + note_;
    status_->text = line;
  }

  ReplaySession& session_;
  Camera* camera_ = nullptr;
  UIText* status_ = nullptr;
  UIText* controls_ = nullptr;
  bool paused_ = false;
  bool keepFrames_ = false;
  int speed_ = kNormalSpeed;
  // 0 for the game's own view, 1 to 4 for a slot, kFreeCamera for the free camera.
  int follow_ = 0;
  float budget_ = 0.0f;
  Vec3 free_{0.0f, 20.0f, -20.0f};
  float yaw_ = 0.0f, pitch_ = 35.0f;
  // Tells of a jump that failed, and stays on the status line until one succeeds.
  std::string note_;
};

}  // namespace

int watchReplay(ReplaySession& session, const WatchOptions& options) { return Viewer(session).run(options); }

}  // namespace party::content
