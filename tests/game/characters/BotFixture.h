#pragma once
#include <array>
#include <string>

#include "content/objects/Avatars.h"
#include "game/characters/Bot.h"
#include "game/characters/HeldObject.h"
#include "game/characters/TransformViewFix.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/LevelRulesTable.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"

namespace party::test {

// The crown or the bomb as a bot sees it: an object with four holder flags.
struct FakeHeld : Component, HeldObject {
  std::array<bool, 4> flags{};
  const std::array<bool, 4>& holderFlags() const override { return flags; }
};

// A bot from its real template next to a match controller whose fields the test sets: the
// controller itself stays switched off, so only the bot's rules run.
class BotFixture : public AppFixture {
 protected:
  BotFixture() {
    app().add<PhysicsWorld>();
    app().add<AnimationSystem>();
    app().add<Navigation>(app());
    match = &scene().create("Manager2").add<Multiplayer>();
    match->setEnabled(false);
    match->giveLevels(makeLevelRules(match->levelParts()));
    content::addAvatarTemplates(scene());
  }

  // A 40 x 40 floor with its top at y = 0, walkable by the agents.
  SceneObject& floor() {
    SceneObject& level = scene().create("Livello");
    SceneObject& ground = scene().create("Pavimento", &level);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>(Vec3(40, 1, 40));
    app().get<Navigation>().addSurface(level);
    return level;
  }
  SceneObject& point(const std::string& name, const Vec3& at) {
    SceneObject& o = scene().create(name);
    o.transform().setPosition(at);
    return o;
  }
  FakeHeld& held(const std::string& name, const Vec3& at) { return point(name, at).add<FakeHeld>(); }

  // A bot standing at feet, in a round of the level; floating: no gravity, and its agent is off
  // unless a test switches it on, so that only its choices are seen.
  Bot& bot(int slot, const Vec3& feet, int level, bool floating = true) {
    SceneObject* carrier = scene().spawn("Bot" + std::to_string(slot), feet);
    frames(1);
    SceneObject& avatar = *carrier->findChild("Pg");
    body = avatar.get<RigidBody>();
    body->setUseGravity(!floating);
    body->setPosition(feet);
    setFlag(*match, &PhaseFlags::RoundInCorso, true);
    changeState(*match, [&](MatchState& st) { st.LivelloSel = level; });
    Bot& b = *avatar.get<Bot>();
    // Spawned without a room the copy is nobody's: its presence switched the brain off, and its
    // stream would steer it as a remote copy.
    b.setEnabled(true);
    avatar.get<TransformViewFix>()->setEnabled(false);
    return b;
  }
  // Switches the bot on as its first contact of the round does.
  void touch(Bot& b, const std::string& name = "Pavimento", const std::string& tag = "") {
    Contact c;
    c.name = name;
    c.tag = tag;
    b.OnContactBegin(c);
  }
  void untouch(Bot& b, const std::string& tag) {
    Contact c;
    c.tag = tag;
    b.OnContactEnd(c);
  }
  static bool running(const Bot& b) { return b.Animatore->getBool("Corsa"); }

  Multiplayer* match = nullptr;
  RigidBody* body = nullptr;
};

}  // namespace party::test
