#include "content/screens/GalleryScreen.h"

#include <memory>
#include <string>

#include "content/art/SkinFigure.h"
#include "content/screens/GalleryWalk.h"
#include "content/screens/ScreenCamera.h"
#include "content/screens/SkinState.h"
#include "content/screens/UiBuild.h"
#include "game/match/SwipeSkin.h"
#include "game/progress/SaveFormat.h"
#include "platform/audio/Synth.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

constexpr Vec3 kRow{100.0f, 0.0f, 0.0f};  // where the row starts, far from the podium and the shop
constexpr float kSpacing = 1.75f;
constexpr float kStepForward = 0.5f;  // the figure in front stands nearer the camera, lower in z
constexpr float kFacingCamera = 180.0f;
// Beside the podium, on the left of the menu camera's view.
constexpr Vec3 kMenuFigure{8.0f, 0.0f, -200.0f};
constexpr float kMenuYaw = -45.0f;  // turned towards the camera and the menu
constexpr float kSwipeStepPercent = 6.0f;

// A locked skin stands in a frosted case that hides all but its outline; unlocking clears it.
MeshRenderer& showCase(SceneObject& figure, const MaterialPtr& locked) {
  return part(figure, "Teca", PrimitiveMesh::Box, locked, {0, 1.05f, 0}, {1.25f, 2.15f, 1.25f});
}

void buildRow(Multiplayer& m, AnimationController& screens) {
  Scene& s = m.scene();
  SceneObject& row = s.create("GalleriaSkin");
  row.transform().localPosition = kRow;
  const MaterialPtr locked = makeMaterial("SkinBloccata", {0.07f, 0.07f, 0.12f, 0.93f});
  m.interface().Skin.MateSkinSbloccata = makeMaterial("SkinSbloccata", {0.85f, 0.92f, 1.0f, 0.12f});
  for (int i = 0; i < kGallerySkins; ++i) {
    const Vec3 at{kSpacing * static_cast<float>(i), 0, i == 0 ? -kStepForward : 0.0f};
    SceneObject& figure = displayFigure(row, "Skin" + std::to_string(i), i, at, kFacingCamera);
    m.interface().Skin.PgSkin.emplace_back(&figure);
    if (i > 0) m.interface().Skin.PgSkinMat.emplace_back(&showCase(figure, locked));
  }
  m.interface().Skin.NumSkin = 0;
  stageCamera(row, "CameraSkin", {0, 2.2f, -4.6f}, {14.0f, 0.0f}, screens, "Skin");
}

// One figure per skin; loading the save shows the selected one.
void buildMenuFigures(Multiplayer& m) {
  SceneObject& place = m.scene().create("PgMenu");
  place.transform().localPosition = kMenuFigure;
  place.transform().localScale = Vec3(1.8f);
  for (int i = 0; i < kGallerySkins; ++i) {
    SceneObject& figure = displayFigure(place, "PgMenu" + std::to_string(i), i, Vec3(0), kMenuYaw);
    figure.setActive(false);
    m.interface().Skin.PgMenuPrincipale.emplace_back(&figure);
  }
}

// The whole screen takes swipes; the buttons lie over it.
void swipeArea(Multiplayer& m, SceneObject& gallery) {
  SceneObject& area = gallery.scene().create("AreaSwipe", &gallery);
  UIRect::stretch(area);
  Synth synth(22050, 5);
  auto& click = area.add<AudioSource>(
      std::make_shared<AudioClip>(synth.tone("Clic", Tone{Wave::Square, 1320.0f, 0.0f, 0.04f, 0.25f, {}})));
  m.interface().Audio.EffettiSonori.emplace_back(&click);
  auto& swipe = area.add<SwipeSkin>();
  swipe.ManagerScript = &m;
  swipe.PercDistanzaDrag = kSwipeStepPercent;
  swipe.SuonoBottone = &click;
  auto& touch = area.add<TouchArea>();
  touch.onDown = [&swipe] { swipe.Tocco(); };
  touch.onUp = [&swipe] { swipe.NonTocco(); };
}

}  // namespace

std::function<void()> buildGallery(Multiplayer& m, SceneObject& canvas, AnimationController& screens,
                                   AnimazioneUI& menuPanels) {
  AnimationController& panels = *menuPanels.object().get<AnimationController>();
  buildRow(m, panels);
  buildMenuFigures(m);

  SceneObject& gallery = panel(canvas, "Skin", panels, "Skin");
  swipeArea(m, gallery);
  backButton(gallery, [&screens, &menuPanels] {
    menuPanels.ChiudiSkin();
    screens.setBool("Home", true);
  });
  m.interface().Skin.SkinSbloccateTesto =
      &onPlate(text(gallery, "SkinSbloccateTesto", {0.5f, 0.0f}, {0, 45}, {600, 40}, "", 28.0f));
  m.interface().Skin.NomeSkin = &onPlate(text(gallery, "NomeSkin", {0.5f, 0.0f}, {0, 105}, {800, 70}, "Man", 56.0f));
  SceneObject& state = element(gallery, "StatoSkin", {0.5f, 0.0f}, {0, 168}, {800, 44});
  state.add<UIText>("", 30.0f);
  state.add<SkinState>().match = &m;
  const Color arrow{0.3f, 0.35f, 0.5f, 1};
  m.interface().Skin.SkinSinistra =
      &button(gallery, "SkinSinistra", {0.0f, 0.5f}, {90, 0}, "<", arrow, [&m] { m.SkinSinistra(); }, {110, 110});
  m.interface().Skin.SkinSinistra->interactable = false;  // the row starts at its first figure
  m.interface().Skin.SkinDestra =
      &button(gallery, "SkinDestra", {1.0f, 0.5f}, {-90, 0}, ">", arrow, [&m] { m.SkinDestra(); }, {110, 110});
  m.interface().Skin.SelezionaSkin = &button(gallery, "SelezionaSkin", {0.5f, 1.0f}, {0, -80}, "Select",
                                             Color{0.15f, 0.65f, 0.3f, 1}, [&m] { m.SelezionaSkin(); });
  m.interface().Skin.SelezionaSkin->object().add<FirstFocus>();
  return [&m, &screens, &menuPanels] {
    m.ControlloSkinSbloccate();
    // Opened after a chest, the row stands at the skin it gave.
    if (LastWon& won = lastWon(m); won.galleryIndex >= 0) {
      walkGalleryTo(m, won.galleryIndex);
      won.galleryIndex = -1;
    }
    menuPanels.ApriSkin();
    screens.setBool("Home", false);
  };
}

}  // namespace party::content
