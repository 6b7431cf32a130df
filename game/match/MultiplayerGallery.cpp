/*
 * Runs the skin gallery, a row of figures that slides sideways one place at a time with the one in
 * front set off in z. Skin.NumSkin is the figure in front and Skin.SkinSel the chosen one; both
 * count the default skin as 0, so figure n is shop entry n - 1. The two arrow methods move the
 * row, MostraSkinDavanti fills in the name and the select button, and SelezionaSkin stores the
 * choice.
 */
#include <string>

#include "game/match/Multiplayer.h"
#include "game/progress/Rarity.h"
#include "game/progress/SceneLists.h"
#include "game/progress/SistemaSalvataggio.h"

namespace party {
namespace {

constexpr float kPassoFigure = 1.75f;    // figures stand this far apart on x
constexpr float kRientroDavanti = 0.5f;  // the figure in front stands this much lower in z

void sposta(const Ref<SceneObject>& figura, const Vec3& d) {
  if (figura) figura->transform().setPosition(figura->transform().position() + d);
}

void spostaTutte(const std::vector<Ref<SceneObject>>& figure, float dx) {
  for (const Ref<SceneObject>& f : figure) sposta(f, {dx, 0.0f, 0.0f});
}

void spostaDavanti(const std::vector<Ref<SceneObject>>& figure, int indice, float dz) {
  if (SceneObject* f = at(figure, indice)) sposta(f, {0.0f, 0.0f, dz});
}

}  // namespace

void Multiplayer::ControlloSkinSbloccate() {
  Skin.SkinSbloccateTot = 1;  // the default skin
  for (std::size_t i = 0; i < Shop.SkinSbloccate.size(); ++i) {
    if (!Shop.SkinSbloccate[i]) continue;
    ++Skin.SkinSbloccateTot;
    if (MeshRenderer* r = at(Skin.PgSkinMat, static_cast<int>(i))) r->material = Skin.MateSkinSbloccata;
  }
  // This can switch the button off but not on; the arrow methods do that when another figure comes
  // to the front.
  if (Skin.SkinSel == Skin.NumSkin) Skin.SelezionaSkin->interactable = false;
  Skin.SkinSbloccateTesto->text = "skins unlocked " + std::to_string(Skin.SkinSbloccateTot) + "/28";
}

void Multiplayer::SkinDestra() {
  const int ultima = static_cast<int>(Skin.PgSkin.size()) - 1;
  // An empty row gives ultima -1 and stops here too.
  if (Skin.NumSkin >= ultima) return;  // already at the end of the row
  // Moves are relative, so the old front steps back before NumSkin changes. From 0, figure 0 gets
  // +0.5 in z and figure 1 gets -0.5; then the whole row moves -1.75 in x, which brings figure 1
  // to the x where figure 0 stood.
  spostaDavanti(Skin.PgSkin, Skin.NumSkin, kRientroDavanti);
  ++Skin.NumSkin;
  spostaDavanti(Skin.PgSkin, Skin.NumSkin, -kRientroDavanti);
  Skin.SkinSinistra->interactable = true;
  if (Skin.NumSkin == ultima) Skin.SkinDestra->interactable = false;
  spostaTutte(Skin.PgSkin, -kPassoFigure);
  MostraSkinDavanti();
}

void Multiplayer::SkinSinistra() {
  if (Skin.NumSkin <= 0) return;  // already at the start of the row
  spostaDavanti(Skin.PgSkin, Skin.NumSkin, kRientroDavanti);
  --Skin.NumSkin;
  spostaDavanti(Skin.PgSkin, Skin.NumSkin, -kRientroDavanti);
  Skin.SkinDestra->interactable = true;
  if (Skin.NumSkin == 0) {
    Skin.SkinSinistra->interactable = false;
    Skin.NomeSkin->text = "Man";
    Skin.SelezionaSkin->interactable = Skin.SkinSel != 0;
  }
  spostaTutte(Skin.PgSkin, kPassoFigure);
  // Figure 0 has no shop entry and would give index -1 there, so its name and button are set
  // above.
  if (Skin.NumSkin > 0) MostraSkinDavanti();
}

// Name, colour and whether it can be chosen, for a shop skin in front.
void Multiplayer::MostraSkinDavanti() {
  const int negozio = Skin.NumSkin - 1;
  const auto i = static_cast<std::size_t>(negozio);
  Skin.NomeSkin->text = i < Shop.NomiSkin.size() ? Shop.NomiSkin[i] : std::string();
  const bool sbloccata = i < Shop.SkinSbloccate.size() && Shop.SkinSbloccate[i];
  Skin.SelezionaSkin->interactable = sbloccata && Skin.SkinSel != Skin.NumSkin;
  Skin.NomeSkin->color = kRarityTiers[static_cast<std::size_t>(tierOfShopSkin(negozio))].nameColor;
}

void Multiplayer::SelezionaSkin() {
  // All figures go off before the chosen one comes on, so the previous choice does not stay beside
  // it.
  deactivateAll(Skin.PgMenuPrincipale);
  Skin.SkinSel = Skin.NumSkin;
  setActiveAt(Skin.PgMenuPrincipale, Skin.SkinSel, true);
  Skin.SelezionaSkin->interactable = false;
  SistemaSalvataggio::SalvaDati(*this);
}

}  // namespace party
