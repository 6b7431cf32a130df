#include <gtest/gtest.h>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The renderers below these objects, shown or not, whose material has this name.
void collect(const SceneObject& o, const std::string& material, std::vector<MeshRenderer*>& out) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->material && r->material->name == material)
      out.push_back(r);
  for (const auto& child : o.children()) collect(*child, material, out);
}
std::vector<MeshRenderer*> wearing(const std::vector<Ref<SceneObject>>& roots, const std::string& material) {
  std::vector<MeshRenderer*> out;
  for (const auto& r : roots) collect(*r, material, out);
  return out;
}

content::GameClient offlineClient(const test::TempDir& dir) {
  content::GameClientOptions o;
  o.app = test::testOptions(dir.path());
  o.net.transport = makeOfflineTransport();
  content::GameClient c = content::makeGameClient(std::move(o));
  c.app->frame();  // creation
  return c;
}

// Where each shared material shows: the shop's chests are made of wood, and every menu figure
// stands on a dark base.
const std::vector<Ref<SceneObject>>& partsWith(const content::GameClient& c, const std::string& material) {
  return material == "Legno" ? c.match->interface().Shop.FxForziere : c.match->interface().Skin.PgMenuPrincipale;
}

// Two clients in one process, as the simulator runs them: a material one of them changes must not
// change on the other.
TEST(PerAppContent, MaterialsSharedWithinTheContentAreNotSharedBetweenApps) {
  test::TempDir dirA, dirB;
  content::GameClient a = offlineClient(dirA);
  content::GameClient b = offlineClient(dirB);
  for (const std::string name : {"Legno", "Segno"}) {
    const auto inA = wearing(partsWith(a, name), name);
    const auto inB = wearing(partsWith(b, name), name);
    ASSERT_GE(inA.size(), 2u) << name << " is shared by several parts";
    ASSERT_FALSE(inB.empty()) << name;
    EXPECT_EQ(inA.front()->material, inA.back()->material) << name << ": one material within an App";
    const Color before = inB.front()->material->color;
    inA.front()->material->color = Color(1, 0, 1, 1);
    EXPECT_EQ(inB.front()->material->color, before) << name;
    EXPECT_NE(inA.front()->material, inB.front()->material) << name;
  }
}

}  // namespace
}  // namespace party
