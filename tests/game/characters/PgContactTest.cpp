/*
 * Runs four simulated clients in one room and checks what an avatar's contacts do on each of them.
 * Most tests call the handlers of Pg directly on one client's copy of an avatar, with a tagged
 * object made for the purpose, and then read that client's match state, scene and sounds. Two
 * rules recur: scores and falls change only on the match owner, while personal feedback, such as a
 * price text or the spectator camera, appears only where the avatar is the local one. Tests that
 * need the owner's count or a name on the other clients step the simulation until it shows there.
 */
#include <gtest/gtest.h>

#include "content/objects/HexagonTile.h"
#include "game/characters/Pg.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UIImage.h"
#include "tests/support/ChangeState.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// Slot n lands at index n - 1, which lets a test compare all four flags in one check.
std::array<bool, 4> fallFlags(const Multiplayer& m) {
  return {m.state().Caduto[Slot(1)], m.state().Caduto[Slot(2)], m.state().Caduto[Slot(3)], m.state().Caduto[Slot(4)]};
}

// Four clients seated in one room with their match controllers running: each client's own avatar
// is the local one.
class PgContacts : public test::SeatedRoom {
 protected:
  PgContacts() : SeatedRoom({.seed = 21, .landing = 3.0, .matchesRun = true}) {}
  // Clients count from 0 and slots from 1, so rules(0, 1) is the first client's copy of the avatar
  // in slot 1.
  Pg& rules(int client, int slot) { return *avatar(client, slot).get<Pg>(); }
  int localSlot(int client) { return match(client).seats().NumGiocatore; }
  // Some slot that is not this client's own.
  int remoteSlot(int client) { return localSlot(client) % 4 + 1; }

  // A trigger volume with a tag, as the levels build them.
  SceneObject& volume(int client, const std::string& tag, Vec3 at) {
    SceneObject& o = sceneOf(client).create(tag);
    o.setTag(tag);
    o.transform().localPosition = at;
    o.add<BoxCollider>(Vec3(2.0f)).setTrigger(true);
    return o;
  }
  // The renderer sits on a child object and the trigger on the parent, so shown has to look for
  // the material among the children.
  SceneObject& tile(int client, const MaterialPtr& look) {
    SceneObject& o = volume(client, "Cubo", {5, 0, 7});
    sceneOf(client).create("Mesh", &o).add<MeshRenderer>(PrimitiveMesh::Box, look);
    return o;
  }
  static MaterialPtr shown(const SceneObject& tile) { return tile.getInChildren<MeshRenderer>()->material; }
  // Fills in just the object, name and tag of a contact, so a handler can be called without
  // waiting for physics to report one.
  static Contact touch(SceneObject& o) {
    Contact c;
    c.object = &o;
    c.name = o.name();
    c.tag = o.tag();
    return c;
  }
  bool playing(int client, const char* sound) { return sceneOf(client).find(sound)->get<AudioSource>()->isPlaying(); }
};

