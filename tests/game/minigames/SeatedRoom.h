#pragma once
#include <string>

#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/Collider.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// Four clients seated in one room with their avatars spawned. The match controllers are then
// switched off, so the objects under test meet no round rules of their own: only the room, the
// avatars and the streams run.
class SeatedRoom : public ::testing::Test {
 protected:
  SeatedRoom();

  content::Simulation& sim() { return sim_; }
  Multiplayer& match(int client) { return sim_.match(client); }
  Scene& sceneOf(int client) { return sim_.client(client).app->scene(); }
  // The client that owns the match controller's view, and one that does not.
  int owner() const { return owner_; }
  int other() const { return (owner_ + 1) % 4; }

  void frames(int n);
  // Lets a few stream ticks reach every client.
  void ticks() { frames(10); }
  // Spawns through the room service on the match owner, then waits for the copies everywhere.
  SceneObject& spawnOnOwner(const std::string& templateName, const Vec3& at, const Quat& rotation = Quat(1, 0, 0, 0));
  // The copy of a spawned object on a client, by its spawned name.
  SceneObject* copyOn(int client, const std::string& templateName);
  SceneObject& avatar(int client, int slot);
  // The solid collider of an avatar, as a touch would bring it.
  Collider& body(int client, int slot);

 private:
  TempDir dir_;
  content::Simulation sim_;
  int owner_ = -1;
};

}  // namespace party::test
