/*
 * Checks how a scene keeps its objects: lookup by name and tag, removal, reparenting, copies made
 * from templates, and the turns at which component hooks run. Removal comes in two steps that
 * several tests rely on: remove() empties every Ref to the object and hides it from lookups at
 * once, while flush() runs OnRemove and frees the slot. Hooks also need an order of calls, with
 * runPendingCreates() first so that new components have started, then forEachLive() or runHook().
 * Results are read through counters and logs owned by the test, which outlive the components that
 * write to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace party {
namespace {

// Counts through a pointer, because the component itself is gone by the time the test reads the
// number.
struct Counter : Component {
  int* removed;
  explicit Counter(int* r) : removed(r) {}
  void OnRemove() override { ++*removed; }
};

TEST(Scene, FindByNameSeesOnlyActiveObjectsInCreationOrder) {
  Scene s;
  SceneObject& levelA = s.create("LevelA");
  SceneObject& levelB = s.create("LevelB");
  SceneObject& spawnA = s.create("Spawn1", &levelA);
  SceneObject& spawnB = s.create("Spawn1", &levelB);
  EXPECT_EQ(s.find("Spawn1"), &spawnA);
  // Switching the parent off leaves spawnA's own flag alone, so the search falls through to
  // spawnB. Switching levelA on again brings spawnA back without a call on the child.
  levelA.setActive(false);
  EXPECT_EQ(s.find("Spawn1"), &spawnB) << "a child of an inactive parent is inactive";
  EXPECT_FALSE(spawnA.activeInHierarchy());
  EXPECT_TRUE(spawnA.activeSelf());
  levelB.setActive(false);
  EXPECT_EQ(s.find("Spawn1"), nullptr);
  levelA.setActive(true);
  EXPECT_EQ(s.find("Spawn1"), &spawnA);
  // The lookup must follow the new name at once. Nothing answers to the old one, since spawnB
  // still has it but sits under the inactive levelB.
  spawnA.setName("Renamed");
  EXPECT_EQ(s.find("Spawn1"), nullptr);
  EXPECT_EQ(s.find("Renamed"), &spawnA);
}

TEST(Scene, FindByTagFirstAndAll) {
  Scene s;
  SceneObject& a = s.create("a");
  SceneObject& b = s.create("b");
  SceneObject& c = s.create("c");
  a.setTag("Cubo");
  c.setTag("Cubo");
  EXPECT_EQ(s.findWithTag("Cubo"), &a);
  EXPECT_EQ(s.findAllWithTag("Cubo"), (std::vector<SceneObject*>{&a, &c}));
  // b gets the tag last yet comes before c in the result: the order is that of creation, not of
  // tagging.
  b.setTag("Cubo");
  a.setTag("Esa1");
  EXPECT_EQ(s.findAllWithTag("Cubo"), (std::vector<SceneObject*>{&b, &c}));
  c.setActive(false);
  EXPECT_EQ(s.findAllWithTag("Cubo"), (std::vector<SceneObject*>{&b}));
  EXPECT_EQ(s.findWithTag("Nothing"), nullptr);
}

TEST(Scene, RemovedObjectIsGoneAtOnceAndFreedAtFlush) {
  Scene s;
  int removed = 0;
  SceneObject& parent = s.create("Parent");
  SceneObject& child = s.create("Child", &parent);
  child.setTag("Pg1");
  parent.add<Counter>(&removed);
  child.add<Counter>(&removed);
  s.runPendingCreates();
  // Taken before the removal, as these handles can still be asked whether their target lives,
  // while the plain references must not be used after the flush.
  Ref<SceneObject> p = &parent, c = &child;
  s.remove(parent);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c) << "children go with their parent";
  EXPECT_EQ(s.find("Parent"), nullptr);
  EXPECT_EQ(s.findWithTag("Pg1"), nullptr);
  EXPECT_EQ(removed, 0) << "OnRemove waits for the flush";
  s.flush();
  // One OnRemove for the parent's component and one for the child's, though remove() was called on
  // the parent alone.
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(s.objectCount(), 0u);
}

TEST(Scene, RemoveAfterDelayKeepsTheEarliestTime) {
  struct Case {
    float first, second, gone;
  };
  // The first pair asks for 2 s and then 1 s, so the later call wins by being sooner; in the
  // second pair the later call asks for 3 s and changes nothing. A delay of 0 still waits for a
  // flush, which is why the second removeAfter() can dereference the handle.
  for (Case k : {Case{2.0f, 1.0f, 1.0f}, Case{1.0f, 3.0f, 1.0f}, Case{0.0f, 5.0f, 0.0f}}) {
    Scene s;
    Ref<SceneObject> o = &s.create("Timed");
    s.removeAfter(*o, k.first);
    s.removeAfter(*o, k.second);
    float t = 0;
    // Steps of 0.25 add up exactly in a float, so a delay of 1 is reached after four of them. The
    // limit of 10 ends the loop if the object stays.
    while (o && t < 10) {
      s.flush();
      // Leaves before the clock moves, so that t is the time at which the flush took the object.
      if (!o) break;
      s.advanceTime(0.25f);
      t += 0.25f;
    }
    EXPECT_FLOAT_EQ(t, k.gone) << "delays " << k.first << " then " << k.second;
  }
}

TEST(Scene, ReusedSlotNeverRevivesAnOldHandle) {
  Scene s;
  Ref<SceneObject> old = &s.create("Old");
  // Copied while the object lives, to compare with the handle of the object that takes over its
  // slot. The index comes out equal, so an index alone can't tell the old target from the new one.
  const Handle oldHandle = old.handle();
  s.remove(*old);
  s.flush();
  SceneObject& fresh = s.create("Fresh");
  EXPECT_EQ(fresh.handle().index, oldHandle.index) << "the slot is reused";
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST(Scene, RemovingDuringHooksIsSafe) {
  struct Remover : Component {
    Ref<SceneObject> victim;
    void OnFrame() override {
      // The check comes first because dereferencing a Ref whose target is gone ends the program.
      if (victim) scene().remove(*victim);
      // Removes its own object from inside its own hook; the component has to stay in memory until
      // the flush, since this call is still running on it.
      scene().remove(object());
    }
  };
  struct Frames : Component {
    int* count;
    explicit Frames(int* c) : count(c) {}
    void OnFrame() override { ++*count; }
  };
  Scene s;
  int victimFrames = 0;
  SceneObject& a = s.create("A");
  SceneObject& b = s.create("B");
  a.add<Remover>().victim = &b;
  b.add<Frames>(&victimFrames);
  s.runPendingCreates();
  // The Remover was attached first and so has its turn first. B is already removed when its own
  // turn comes, and its count stays 0.
  s.forEachLive([](Component& c) { c.OnFrame(); });
  EXPECT_EQ(victimFrames, 0) << "a component removed earlier in the same pass is skipped";
  s.flush();
  EXPECT_EQ(s.objectCount(), 0u);
}

TEST(Scene, ReparentingKeepsOrResetsWorldPlacement) {
  Scene s;
  SceneObject& holder = s.create("Holder");
  holder.transform().localPosition = {10, 0, 0};
  holder.transform().localRotation = eulerDegrees(0, 90, 0);
  SceneObject& crown = s.create("Corona");
  crown.transform().localPosition = {1, 2, 3};

  // With true the world placement is kept: the local values must be worked out anew against a
  // holder that is moved by 10 and turned by 90 degrees, so that the crown still stands at (1, 2,
  // 3).
  crown.setParent(&holder, true);
  const Vec3 kept = crown.transform().position();
  EXPECT_NEAR(kept.x, 1, 1e-4);
  EXPECT_NEAR(kept.y, 2, 1e-4);
  EXPECT_NEAR(kept.z, 3, 1e-4);

  crown.setParent(nullptr, true);
  crown.transform().localPosition = {0, 2.2f, 0};
  // With false the local values are kept and read from the new parent. The holder's turn about y
  // leaves (0, 2.2, 0) as it is, so the crown lands at (10, 2.2, 0).
  crown.setParent(&holder, false);
  EXPECT_NEAR(crown.transform().localPosition.y, 2.2f, 1e-5);
  EXPECT_NEAR(crown.transform().position().x, 10, 1e-4);
  EXPECT_NEAR(crown.transform().position().y, 2.2f, 1e-4);
  EXPECT_EQ(holder.findChild("Corona"), &crown);
}

TEST(Scene, EulerRoundTrip) {
  for (Vec3 e : {Vec3(0, -180, 0), Vec3(-90, 0, 0), Vec3(30, 45, 60), Vec3(10, -120, -20)}) {
    const Vec3 back = toEulerDegrees(eulerDegrees(e.x, e.y, e.z));
    // Compares rotations instead of angles, since one turn can be written in several ways: -180
    // and 180 about y are the same. A quaternion and its negative are also the same turn, hence
    // the absolute value of the dot product. The pitch of -90 is the case where yaw and roll turn
    // about one axis.
    const Quat a = eulerDegrees(e.x, e.y, e.z), b = eulerDegrees(back.x, back.y, back.z);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Scene, SpawnNamesTheCopyAndRefusesUnknownTemplates) {
  std::vector<std::string> lines;
  // Each line is copied into a string, because a string_view doesn't own its text and may not
  // outlast the call.
  Scene s(nullptr, [&](std::string_view l) { lines.emplace_back(l); });
  s.addTemplate("Corona", [](SceneObject& root) { root.scene().create("Gem", &root); });
  SceneObject* c = s.spawn("Corona", {1, 2, 3});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "Corona(Clone)");
  EXPECT_EQ(s.find("Corona(Clone)"), c);
  EXPECT_NE(c->findChild("Gem"), nullptr);
  EXPECT_EQ(c->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(s.spawn("Nope"), nullptr);
  // Exactly one line: the refused spawn reports the name it was asked for, and the successful one
  // before it logged nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Nope"), std::string::npos);
}

// A field holding a template handle spawns copies like a named spawn, under a parent too, and
// is refused once its template is removed or replaced.
TEST(Scene, ATemplateHandleSpawnsCopiesUntilItsTemplateGoes) {
  std::vector<std::string> lines;
  Scene s(nullptr, [&](std::string_view l) { lines.emplace_back(l); });
  const TemplateRef floors = s.addTemplate("PianiDiGioco", [](SceneObject& root) { root.scene().create("Piano1", &root); });
  EXPECT_TRUE(floors);
  EXPECT_EQ(s.templateRef("PianiDiGioco"), floors);
  SceneObject& level = s.create("Livello6");
  level.transform().localPosition = {10, 0, 0};
  // The position is given in world space even with a parent: (10, 0, 0.5) under a level at (10, 0,
  // 0) becomes the local (0, 0, 0.5).
  SceneObject* copy = floors.spawn({10, 0, 0.5f}, Quat(1, 0, 0, 0), &level);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "PianiDiGioco(Clone)");
  EXPECT_EQ(copy->parent(), &level);
  EXPECT_EQ(copy->transform().localPosition, Vec3(0, 0, 0.5f));
  EXPECT_NE(copy->findChild("Piano1"), nullptr);
  EXPECT_NE(floors.spawn(), nullptr) << "a second copy, as the return to the menu makes";

  // Adding under a name in use replaces the template. The old handle does not move on to the new
  // one, even though the name still finds a template.
  s.addTemplate("PianiDiGioco", [](SceneObject& root) { root.scene().create("Nuovo", &root); });
  EXPECT_FALSE(floors) << "the handle named the template that was replaced";
  EXPECT_EQ(floors.spawn(), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("PianiDiGioco"), std::string::npos);

  TemplateRef current = s.templateRef("PianiDiGioco");
  s.removeTemplate("PianiDiGioco");
  EXPECT_FALSE(current);
  EXPECT_EQ(current.spawn(), nullptr);
  // One line for each refused handle: floors gave the first, current the second.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_FALSE(s.templateRef("PianiDiGioco"));
  EXPECT_EQ(TemplateRef().spawn(), nullptr) << "an empty field spawns nothing";
}

TEST(Scene, OnCreateWaitsForActivationAndEnable) {
  struct Created : Component {
    int creates = 0, frames = 0;
    void OnCreate() override { ++creates; }
    void OnFrame() override { ++frames; }
  };
  Scene s;
  SceneObject& hidden = s.create("Hidden");
  hidden.setActive(false);
  SceneObject& inner = s.create("Inner", &hidden);
  // Two ways of being held back: c is off through its object's parent, d through its own enabled
  // flag. Neither may be created until its block is lifted.
  auto& c = inner.add<Created>();
  auto& d = s.create("Other").add<Created>();
  d.setEnabled(false);
  auto pass = [&] {
    s.runPendingCreates();
    s.forEachLive([](Component& x) { x.OnFrame(); });
  };
  pass();
  EXPECT_EQ(c.creates, 0);
  EXPECT_EQ(d.creates, 0);
  hidden.setActive(true);
  d.setEnabled(true);
  pass();
  pass();
  EXPECT_EQ(c.creates, 1);
  EXPECT_EQ(c.frames, 2);
  EXPECT_EQ(d.creates, 1);
  hidden.setActive(false);
  pass();
  hidden.setActive(true);
  pass();
  EXPECT_EQ(c.creates, 1) << "OnCreate runs once";
  // Two passes after the activation, none while hidden, one after the return: 2 + 0 + 1.
  EXPECT_EQ(c.frames, 3);
}

// A frame's walk follows what is live at each component's turn, in attach order, while the
// components before it switch others on and off, spawn, or come back after a pause.
TEST(Scene, HooksRunOnWhatIsLiveAtItsTurnInAttachOrder) {
  struct Log : Component {
    std::vector<std::string>* log;
    explicit Log(std::vector<std::string>* l) : log(l) {}
    void OnFrame() override { log->push_back(object().name()); }
    void OnAfterFrame() override { log->push_back(object().name() + "+"); }
  };
  struct Switcher : Log {
    using Log::Log;
    SceneObject* wake = nullptr;
    SceneObject* sleep = nullptr;
    void OnFrame() override {
      Log::OnFrame();
      if (wake) wake->setActive(true);
      if (sleep) sleep->setActive(false);
      // Adds a component while the walk is running, so the walk has to cope with its lists growing
      // under it.
      scene().create("Spawned").add<Log>(log);
    }
  };
  struct Quiet : Component {  // no frame hooks: never on the frame's lists
    int* pauses;
    explicit Quiet(int* p) : pauses(p) {}
    void OnPause(bool) override { ++*pauses; }
  };
  Scene s;
  std::vector<std::string> log;
  int pauses = 0;
  SceneObject& a = s.create("A");
  SceneObject& b = s.create("B");
  SceneObject& c = s.create("C");
  SceneObject& d = s.create("D");
  // Attached in the order B, A, C although the objects were created A, B, C, so the log shows
  // which of the two orders the walk follows.
  b.add<Log>(&log);
  auto& switcher = a.add<Switcher>(&log);
  c.add<Log>(&log);
  d.add<Quiet>(&pauses);
  auto pass = [&] {
    log.clear();
    s.runPendingCreates();
    s.runHook(Hook::Frame);
    s.runHook(Hook::AfterFrame);
  };
  pass();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C", "B+", "A+", "C+"}));
  c.setActive(false);
  switcher.wake = &c;   // after A: woken by A, it runs in the same walk
  switcher.sleep = &b;  // before A: it has run already
  pass();
  // B ran in the first walk before A switched it off, so it has a "B" but no "B+". The single
  // "Spawned" comes from the pass before; the one made in this pass shows up in the next, which
  // therefore logs two.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C", "Spawned", "A+", "C+", "Spawned+"}))
      << "what A spawns waits for the next creation pass";
  b.setActive(true);
  switcher.wake = switcher.sleep = nullptr;
  pass();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C", "Spawned", "Spawned", "B+", "A+", "C+", "Spawned+",
                                           "Spawned+"}))
      << "B is back in its own place, before A";
  s.forEachLive([](Component& x) { x.OnPause(true); });
  EXPECT_EQ(pauses, 1) << "a component with no frame hooks is still live";
}

TEST(SceneDeathTest, DereferencingAGoneRefIsACheckedError) {
  Scene s;
  Ref<SceneObject> r = &s.create("X");
  // No flush is needed: the removal alone makes the dereference an error. EXPECT_DEATH runs it in
  // a child process and matches the message it dies with.
  s.remove(*r);
  EXPECT_DEATH((void)r->name(), "target is gone");
}

}  // namespace
}  // namespace party
