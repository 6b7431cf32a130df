/*
 * Checks an App's frame loop from outside: component hooks and service stages write into one
 * shared trace, so their order can be compared as a list. Other tests count fixed physics steps,
 * hand work over from another thread and run two apps side by side. The random and device tests
 * use their classes directly, without an app.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

using Trace = std::vector<std::string>;

struct Recorder : Component {
  // The test owns the trace and gives the same one to StageRecorder, which is what puts hooks and
  // stages into a single order.
  Trace* trace;
  explicit Recorder(Trace* t) : trace(t) {}
  void OnCreate() override { trace->push_back("create"); }
  void OnPhysicsStep() override { trace->push_back("physics"); }
  void OnFrame() override { trace->push_back("frame"); }
  void OnRootMotion() override { trace->push_back("root"); }
  void OnAfterFrame() override { trace->push_back("after"); }
  void OnPause(bool p) override { trace->push_back(p ? "pause" : "resume"); }
  void OnRemove() override { trace->push_back("remove"); }
};

// Stands in for the platform services, to show where their stages fall in the frame.
struct StageRecorder : Service {
  Trace* trace;
  App* app;
  StageRecorder(Trace* t, App* a) : trace(t), app(a) {}
  void pollInput() override { trace->push_back("input"); }
  void serviceNetwork() override { trace->push_back("network"); }
  void stepPhysics(float) override { trace->push_back("engine-step"); }
  void animate(float) override {
    trace->push_back("animate");
    // OnRootMotion is called from here, so "root" comes directly after "animate" in the trace.
    app->scene().forEachLive([](Component& c) { c.OnRootMotion(); });
  }
  void sendTicks() override { trace->push_back("ticks"); }
  void render() override { trace->push_back("render"); }
};

class AppTest : public test::AppFixture {};

TEST_F(AppTest, HooksRunInFrameOrder) {
  Trace trace;
  app().add<StageRecorder>(&trace, &app());
  SceneObject& o = scene().create("Rec");
  o.add<Recorder>(&trace);
  // 1/60 s frames and 1/50 s steps: the first frame has no step yet, the second has one.
  frames(2);
  // In a step the component hook runs before the engine's step, and both come before OnFrame. The
  // second frame reaches 2/60 s, which holds one step of 1/50 s, so the pair appears once.
  const Trace expected{"create", "input",  "network", "frame",  "animate", "root",    "after", "ticks",
                       "render", "input",   "network", "physics", "engine-step", "frame", "animate", "root",
                       "after",  "ticks",   "render"};
  EXPECT_EQ(trace, expected);
  trace.clear();
  app().setPaused(true);
  app().setPaused(false);
  // Removal is carried out late in the frame: "remove" is written after "ticks", although remove
  // was called before the frame began. The pause hooks, by contrast, write inside setPaused, ahead
  // of "input".
  scene().remove(o);
  frames(1);
  EXPECT_EQ(trace, (Trace{"pause", "resume", "input", "network", "engine-step", "animate", "ticks", "remove", "render"}))
      << "a removed component gets no step or frame calls, only OnRemove";
}

TEST_F(AppTest, PhysicsStepsFollowTheFixedStep) {
  struct Steps : Component {
    int n = 0;
    float seen = 0;
    void OnPhysicsStep() override {
      ++n;
      seen = app().time().deltaTime();
    }
  };
  auto& s = scene().create("S").add<Steps>();
  frames(300);  // 5 s of 1/60 frames at 1/50 steps
  // 5 s times 50 steps is 250; one step either way allows for rounding in the summed frame times.
  EXPECT_NEAR(s.n, 250, 1);
  EXPECT_FLOAT_EQ(s.seen, 1.0f / 50.0f) << "inside a step, timers add the step time";
  EXPECT_FLOAT_EQ(app().time().deltaTime(), 1.0f / 60.0f);
}

TEST_F(AppTest, PostedWorkRunsOnTheAppThread) {
  std::thread::id ran;
  std::thread worker([&] { app().post([&] { ran = std::this_thread::get_id(); }); });
  // The join makes it certain that the work has been posted and that reading ran does not race
  // with the worker. The still empty id then shows that post queues the work without running it.
  worker.join();
  EXPECT_EQ(ran, std::thread::id{});
  frames(1);
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(App, TwoAppsShareNothing) {
  test::TempDir dir;
  // Both apps get seed 7 but separate folders, so equal draws come from the seed and not from
  // shared state.
  App a(test::testOptions(dir.path() / "a", 7)), b(test::testOptions(dir.path() / "b", 7));
  a.scene().create("Manager2");
  EXPECT_EQ(b.scene().find("Manager2"), nullptr);
  // The draws are equal because both generators stand at the same place; the extra draw from a
  // afterwards moves a alone.
  EXPECT_EQ(a.random().range(0, 1000000), b.random().range(0, 1000000)) << "same seed, same draws";
  a.random().range(0, 10);
  a.log().write("only in a");
  EXPECT_FALSE(b.log().contains("only in a"));
  a.device().quit();
  EXPECT_FALSE(b.device().quitRequested());
  a.frame();
  EXPECT_EQ(b.time().frame, 0u);
}

TEST(Random, RangesIncludeBothEnds) {
  Random r(42);
  std::set<int> seen;
  // With four possible values, 2000 draws make a missing one practically impossible unless an end
  // is excluded. The fixed seed repeats the same draws on every run.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
  for (int i = 0; i < 2000; ++i) {
    const float f = r.range(-2.5f, 2.5f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 2.5f);
    const glm::vec3 p = r.insideUnitSphere();
    // The dot product is the squared length, and comparing it with 1 is the same as comparing the
    // length, without a root.
    ASSERT_LE(glm::dot(p, p), 1.0f);
  }
  // Equal ends are a valid range and give that one value.
  EXPECT_EQ(r.range(3, 3), 3);
}

TEST(Device, DataFolderAndSettings) {
  test::TempDir dir;
  // Neither nested folder exists yet, so the constructor has to create the whole path.
  Device d(dir.path() / "nested" / "party");
  EXPECT_TRUE(std::filesystem::is_directory(d.dataDir()));
  d.setReachableOverride(false);
  EXPECT_FALSE(d.internetReachable());
  d.setReachableOverride(true);
  EXPECT_TRUE(d.internetReachable());
  // Levels outside the list are held to its ends: 99 becomes the last index and -3 becomes 0.
  d.setQualityLevel(99);
  EXPECT_EQ(d.qualityLevel(), static_cast<int>(d.qualityNames().size()) - 1);
  d.setQualityLevel(-3);
  EXPECT_EQ(d.qualityLevel(), 0);
  EXPECT_EQ(defaultDataDir("/tmp/x"), std::filesystem::path("/tmp/x"));
}

}  // namespace
}  // namespace party
