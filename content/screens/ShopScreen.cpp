#include "content/screens/ShopScreen.h"

#include <string>

#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "content/screens/ChestReveal.h"
#include "content/screens/GalleryWalk.h"
#include "content/screens/ScreenCamera.h"
#include "content/screens/UiBuild.h"
#include "game/progress/Rarity.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SkinCatalog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

// Where a purchase places the stage; it stands there from the start.
constexpr Vec3 kStage{-100.0f, -1.0f, 2.5f};
constexpr float kThreeQuarters = -25.0f;  // so backpacks and capes show too
constexpr Color kCard{0.08f, 0.08f, 0.14f, 0.92f};

// An open chest behind the figure and a burst of rays in the tier's colour; rarer tiers burst
// with more rays.
SceneObject& chestEffect(SceneObject& stage, int tier) {
  const Color shine = kRarityTiers[static_cast<std::size_t>(tier)].nameColor;
  const MaterialPtr wood = sharedMaterial(stage.scene().app(), "Legno", {0.45f, 0.27f, 0.12f, 1});
  const MaterialPtr trim = makeMaterial("Bordo" + std::to_string(tier), shine);
  const MaterialPtr ray = makeMaterial("Raggio" + std::to_string(tier), shine, false);
  SceneObject& fx = stage.scene().create("FxForziere" + std::to_string(tier), &stage);
  part(fx, "Forziere", PrimitiveMesh::Box, wood, {0, 0.4f, -1.4f}, {1.5f, 0.8f, 0.9f});
  part(fx, "Bordo", PrimitiveMesh::Box, trim, {0, 0.78f, -1.4f}, {1.56f, 0.1f, 0.96f});
  part(fx, "Coperchio", PrimitiveMesh::Box, wood, {0, 1.25f, -1.95f}, {1.5f, 0.9f, 0.12f}, {15, 0, 0});
  const int rays = 3 + tier;
  for (int k = 0; k < rays; ++k)
    part(fx, "Raggio", PrimitiveMesh::Box, ray, {0, 1.1f, -2.6f}, {0.1f, 3.2f, 0.02f},
         {0, 0, 180.0f * static_cast<float>(k) / static_cast<float>(rays)});
  fx.setActive(false);
  return fx;
}

void buildStage(Multiplayer& m, AnimationController& screens) {
  Scene& s = m.scene();
  SceneObject& stage = s.create("VetrinaShop");
  stage.transform().localPosition = kStage;
  part(stage, "Piedistallo", PrimitiveMesh::Cylinder, makeMaterial("Piedistallo", {0.55f, 0.55f, 0.6f, 1}),
       {0, -0.1f, 0}, {1.4f, 0.1f, 1.4f});
  for (int tier = 0; tier < static_cast<int>(kRarityTiers.size()); ++tier)
    m.interface().Shop.FxForziere.emplace_back(&chestEffect(stage, tier));
  for (int k = 0; k < kShopSkins; ++k) {
    SceneObject& model = displayFigure(stage, "Skin" + std::to_string(k), k + 1, Vec3(0), kThreeQuarters);
    model.setActive(false);
    m.interface().Shop.Skin.emplace_back(&model);
  }
  m.interface().Shop.PgSkin = &stage;
  stageCamera(stage, "CameraShop", {0, 0.3f, 4.5f}, {0.0f, 180.0f}, screens, "Shop");
}

// What each tier can give and how likely it is, coloured as the gallery colours its names.
void oddsCard(SceneObject& shop) {
  SceneObject& card = element(shop, "Probabilita", {0.0f, 1.0f}, {280, -140}, {520, 250});
  card.add<UIImage>(kCard);
  text(card, "Titolo", {0.5f, 0.0f}, {0, 24}, {500, 36}, "What a chest can give", 24.0f);
  const std::vector<OddsLine> lines = shopOddsLines();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    UIText& line = text(card, "Livello" + std::to_string(lines[k].tier), {0.5f, 0.0f},
                        {0, 66 + 50 * static_cast<float>(k)}, {500, 48}, lines[k].text, 16.0f);
    line.alignment = TextAlign::Left;
    line.color = kRarityTiers[static_cast<std::size_t>(lines[k].tier)].nameColor;
  }
}

SceneObject& notice(SceneObject& parent, const char* name, const std::string& message) {
  SceneObject& o = element(parent, name, {0.5f, 0.0f}, {0, 134}, {800, 36});
  o.add<UIImage>(Color{0.85f, 0.55f, 0.1f, 1});
  SceneObject& caption = parent.scene().create("Testo", &o);
  UIRect::stretch(caption);
  caption.add<UIText>(message, 24.0f);
  o.setActive(false);
  return o;
}

