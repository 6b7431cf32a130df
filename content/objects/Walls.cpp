/*
 * Registers the moving wall templates, each built from a layout of open gaps and soft panels. The
 * builder sweeps the width from left to right, fills what the spans leave with stone, then sets a
 * glass panel into each soft span. A panel's own component hides the glass once its collider is
 * disabled.
 */
#include "content/objects/Walls.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/art/SkinFigure.h"
#include "content/cues/CueHooks.h"
#include "game/minigames/DisabilitaCollider.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "game/minigames/MovimentoMuro.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

constexpr float kHeight = 2.4f;
constexpr float kThickness = 0.8f;

// Spans along x, from the left edge of the run (-kWallWidth / 2).
struct Span {
  // Coordinates are centred on the wall, so they run from -8 to 8 for a width of 16.
  float from, to;
};
struct Layout {
  std::vector<Span> gaps;
  std::vector<Span> soft;  // panels that give way when an avatar runs into them
};

// Static storage matters: the template builders keep references to these layouts long after
// registration.
const std::array<Layout, 4>& layouts() {
  static const std::array<Layout, 4> kLayouts{{
      {{{-7.0f, -4.0f}}, {}},
      {{{4.0f, 7.0f}}, {}},
      {{{-1.5f, 1.5f}}, {}},
      {{{-6.0f, -3.5f}}, {{3.5f, 6.0f}}},
  }};
  return kLayouts;
}

// A panel that has given way shows as an open frame: its glass is gone.
class OpenPanel : public Component {
 public:
  Ref<BoxCollider> box;
  Ref<SceneObject> glass;

  void OnFrame() override {
    if (box && glass && !box->enabled()) glass->setActive(false);
  }
};

SceneObject& block(SceneObject& root, const char* name, Span s, const MaterialPtr& look) {
  SceneObject& o = root.scene().create(name, &root);
  const float width = s.to - s.from;
  // The origin is the block's middle, so it stands from y = 0 to kHeight; a span from -8 to -7 is
  // 1 wide and centred at -7.5.
  o.transform().localPosition = {(s.from + s.to) / 2, kHeight / 2, 0};
  o.add<BoxCollider>(Vec3(width, kHeight, kThickness));
  part(o, "Mesh", PrimitiveMesh::Box, look, Vec3(0), {width, kHeight, kThickness});
  return o;
}

void buildWall(SceneObject& root, const Layout& layout, const MaterialPtr& stone, const MaterialPtr& glass) {
  auto& body = root.add<RigidBody>(1.0f);
  body.setKinematic(true);
  auto& move = root.add<MovimentoMuro>();
  move.Vel = kWallSpeed;
  root.add<DistruzioneOggetto>().TempoDistruzione = kWallLifeSeconds;
  root.add<WallRush>();

  std::vector<Span> open = layout.gaps;
  // Soft spans are cut out of the stone as well, because they get their own panels below.
  open.insert(open.end(), layout.soft.begin(), layout.soft.end());
  // The sweep needs its spans in order from the left and not overlapping. The last layout, open at
  // -6 to -3.5 and 3.5 to 6, leaves stone at -8 to -6, -3.5 to 3.5 and 6 to 8.
  std::sort(open.begin(), open.end(), [](Span a, Span b) { return a.from < b.from; });
  float x = -kWallWidth / 2;
  for (const Span& gap : open) {
    // A span that starts at the wall's edge or where the last one ended adds no zero-width block.
    if (gap.from > x) block(root, "Muro", {x, gap.from}, stone);
    x = gap.to;
  }
  if (x < kWallWidth / 2) block(root, "Muro", {x, kWallWidth / 2}, stone);
  for (const Span& s : layout.soft) {
    SceneObject& panel = block(root, "Pannello", s, glass);
    panel.add<DisabilitaCollider>();
    auto& shown = panel.add<OpenPanel>();
    shown.box = panel.get<BoxCollider>();
    shown.glass = panel.findChild("Mesh");
    // Sits on the panel's top edge and hangs from the panel, not from "Mesh", so it stays when the
    // glass is hidden.
    part(panel, "Architrave", PrimitiveMesh::Box, stone, {0, kHeight / 2, 0},
         {s.to - s.from, 0.15f, kThickness + 0.05f});
  }
}

}  // namespace

void addWallTemplates(Scene& scene) {
  const MaterialPtr stone = makeMaterial("Mattoni", {0.75f, 0.35f, 0.25f, 1});
  const MaterialPtr glass = makeMaterial("Pannello", {0.7f, 0.9f, 1.0f, 1});
  for (std::size_t i = 0; i < kWallTemplates.size(); ++i)
    scene.addTemplate(std::string(kWallTemplates[i]),
                      [=, &layout = layouts()[i]](SceneObject& root) { buildWall(root, layout, stone, glass); });
}

}  // namespace party::content
