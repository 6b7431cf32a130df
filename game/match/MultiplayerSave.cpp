#include "game/match/Multiplayer.h"
#include "game/progress/SceneLists.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/app/App.h"

namespace party {

void Multiplayer::Salva() {
  SistemaSalvataggio::SalvaDati(*this);
}

void Multiplayer::Carica() {
  std::optional<DatiSalvataggio> dati = SistemaSalvataggio::CaricaDati(app());
  if (!dati) {
    // First run: the scene's values stand; only the default skin's figure and 60 fps.
    setActiveAt(Skin.PgMenuPrincipale, 0, true);
    app().device().setTargetFrameRate(60);
    return;
  }
  Shop.SoldiTotali = dati->Soldi;
  Shop.GemmeTotali = dati->Gemme;
  Shop.SkinSbloccate = dati->SkinSbloccate;
  Skin.SkinSel = dati->SkinSel;
  setActiveAt(Skin.PgMenuPrincipale, Skin.SkinSel, true);
  // Each slider holds the stored value to its own range; what it then holds takes effect. A
  // scene without one of the sliders has nothing to apply for it.
  Imp& imp = Impostazioni;
  if (imp.SliderMusica) {
    imp.SliderMusica->setValueWithoutNotify(dati->VolMusica);
    RegolaMusica();
  }
  if (imp.SliderSuoni) {
    imp.SliderSuoni->setValueWithoutNotify(dati->VolEffetti);
    RegolaSuoni();
  }
  if (imp.SliderGrafica) {
    imp.SliderGrafica->setValueWithoutNotify(dati->Grafica);
    RegolaQualita();
  }
  if (imp.SliderFPS) {
    imp.SliderFPS->setValueWithoutNotify(dati->Fps);
    RegolaFPS();
  }
  if (imp.SliderPing) imp.SliderPing->setValueWithoutNotify(dati->Ping);
}

}  // namespace party
