#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Check.h"
#include "platform/net/NetClient.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// Every client of the simulation has its seat: the room closed and the match began.
inline bool allSeated(content::Simulation& sim) {
  for (int i = 0; i < sim.size(); ++i)
    if (!sim.match(i).flags().PartitaIniziata) return false;
  return true;
}

// Four clients seated in one room, their avatars spawned and landed on their seats, every avatar
// with a copy on every client and one client owning the match controller's view.
class SeatedRoom : public ::testing::Test {
 public:
  struct Options {
    std::uint64_t seed = 5;
    double landing = 5.0;  // seconds after the seating: the avatars are spawned high above their seats
    // Off, the match controllers stop once seated, so the objects under test meet no round rules
    // of their own: only the room, the avatars and the streams run.
    bool matchesRun = false;
  };

 protected:
  SeatedRoom() : SeatedRoom(Options{}) {}
  explicit SeatedRoom(Options options) : sim_(roomOptions(options.seed, dir_.path()), wiring::inMemoryRooms()) {
    EXPECT_TRUE(sim_.runUntil([&] { return allSeated(sim_); }, 20.0)) << "four clients seated";
    sim_.run(options.landing);
    for (int i = 0; i < 4; ++i) {
      if (!options.matchesRun) match(i).setEnabled(false);
      if (match(i).matchOwner()) owner_ = i;
    }
    EXPECT_GE(owner_, 0) << "one client owns the match";
  }

  content::Simulation& sim() { return sim_; }
  Multiplayer& match(int client) { return sim_.match(client); }
  Scene& sceneOf(int client) { return sim_.client(client).app->scene(); }
  // The client that owns the match controller's view, and one that does not.
  int owner() const { return owner_; }
  int other() const { return (owner_ + 1) % 4; }

  void frames(int n) {
    for (int k = 0; k < n; ++k) sim_.step();
  }
  // Lets a few stream ticks reach every client.
  void ticks() { frames(10); }
  // Spawns through the room service on the match owner, then waits for the copies everywhere.
  SceneObject& spawnOnOwner(const std::string& templateName, const Vec3& at, const Quat& rotation = Quat(1, 0, 0, 0)) {
    SceneObject* spawned = sim_.client(owner_).app->get<NetClient>().spawn(templateName, at, rotation);
    check(spawned != nullptr, "the owner is in a room and the template exists");
    sim_.runUntil(
        [&] {
          for (int i = 0; i < 4; ++i)
            if (!copyOn(i, templateName)) return false;
          return true;
        },
        2.0);
    return *spawned;
  }
  // The copy of a spawned object on a client, by its spawned name.
  SceneObject* copyOn(int client, const std::string& templateName) {
    return sceneOf(client).find(templateName + "(Clone)");
  }
  SceneObject& avatar(int client, int slot) {
    SceneObject* found = sceneOf(client).findWithTag("Pg" + std::to_string(slot));
    check(found != nullptr, "every seat has its avatar");
    return *found;
  }
  // The solid collider of an avatar, as a touch would bring it.
  Collider& body(int client, int slot) { return *avatar(client, slot).get<RigidBody>()->colliders().front(); }

 private:
  static content::Simulation::Options roomOptions(std::uint64_t seed, const std::filesystem::path& dir) {
    content::Simulation::Options o;
    o.clients = 4;
    o.seed = seed;
    o.dataDir = dir;
    return o;
  }

  TempDir dir_;
  content::Simulation sim_;
  int owner_ = -1;
};

}  // namespace party::test
