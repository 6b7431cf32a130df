// The controller's side of the save record: progress sits a module below and does not see the
// controller's fields.
#include "game/match/Multiplayer.h"
#include "game/progress/SistemaSalvataggio.h"

namespace party {
namespace {

// A save must not invent a setting: the scene gives all five sliders.
float sliderValue(const Ref<Slider>& slider) {
  check(static_cast<bool>(slider), "saving needs the five settings sliders of Multiplayer::Impostazioni");
  return slider->value();
}

}  // namespace

DatiSalvataggio::DatiSalvataggio(const Multiplayer& Dati)
    : Soldi(Dati.interface().Shop.SoldiTotali),
      Gemme(Dati.interface().Shop.GemmeTotali),
      SkinSbloccate(Dati.interface().Shop.SkinSbloccate),
      SkinSel(Dati.interface().Skin.SkinSel),
      VolMusica(sliderValue(Dati.interface().Impostazioni.SliderMusica)),
      VolEffetti(sliderValue(Dati.interface().Impostazioni.SliderSuoni)),
      Grafica(sliderValue(Dati.interface().Impostazioni.SliderGrafica)),
      Ping(sliderValue(Dati.interface().Impostazioni.SliderPing)),
      Fps(sliderValue(Dati.interface().Impostazioni.SliderFPS)) {}

void SistemaSalvataggio::SalvaDati(Multiplayer& Manager) {
  write(Manager.app(), DatiSalvataggio(Manager));
}

}  // namespace party
