/*
 * Checks when trigger volumes report an entry, to whom, and that they block nothing. Volumes are
 * static two-unit boxes marked as triggers, and moving bodies are dropped, placed or carried into
 * them. ContactLog on either side shows the entries as "enter:Other" lines, which the tests count.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace party::test {
namespace {

class TriggerTest : public PhysicsFixture {
 protected:
  SceneObject& volume(const std::string& name, const Vec3& at) {
    SceneObject& o = scene().create(name);
    o.transform().setPosition(at);
    o.add<BoxCollider>(Vec3(2)).setTrigger(true);
    return o;
  }
};

TEST_F(TriggerTest, OneEntryPerArrivalOnBothSides) {
  SceneObject& zone = volume("Zone", {5, 0, 0});
  auto& zoneLog = zone.add<ContactLog>();
  SceneObject& mover = ball("Mover", {0, 0, 0});
  mover.get<RigidBody>()->setUseGravity(false);
  auto& moverLog = mover.add<ContactLog>();
  RigidBody& body = *mover.get<RigidBody>();
  // The zone spans x 4 to 6. Arrivals are the first 5 and the 5 after the return to 0; staying at
  // 5 or shifting to 5.5 inside the zone adds none, so two entries are expected.
  const std::vector<float> path{0, 5, 5, 0, 0, 5, 5.5f};
  int expected = 0;
  float last = 0;
  for (float x : path) {
    body.setPosition({x, 0, 0});
    frames(20);
    // Mirrors the rule under test: an entry is a change from outside to inside, not a step spent
    // inside.
    if (x >= 4.0f && last < 4.0f) ++expected;
    last = x;
    EXPECT_EQ(zoneLog.count("enter:Mover"), expected) << "at x " << x;
    EXPECT_EQ(moverLog.count("enter:Zone"), expected) << "at x " << x;
  }
  EXPECT_EQ(expected, 2);
  EXPECT_EQ(zoneLog.lines.size(), 2u);  // no contact calls for a trigger
}

TEST_F(TriggerTest, TriggerDoesNotBlockAndStaticColliderDoesNotEnterIt) {
  floor();
  volume("Zone", {0, 3, 0});
  SceneObject& wall = scene().create("StaticWall");
  wall.transform().setPosition({0, 3, 0});
  wall.add<BoxCollider>(Vec3(0.5f));
  auto& wallLog = wall.add<ContactLog>();
  // At x = 0.8 with a width of 0.3 the cube falls through the zone, which reaches x = 1, but
  // passes clear of the static wall, which ends at 0.25.
  SceneObject& cube = box("Cube", {0.8f, 6, 0}, Vec3(0.3f));
  auto& log = cube.add<ContactLog>();
  seconds(2);
  EXPECT_NEAR(cube.transform().position().y, 0.15f, 0.03f);
  EXPECT_EQ(log.count("enter:Zone"), 1);
  EXPECT_EQ(log.count("begin:Floor"), 1);
  EXPECT_TRUE(wallLog.lines.empty());
}

TEST_F(TriggerTest, TriggerCarriedByABodyEntersStaticVolumesAndSkipsItsOwnBody) {
  SceneObject& zone = volume("Zone", {0, 0, 0});
  auto& zoneLog = zone.add<ContactLog>();
  SceneObject& carrier = box("Carrier", {6, 0, 0});
  carrier.get<RigidBody>()->setKinematic(true);
  SceneObject& sensor = scene().create("Sensor", &carrier);
  // The sensor surrounds the carrier's own collider, yet both belong to one body, so no entry may
  // be logged between them.
  sensor.add<BoxCollider>(Vec3(1.5f)).setTrigger(true);
  auto& carrierLog = carrier.add<ContactLog>();
  frames(10);
  EXPECT_TRUE(carrierLog.lines.empty());
  carrier.transform().setPosition({0, 0, 0});
  frames(10);
  // Both the carrier's collider and its sensor meet the zone; the carrier hears both.
  EXPECT_EQ(zoneLog.count("enter:Carrier"), 1);
  EXPECT_EQ(zoneLog.count("enter:Sensor"), 1);
  EXPECT_EQ(carrierLog.count("enter:Zone"), 2);
}

TEST_F(TriggerTest, SwitchedOnLateItStillSeesWhoIsAlreadyInside) {
  SceneObject& zone = volume("Explosion", {0, 0, 0});
  BoxCollider& collider = *zone.get<BoxCollider>();
  // The volume starts switched off so that the mover is already inside, and not moving, when it
  // comes on. Overlap alone must then count as an entry.
  collider.setEnabled(false);
  SceneObject& mover = ball("Avatar", {0, 0, 0});
  mover.get<RigidBody>()->setUseGravity(false);
  auto& log = mover.add<ContactLog>();
  frames(10);
  EXPECT_TRUE(log.lines.empty());
  collider.setEnabled(true);
  frames(3);
  EXPECT_EQ(log.count("enter:Explosion"), 1);
}

TEST_F(TriggerTest, VolumeThatRemovesItselfOnEntryIsGoneForTheOtherSide) {
  SceneObject& zone = volume("Drop", {0, 0, 0});
  struct Vanish : Component {
    int* entries;
    explicit Vanish(int* n) : entries(n) {}
    void OnTriggerEnter(Collider&) override {
      // Counted before the removal, since that takes this component along with its object.
      ++*entries;
      scene().remove(object());
    }
  };
  int entries = 0;  // outside the component, which is freed with its object
  zone.add<Vanish>(&entries);
  // A Ref turns false once its object is gone, so it can be tested where a plain reference could
  // not.
  const Ref<SceneObject> zoneRef(&zone);
  SceneObject& mover = ball("Mover", {0, 0, 0});
  mover.get<RigidBody>()->setUseGravity(false);
  auto& log = mover.add<ContactLog>();
  frames(2);
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(zoneRef);
  frames(5);
  // The volume, made first, hears the pair first; once it is gone the mover is not told.
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace party::test