TEST_F(PgContacts, PaintingMovesPointsOnTheOwnerOnlyAndColoursTheTileEverywhere) {
  struct Case {
    int before;  // slot whose colour the tile shows, 0 neutral
    std::array<int, 4> ownerScores;
  };
  // Slot 1 paints: a neutral tile gives +1; slot 3's tile moves a point from 3 to 1 (below zero).
  for (const Case& k : {Case{0, {1, 0, 0, 0}}, Case{3, {1, 0, -1, 0}}}) {
    for (int client : {owner(), other()}) {
      SCOPED_TRACE(testing::Message() << "before " << k.before << (client == owner() ? " on the owner" : " elsewhere"));
      Pg& painter = rules(client, 1);
      // Scores start from zero on each client and for each case, so the expected values are the
      // plain change: painting over slot 3's tile gives 0 + 1 for slot 1 and 0 - 1 for slot 3.
      changeState(match(client), [&](MatchState& st) { st.PuntAttualiRound = {}; });
      const MaterialPtr neutral = makeMaterial("Neutro", colors::grey);
      // Indexed by the case's before value: 0 is the neutral look and 3 is the colour of slot 3.
      const std::array<MaterialPtr, 5> looks{neutral, painter.MinigiocoCol.Col1, painter.MinigiocoCol.Col2,
                                             painter.MinigiocoCol.Col3, painter.MinigiocoCol.Col4};
      SceneObject& t = tile(client, looks[static_cast<std::size_t>(k.before)]);
      painter.OnTriggerEnter(*t.get<BoxCollider>());
      // Read straight after the handler with no simulation step between, so the zeros expected
      // elsewhere show that the handler itself scored nothing there.
      EXPECT_EQ(match(client).state().PuntAttualiRound, (client == owner() ? k.ownerScores : std::array<int, 4>{}));
      EXPECT_EQ(shown(t), painter.MinigiocoCol.Col1);
      SceneObject* splash = sceneOf(client).find("FxColore1(Clone)");
      ASSERT_NE(splash, nullptr);
      EXPECT_EQ(splash->transform().position(), t.transform().position() + Vec3(0, 0.1f, 0));
      EXPECT_EQ(playing(client, "SuonoColoraCasella"), localSlot(client) == 1) << "only the painter hears it";
      // Each client is used again in the second case, where a splash left behind could be found in
      // place of the new one.
      sceneOf(client).remove(*splash);
      sceneOf(client).remove(t);
    }
  }
}

TEST_F(PgContacts, ATileOfTheOwnColourOrAnAvatarWithoutASlotChangesNothing) {
  Pg& painter = rules(owner(), 2);
  SceneObject& own = tile(owner(), painter.MinigiocoCol.Col2);
  painter.OnTriggerEnter(*own.get<BoxCollider>());
  const MaterialPtr neutral = makeMaterial("Neutro", colors::grey);
  // A neutral tile would score for an avatar with a slot, so the missing tag is what stops it
  // here.
  SceneObject& plain = tile(owner(), neutral);
  Pg& untagged = rules(owner(), 3);
  untagged.object().setTag("Untagged");
  untagged.OnTriggerEnter(*plain.get<BoxCollider>());
  sim().step();
  EXPECT_EQ(match(owner()).state().PuntAttualiRound, (std::array<int, 4>{}));
  EXPECT_EQ(shown(plain), neutral);
  EXPECT_EQ(sceneOf(owner()).find("FxColore2(Clone)"), nullptr);
  EXPECT_EQ(sceneOf(owner()).find("FxColore3(Clone)"), nullptr);
  EXPECT_FALSE(playing(owner(), "SuonoColoraCasella"));
}

TEST_F(PgContacts, EachDropPaysItsPriceAndAnUnknownOneRepeatsTheLast) {
  const std::pair<const char*, int> prices[] = {{"Teschio", -15}, {"Dinamite", -5},   {"Caramella", 2}, {"Moneta", 4},
                                                {"Orologio", 8},  {"SaccaSoldi", 12}, {"Trofeo", 15},   {"Gemma", 20}};
  // Has the tag of a drop but a name without a price, for the last check of this test.
  sceneOf(owner()).addTemplate("Sasso", [](SceneObject& root) { root.setTag("Drop"); });
  // The next slot after the owner's own, wrapping from 4 to 1. The owner must count drops for
  // avatars that are not its local one.
  const int slot = remoteSlot(owner());
  Pg& taker = rules(owner(), slot);
  // The owner counts the drop; every client shows the owner's count a few ticks later.
  const auto everyoneShows = [&](int score) {
    return sim().runUntil(
        [&] {
          for (int i = 0; i < 4; ++i)
            if (match(i).state().PuntAttualiRound[Slot(slot)] != score) return false;
          return true;
        },
        1.0);
  };
  for (const auto& [name, price] : prices) {
    // Waiting until all four clients show 0 keeps a score left from the previous item from
    // satisfying the check for this one.
    changeState(match(owner()), [&](MatchState& st) { st.PuntAttualiRound = {}; });
    ASSERT_TRUE(everyoneShows(0)) << name;
    SceneObject* item = sceneOf(owner()).spawn(name, {50, 20, 50});
    ASSERT_NE(item, nullptr) << name;
    taker.OnContactBegin(touch(*item));
    EXPECT_EQ(match(owner()).state().PuntAttualiRound[Slot(slot)], price) << name;
    EXPECT_EQ(sceneOf(owner()).find(std::string(name) + "(Clone)"), nullptr) << "taken off the field";
    EXPECT_TRUE(everyoneShows(price)) << name;
  }
  // The gem came last in the list and paid 20, and the score is not cleared in between, so the
  // unknown drop brings it to 20 + 20 = 40. Reordering the prices would change this result.
  taker.OnContactBegin(touch(*sceneOf(owner()).spawn("Sasso")));
  EXPECT_EQ(match(owner()).state().PuntAttualiRound[Slot(slot)], 20 + 20);
  EXPECT_TRUE(everyoneShows(20 + 20));
  EXPECT_EQ(sceneOf(owner()).find("NumeroPositivo(Clone)"), nullptr) << "a remote avatar shows no price";
}

