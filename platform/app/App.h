#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/app/Device.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/app/Service.h"
#include "platform/scene/Scene.h"

namespace party {

struct AppOptions {
  std::string name;  // log prefix, to tell clients of one process apart
  std::uint64_t seed = 1;
  bool realClock = false;
  float frameSeconds = 1.0f / 60.0f;  // virtual clock only
  float physicsStep = 1.0f / 50.0f;
  int maxPhysicsStepsPerFrame = 8;
  std::filesystem::path dataDir;  // empty: the default data folder
  // Empty: the data folder when one is named, else the default settings folder.
  std::filesystem::path configDir;
  bool printLog = true;
  std::shared_ptr<Clock> clock;  // set: the frame times come from it instead (a replay's)
};

struct FrameTime {
  float delta = 0.0f;       // this frame's seconds
  float fixedDelta = 0.0f;  // one physics step
  double now = 0.0;         // seconds since start
  std::uint64_t frame = 0;
  bool inPhysicsStep = false;
  // What a timer adds: the physics step time inside a physics step, the frame time otherwise.
  float deltaTime() const { return inPhysicsStep ? fixedDelta : delta; }
};

// One client: its scene, clock, random source, log, device and services. No globals, so one
// process can hold several.
class App {
 public:
  explicit App(AppOptions options = {});
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  Scene& scene() { return *scene_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Device& device() { return device_; }
  const FrameTime& time() const { return time_; }
  const AppOptions& options() const { return options_; }

  // add<S>(args) registers S; add<Interface, S>(args) registers S and finds it as Interface too
  // (a real and a silent form behind one interface, chosen once at start-up).
  template <class I, class S = I, class... Args>
  S& add(Args&&... args) {
    static_assert(std::is_base_of_v<Service, S> && std::is_base_of_v<I, S>, "services derive from Service");
    check(find<I>() == nullptr, "a service of this type is already added");
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& service = *owned;
    index_[typeid(I)] = &service;
    index_[typeid(S)] = &service;
    services_.push_back(std::move(owned));
    return service;
  }
  template <class S>
  S* find() const {
    auto it = index_.find(typeid(S));
    return it == index_.end() ? nullptr : dynamic_cast<S*>(it->second);
  }
  template <class S>
  S& get() const {
    S* s = find<S>();
    check(s != nullptr, "a service this code needs was not added to the App");
    return *s;
  }

  void frame();
  // Frames until quit is asked, or at most maxFrames when that is positive.
  void run(std::int64_t maxFrames = -1);
  // Thread-safe: fn runs on the App's thread at the start of the next frame.
  void post(std::function<void()> fn);
  // Thread-safe: something posted waits for the next frame.
  bool hasPosted() const;
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Frames without their render step, as when a replay runs ahead to a round.
  void setDrawing(bool drawing) { drawing_ = drawing; }
  // The render step alone: the scene as it stands, drawn again.
  void redraw();

 private:
  void drainPosted();
  void physics(float dt);
  float waitForFrame();

  AppOptions options_;
  Log log_;
  Random random_;
  Device device_;
  std::shared_ptr<Clock> clock_;
  FrameTime time_;
  float accumulator_ = 0.0f;
  bool paused_ = false;
  bool drawing_ = true;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> index_;
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace party