// Over the shop until dismissed; dismissing pays any refund and readies the shop again.
void buildResult(Multiplayer& m, SceneObject& shop, AnimationController& panels, AnimazioneUI& menuPanels) {
  SceneObject& result = panel(shop, "ShopCompra", panels, "ShopCompra");
  UIRect::stretch(result.scene().create("Schermo", &result)).object().add<UIImage>(Color{0, 0, 0, 0});
  // Low and short, so the skin revealed above stays in sight at the larger interface scales.
  SceneObject& card = element(result, "Risultato", {0.5f, 1.0f}, {0, -120}, {840, 220});
  card.add<UIImage>(Color{kCard.r, kCard.g, kCard.b, 1});
  text(card, "Titolo", {0.5f, 0.0f}, {0, 22}, {800, 30}, "From the chest:", 24.0f);
  m.interface().Shop.NomeSkinSbloccata = &text(card, "NomeSkinSbloccata", {0.5f, 0.0f}, {0, 58}, {800, 48}, "", 44.0f);
  UIText& tier = text(card, "Rarita", {0.5f, 0.0f}, {0, 96}, {800, 28}, "", 24.0f);
  m.interface().Shop.AvvisoOro = &notice(card, "AvvisoOro", "Already yours: 50 coins come back");
  m.interface().Shop.AvvisoGemme = &notice(card, "AvvisoGemme", "Already yours: 15 gems come back");
  Button& proceed = button(card, "Continua", {0.5f, 1.0f}, {0, -36}, "Continue", Color{0.15f, 0.65f, 0.3f, 1},
                           [&m, &menuPanels] {
                             menuPanels.VerificaSkinGiàPresa();
                             m.VerificaShop();
                             menuPanels.CompraSkin2();
                           },
                           {240, 56});
  proceed.object().add<CancelButton>();
  proceed.object().add<FirstFocus>();
  // Puts the skin on at once, without the walk through the gallery.
  Button& equip =
      button(card, "Equipaggia", {0.5f, 1.0f}, {-300, -36}, "Equip", Color{0.2f, 0.45f, 0.8f, 1}, {}, {200, 56});
  equip.onClick = [&m, &equip] {
    walkGalleryTo(m, m.interface().Shop.SkinSbloccata + 1);
    m.SelezionaSkin();
    equip.interactable = false;
  };
  auto& show = result.add<ChestReveal>();
  show.match = &m;
  show.tierText = &tier;
}

// A purchase opens its result, where the chest reveals the skin, the name in its tier's colour as
// on the odds card; the purchase buttons stay off until the result is dismissed.
std::function<void()> purchase(Multiplayer& m, AnimazioneUI& menuPanels, void (Multiplayer::*buy)()) {
  return [&m, &menuPanels, buy] {
    (m.*buy)();
    lastWon(m).galleryIndex = m.interface().Shop.SkinSbloccata + 1;
    if (SceneObject* equip = m.scene().find("Equipaggia")) equip->get<Button>()->interactable = true;
    const int tier = tierOfShopSkin(m.interface().Shop.SkinSbloccata);
    m.interface().Shop.NomeSkinSbloccata->color = kRarityTiers[static_cast<std::size_t>(tier)].nameColor;
    m.interface().Shop.BottoneCompraOro->interactable = false;
    m.interface().Shop.BottoneCompraGemme->interactable = false;
    menuPanels.CompraSkin();
    if (SceneObject* result = m.scene().find("ShopCompra"))
      if (auto* show = result->get<ChestReveal>()) show->start();
  };
}

}  // namespace

std::function<void()> buildShop(Multiplayer& m, SceneObject& canvas, AnimationController& screens,
                                AnimazioneUI& menuPanels) {
  AnimationController& panels = *menuPanels.object().get<AnimationController>();
  buildStage(m, panels);
  m.interface().Shop.NomiSkin = shopSkinNames();

  SceneObject& shop = panel(canvas, "Shop", panels, "Shop");
  onPlate(text(shop, "Titolo", {0.5f, 0.0f}, {0, 60}, {600, 80}, "Shop", 60.0f));
  backButton(shop, [&screens, &menuPanels] {
    menuPanels.ChiudiShop();
    screens.setBool("Home", true);
  });
  oddsCard(shop);
  // The buying column at the right, beside the odds.
  onPlate(text(shop, "Prezzo", {1.0f, 1.0f}, {-150, -230}, {260, 36}, "Open a chest for", 26.0f));
  Button& coins = button(shop, "BottoneCompraOro", {1.0f, 1.0f}, {-150, -170}, "100 coins",
                         Color{0.85f, 0.65f, 0.1f, 1}, purchase(m, menuPanels, &Multiplayer::CompraSkinOro), {260, 72});
  coins.object().add<FirstFocus>();
  Button& gems = button(shop, "BottoneCompraGemme", {1.0f, 1.0f}, {-150, -80}, "30 gems", Color{0.2f, 0.6f, 0.85f, 1},
                        purchase(m, menuPanels, &Multiplayer::CompraSkinGemme), {260, 72});
  // Off until the shop is opened: VerificaShop turns on what the balances cover.
  coins.interactable = false;
  gems.interactable = false;
  m.interface().Shop.BottoneCompraOro = &coins;
  m.interface().Shop.BottoneCompraGemme = &gems;
  buildResult(m, shop, panels, menuPanels);
  return [&m, &screens, &menuPanels] {
    m.VerificaShop();
    menuPanels.ApriShop();
    screens.setBool("Home", false);
  };
}

}  // namespace party::content