TEST_F(PgContacts, ASkullShowsMinusFifteenOnlyToItsTakerAndIsGoneEverywhere) {
  const int taker = other();
  const int slot = localSlot(taker);
  // The match owner drops a skull on the taker's head; every client's copy falls on its copy.
  const Vec3 head = avatar(owner(), slot).transform().position() + Vec3(0, 2.6f, 0);
  // Spawned through the network client, so every client gets its own copy. No handler is called by
  // hand here: the falling skull has to make the contact itself.
  ASSERT_NE(sim().client(owner()).app->get<NetClient>().spawn("Teschio", head, Quat(1, 0, 0, 0)), nullptr);
  const bool gone = sim().runUntil(
      [&] {
        for (int i = 0; i < 4; ++i)
          if (sceneOf(i).find("Teschio(Clone)")) return false;
        return true;
      },
      3.0);
  ASSERT_TRUE(gone) << "every copy is removed";
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    SceneObject* text = sceneOf(i).find("NumeroNegativo(Clone)");
    // Both ways are checked: the taker must have the text, and the other three must not.
    EXPECT_EQ(text != nullptr, i == taker);
    EXPECT_EQ(playing(i, "SuonoDropNegativo"), i == taker);
    if (text) {
      EXPECT_EQ(text->getInChildren<TextMesh>()->text, "-15");
    }
  }
  // The pickup is seen at once, but the owner's count needs some time to reach the other clients.
  sim().run(0.5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(match(i).state().PuntAttualiRound[Slot(slot)], -15) << i;
  sim().run(1.0);
  EXPECT_EQ(sceneOf(taker).find("NumeroNegativo(Clone)"), nullptr) << "the text goes after about a second";
}

TEST_F(PgContacts, ReachingTheFinishScoresTheRemainingSecondsOnTheOwner) {
  struct Case {
    float left;
    int score;
  };
  // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14, while 12.51 is past the
  // half and gives 13. With 0.4 seconds left the score is 0.
  for (const Case& k : {Case{12.5f, 12}, Case{13.5f, 14}, Case{12.51f, 13}, Case{0.4f, 0}}) {
    for (int client : {owner(), other()}) {
      SCOPED_TRACE(testing::Message() << k.left << (client == owner() ? " on the owner()" : " elsewhere"));
      // Starting from 3 shows that the finish replaces the score instead of adding to it: 12.5
      // seconds give 12, not 15.
      changeState(match(client), [&](MatchState& st) { st.PuntAttualiRound = {3, 3, 3, 3}; });
      // Finishing also marks the slot as fallen on the owner, so the flag has to be cleared before
      // the next case.
      changeState(match(client), [&](MatchState& st) { st.Caduto[Slot(2)] = false; });
      changeState(match(client), [&](MatchState& st) { st.TempoLivello = k.left; });
      rules(client, 2).OnTriggerEnter(*volume(client, "Arrivo", {0, -50, 0}).get<BoxCollider>());
      const bool applies = client == owner();
      EXPECT_EQ(match(client).state().PuntAttualiRound, (std::array<int, 4>{3, applies ? k.score : 3, 3, 3}));
      EXPECT_EQ(match(client).state().Caduto[Slot(2)], applies);
    }
  }
}

