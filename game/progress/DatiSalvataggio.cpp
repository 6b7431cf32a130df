#include "game/progress/DatiSalvataggio.h"

#include "game/match/Multiplayer.h"

namespace party {
namespace {

// A save must not invent a setting: the scene gives all five sliders.
float sliderValue(const Ref<Slider>& slider) {
  check(static_cast<bool>(slider), "saving needs the five settings sliders of Multiplayer::Impostazioni");
  return slider->value();
}

}  // namespace

DatiSalvataggio::DatiSalvataggio(const Multiplayer& Dati)
    : Soldi(Dati.Shop.SoldiTotali),
      Gemme(Dati.Shop.GemmeTotali),
      SkinSbloccate(Dati.Shop.SkinSbloccate),
      SkinSel(Dati.Skin.SkinSel),
      VolMusica(sliderValue(Dati.Impostazioni.SliderMusica)),
      VolEffetti(sliderValue(Dati.Impostazioni.SliderSuoni)),
      Grafica(sliderValue(Dati.Impostazioni.SliderGrafica)),
      Ping(sliderValue(Dati.Impostazioni.SliderPing)),
      Fps(sliderValue(Dati.Impostazioni.SliderFPS)) {}

}  // namespace party
