#include "platform/app/App.h"

namespace party {

App::App(AppOptions options)
    : options_(std::move(options)),
      log_(options_.name, options_.printLog),
      random_(options_.seed),
      device_(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir,
              !options_.configDir.empty() ? options_.configDir
              : options_.dataDir.empty()  ? defaultConfigDir()
                                          : options_.dataDir) {
  if (options_.clock)
    clock_ = options_.clock;
  else if (options_.realClock)
    clock_ = std::make_unique<RealClock>();
  else
    clock_ = std::make_unique<VirtualClock>(options_.frameSeconds);
  time_.fixedDelta = options_.physicsStep;
  scene_ = std::make_unique<Scene>(this, [this](std::string_view line) { log_.write(line); });
}

App::~App() {
  scene_.reset();  // components release their service objects while the services still exist
  while (!services_.empty()) services_.pop_back();
}

void App::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

bool App::hasPosted() const {
  std::lock_guard lock(postedMutex_);
  return !posted_.empty();
}

void App::drainPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(postedMutex_);
    batch.swap(posted_);
  }
  for (auto& fn : batch) fn();
}

void App::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  scene_->forEachLive([paused](Component& c) { c.OnPause(paused); });
}

void App::physics(float dt) {
  accumulator_ += dt;
  int steps = 0;
  while (accumulator_ >= time_.fixedDelta && steps < options_.maxPhysicsStepsPerFrame) {
    time_.inPhysicsStep = true;
    scene_->runPendingCreates();
    scene_->runHook(Hook::PhysicsStep);
    for (auto& s : services_) s->stepPhysics(time_.fixedDelta);
    time_.inPhysicsStep = false;
    accumulator_ -= time_.fixedDelta;
    ++steps;
  }
  // Too far behind: drop the backlog rather than spiral.
  if (steps == options_.maxPhysicsStepsPerFrame) accumulator_ = 0.0f;
}

namespace {
// In the background nothing is drawn and nobody looks: a few frames a second keep the services
// (reminders, answers on their way) going at little cost.
constexpr int kBackgroundFrameRate = 5;
}  // namespace

float App::waitForFrame() {
  if (paused_) return clock_->nextFrame(kBackgroundFrameRate);
  const int target = device_.targetFrameRate();
  const int vsync = device_.vsyncRate();
  // Nothing drawn, no swap to wait on.
  const bool displayPaced = drawing_ && vsync > 0 && (target <= 0 || target >= vsync);
  return clock_->nextFrame(displayPaced && target <= 0 ? vsync : target, displayPaced);
}

void App::frame() {
  const float dt = waitForFrame();
  time_.delta = dt;
  time_.now += dt;
  ++time_.frame;

  drainPosted();
  // What was spawned or shown late last frame is created before it can miss this frame's input.
  scene_->runPendingCreates();
  for (auto& s : services_) s->pollInput();
  for (auto& s : services_) s->serviceNetwork();

  physics(dt);

  scene_->runPendingCreates();
  scene_->runHook(Hook::Frame);

  for (auto& s : services_) s->animate(dt);

  scene_->runPendingCreates();
  scene_->runHook(Hook::AfterFrame);

  for (auto& s : services_) s->sendTicks();

  scene_->advanceTime(dt);
  scene_->flush();
  if (drawing_) redraw();
}

void App::redraw() {
  for (auto& s : services_) s->render();
}

void App::run(std::int64_t maxFrames) {
  for (std::int64_t n = 0; !device_.quitRequested() && (maxFrames <= 0 || n < maxFrames); ++n) frame();
}

}  // namespace party