TEST_F(PgContacts, AnExplosionPutsTheSlotOutOnTheOwnerOnly) {
  for (int client : {owner(), other()}) {
    rules(client, 4).OnTriggerEnter(*volume(client, "Esplosione", {0, -50, 0}).get<BoxCollider>());
    EXPECT_EQ(fallFlags(match(client)), (std::array<bool, 4>{false, false, false, client == owner()})) << client;
  }
}

TEST_F(PgContacts, AFallShowsItsEffectToAllAndTheSpectatorViewOnlyToTheFaller) {
  struct Case {
    int level;
    Vec3 effect;
  };
  const Vec3 at{3, -8.4f, 4};
  // The effect keeps the x of the fall but not its height. On level 6 it appears at y = -8 with
  // the same z; on level 8 it is at y = -1.5 and z = 4 + 230 = 234.
  for (const Case& k : {Case{6, {3, -8, 4}}, Case{8, {3, -1.5f, 234}}}) {
    // The faller is local on one client only, and that client is not the owner. This separates
    // what follows the local avatar from what follows ownership.
    const int faller = localSlot(other());
    for (int i = 0; i < 4; ++i) {
      Multiplayer& mi = match(i);
      changeState(mi, [&](MatchState& st) { st.LivelloSel = k.level; });
      changeState(mi, [&](MatchState& st) { st.Caduto = {}; });
      SceneObject& camera = sceneOf(i).create("Spettatore");
      // The camera starts off and the joystick on, the opposite of what the faller should end
      // with, so both have to be switched by the contact.
      camera.setActive(false);
      (k.level == 6 ? mi.levelParts().Livello6.Camera : mi.levelParts().Livello8.Camera) = &camera;
      sceneOf(i).find("Joystick")->get<UIImage>()->setEnabled(true);
      SceneObject& fallVolume = sceneOf(i).create("Caduta");
      fallVolume.setTag("CollisoreCaduta");
      fallVolume.transform().localPosition = at;
      rules(i, faller).OnContactBegin(touch(fallVolume));

      SCOPED_TRACE(testing::Message() << "level " << k.level << " client " << i);
      SceneObject* fx = sceneOf(i).find("FxCaduta(Clone)");
      ASSERT_NE(fx, nullptr) << "everybody sees the fall";
      EXPECT_EQ(fx->transform().position(), k.effect);
      // A quaternion and its negative describe the same rotation, hence the absolute value. A
      // result above 0.9999 means the two differ by less than two degrees.
      EXPECT_GT(std::abs(glm::dot(fx->transform().rotation(), eulerDegrees(-90, 0, 0))), 0.9999f)
          << "tilted -90 about x";
      EXPECT_TRUE(playing(i, "SuonoCaduta")) << "everybody hears it";
      const bool faller_here = i == other();
      EXPECT_EQ(camera.activeSelf(), faller_here);
      EXPECT_EQ(sceneOf(i).find("Joystick")->get<UIImage>()->enabled(), !faller_here);
      std::array<bool, 4> flags{};
      flags[static_cast<std::size_t>(faller - 1)] = i == owner();
      EXPECT_EQ(fallFlags(mi), flags);
      // The scene is used again for the next level, and the old effect must not be found there.
      sceneOf(i).remove(*fx);
    }
  }
}

