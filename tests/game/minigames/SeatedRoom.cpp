/*
 * Brings four clients into one started match and finds which of them owns it, then gives tests the
 * means to step time, spawn objects and look up copies and avatars by name or tag. The lookups
 * depend on the constructor having waited for all seats.
 */
#include "tests/game/minigames/SeatedRoom.h"

#include "platform/net/NetClient.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace party::test {
namespace {

content::Simulation::Options roomOptions(const std::filesystem::path& dir) {
  content::Simulation::Options o;
  o.clients = 4;
  o.seed = 5;
  o.dataDir = dir;
  return o;
}

}  // namespace

SeatedRoom::SeatedRoom() : sim_(roomOptions(dir_.path()), wiring::inMemoryRooms()) {
  const bool seated = sim_.runUntil(
      [&] {
        for (int i = 0; i < 4; ++i)
          if (!match(i).PartitaIniziata) return false;
        return true;
      },
      20.0);
  EXPECT_TRUE(seated);
  sim_.run(5.0);  // the avatars, spawned high above their seats, land on them
  // The controllers are switched off only after the match has started and the avatars have landed,
  // as the wait above reads their state.
  for (int i = 0; i < 4; ++i) {
    match(i).setEnabled(false);
    if (match(i).VistaRete->isMine()) owner_ = i;
  }
  EXPECT_GE(owner_, 0) << "one client owns the match";
}

void SeatedRoom::frames(int n) {
  for (int k = 0; k < n; ++k) sim_.step();
}

SceneObject& SeatedRoom::spawnOnOwner(const std::string& templateName, const Vec3& at, const Quat& rotation) {
  SceneObject* spawned = sim_.client(owner_).app->get<NetClient>().spawn(templateName, at, rotation);
  check(spawned != nullptr, "the owner is in a room and the template exists");
  // Other clients get their copy only as the simulation runs, so it is stepped until each of the
  // four scenes has one.
  sim_.runUntil(
      [&] {
        for (int i = 0; i < 4; ++i)
          if (!copyOn(i, templateName)) return false;
        return true;
      },
      2.0);
  return *spawned;
}

// Null when that client has no such object, which tests also use to see that a copy is gone.
SceneObject* SeatedRoom::copyOn(int client, const std::string& templateName) {
  return sceneOf(client).find(templateName + "(Clone)");
}

SceneObject& SeatedRoom::avatar(int client, int slot) {
  SceneObject* found = sceneOf(client).findWithTag("Pg" + std::to_string(slot));
  check(found != nullptr, "every seat has its avatar");
  return *found;
}

Collider& SeatedRoom::body(int client, int slot) {
  return *avatar(client, slot).get<RigidBody>()->colliders().front();
}

}  // namespace party::test
