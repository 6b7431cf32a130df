/*
 * Checks breakable hexagon tiles on one simulated client, first by calling Distruzione directly
 * and then by letting an avatar fall onto a tile. The fixture assembles each tile by hand from a
 * tagged parent with a collider and a mesh child, so the tests can compare the child's material
 * with the cracked look. A Ref kept beside the tile tells when the scene has removed it.
 */
#include "content/objects/HexagonTile.h"
#include "game/characters/Pg.h"
#include "game/minigames/Esagono.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "tests/game/minigames/OneClient.h"
#include "tests/support/ChangeState.h"

namespace party {
namespace {

class Hexagons : public test::OneClient {
 protected:
  SceneObject& hexagon(const char* tag, Vec3 at) {
    SceneObject& o = scene().create("Esagono");
    o.setTag(tag);
    o.transform().localPosition = at;
    o.add<BoxCollider>(Vec3(2.0f, 0.5f, 2.0f));
    scene().create("Mesh", &o).add<MeshRenderer>(PrimitiveMesh::HexPrism, whole);
    content::makeBreakingHexagon(o, look);
    return o;
  }
  const content::HexagonBreak look = content::hexagonBreak();
  const MaterialPtr whole = makeMaterial("Intero", {0.3f, 0.8f, 0.4f, 1});
};

TEST_F(Hexagons, ATouchedTileCracksFallsAndIsRemovedAfterItsFirstTouch) {
  SceneObject& tile = hexagon("Esa1", {0, 30, 0});
  Ref<SceneObject> ref = &tile;
  auto* hex = tile.get<Esagono>();
  EXPECT_FALSE(tile.get<AnimationController>()->enabled()) << "still until touched";
  hex->Distruzione();
  EXPECT_EQ(tile.getInChildren<MeshRenderer>()->material, look.cracked);
  EXPECT_TRUE(tile.get<AnimationController>()->enabled());
  ASSERT_TRUE(hex->Suono);
  EXPECT_EQ(hex->Suono->object().name(), "SuonoDistruzioneCasellaCaduta");
  run(0.3);
  EXPECT_LT(tile.transform().position().y, 30.0f) << "the fall animation moves it down";
  // The tile is checked 0.55 s and 0.65 s after the first touch. A timer restarted by this call at
  // 0.3 s would keep it alive until about 0.9 s, and the last check would fail.
  hex->Distruzione();  // a second avatar: the first removal still counts
  run(0.25);
  EXPECT_TRUE(ref);
  run(0.1);
  EXPECT_FALSE(ref) << "gone about 0.6 s after the first touch";
}

TEST_F(Hexagons, TheLocalAvatarLandingOnALowerFloorHidesTheFloorsAbove) {
  changeSeats(m(), [&](Seats& st) { st.NumGiocatore = 1; });
  SceneObject* carrier = scene().spawn("Pg10", {40, 31, 40});
  ASSERT_NE(carrier, nullptr);
  SceneObject& tile = hexagon("Esa3", {40, 30, 40});
  Ref<SceneObject> ref = &tile;
  sim.step();
  Camera* camera = app().get<Renderer>().mainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->cullingMask, -1);
  ASSERT_TRUE(sim.runUntil([&] { return tile.getInChildren<MeshRenderer>()->material == look.cracked; }, 1.0))
      << "the avatar landing on it breaks it";
  // -1 has every layer bit set; clearing bits 9 and 10 takes away 512 + 1024 = 1536, which gives
  // -1537.
  EXPECT_EQ(camera->cullingMask, -1537) << "layers 9 and 10 hidden";
  run(1.0);
  EXPECT_FALSE(ref);
  EXPECT_LT(carrier->findChild("Pg")->transform().position().y, 29.0f) << "the avatar falls through the gap";
}

}  // namespace
}  // namespace party