TEST_F(PgContacts, TheLocalAvatarsFloorSetsTheCameraMask) {
  const content::HexagonBreak look = content::hexagonBreak();
  struct Case {
    const char* tag;
    std::int32_t mask;
  };
  Camera* camera = sim().client(other()).app->get<Renderer>().mainCamera();
  ASSERT_NE(camera, nullptr);
  // The masks build up bit by bit: -1025 is -1 - 1024 and clears bit 10, -1537 also clears bit 9
  // (512) and -1793 also bit 8 (256). Esa1 comes last because it must leave the mask as it is, so
  // the order of the cases matters.
  for (const Case& k : {Case{"Esa2", -1025}, Case{"Esa3", -1537}, Case{"Esa4", -1793}, Case{"Esa1", -1793}}) {
    SCOPED_TRACE(k.tag);
    for (int slot : {remoteSlot(other()), localSlot(other())}) {
      SceneObject& hex = sceneOf(other()).create("Esagono");
      hex.setTag(k.tag);
      content::makeBreakingHexagon(hex, look);
      sceneOf(other())
          .create("Mesh", &hex)
          .add<MeshRenderer>(PrimitiveMesh::HexPrism, makeMaterial("Intero", colors::white));
      // Read again for each avatar. The remote one goes first and must leave the mask alone; the
      // local one then sets it.
      const std::int32_t before = camera->cullingMask;
      rules(other(), slot).OnContactBegin(touch(hex));
      EXPECT_EQ(shown(hex), look.cracked) << "every avatar breaks the tile";
      EXPECT_EQ(camera->cullingMask, slot == localSlot(other()) ? k.mask : before);
    }
  }
  EXPECT_TRUE(playing(other(), "SuonoDistruzioneCasellaCaduta"));
}

TEST_F(PgContacts, NameTextsShowTheSeatOwnersNicknameAndBotSeatsKeepTheirs) {
  for (int i = 0; i < 4; ++i)
    for (int slot = 1; slot <= 4; ++slot)
      EXPECT_EQ(match(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text,
                avatar(i, slot).get<NetworkView>()->ownerNickname())
          << "client " << i << " slot " << slot;

  struct Case {
    int slot;
    bool bot;
    bool written;
  };
  // Slot 1 has no bot flag to look at; the other seats do.
  for (const Case& k : {Case{1, true, true}, Case{3, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(k.slot);
    Multiplayer& mm = match(owner());
    // The flags cover slots 2 to 4, so slot 1 is written even when all the others are bots, while
    // slot 3 follows its flag.
    changeSeats(mm, [&](Seats& st) { st.Bot[Slot(2)] = st.Bot[Slot(3)] = st.Bot[Slot(4)] = k.bot; });
    const auto& text = mm.interface().NomiPgT[static_cast<std::size_t>(k.slot - 1)];
    // A marker text: if it is still there after the handler ran, nothing was written.
    text->text = "Bot";
    Pg& pg = rules(owner(), k.slot);
    // The names were already assigned when the match was set up, so the flag is cleared to make
    // the handler go through the assignment again.
    pg.NomiAssegnati = false;
    changeState(mm, [&](MatchState& st) { st.TempoSelLivello = 8.0f; });
    pg.OnAfterFrame();
    EXPECT_EQ(text->text, "Bot") << "not before the draw countdown falls below 8";
    // The limit is strict: 8.0 did nothing above, and 7.9 is the first value tried below it.
    changeState(mm, [&](MatchState& st) { st.TempoSelLivello = 7.9f; });
    pg.OnAfterFrame();
    // The flag goes up for a bot seat too, although its text is left alone.
    EXPECT_TRUE(pg.NomiAssegnati);
    EXPECT_EQ(text->text != "Bot", k.written);
  }
}

// A player's name is drawn once, and a change made after the labels were written still
// reaches every client's label for that slot.
TEST_F(PgContacts, EveryClientShowsTheSameNameForASlotAfterALateChange) {
  const int changer = other();
  const int slot = localSlot(changer);
  NetClient& net = sim().client(changer).app->get<NetClient>();
  // All four labels must show the name at the same moment, within three simulated seconds.
  const auto labelsShow = [&](const std::string& name) {
    return sim().runUntil(
        [&] {
          for (int i = 0; i < 4; ++i)
            if (match(i).interface().NomiPgT[static_cast<std::size_t>(slot - 1)]->text != name) return false;
          return true;
        },
        3.0);
  };
  EXPECT_EQ(match(changer).playerName(), net.nickname()) << "the name it connected under is the one it keeps";
  // Waiting for the first name on every label makes the change below a late one, made after the
  // labels were written.
  EXPECT_TRUE(labelsShow(net.nickname()));
  net.setNickname("Giulia");
  EXPECT_TRUE(labelsShow("Giulia")) << "a late name corrects every label";
}

}  // namespace
}  // namespace party
