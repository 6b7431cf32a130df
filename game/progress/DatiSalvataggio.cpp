#include "game/progress/DatiSalvataggio.h"

#include "game/match/Multiplayer.h"

namespace party {

DatiSalvataggio::DatiSalvataggio(const Multiplayer& Dati)
    : Soldi(Dati.Shop.SoldiTotali),
      Gemme(Dati.Shop.GemmeTotali),
      SkinSbloccate(Dati.Shop.SkinSbloccate),
      SkinSel(Dati.Skin.SkinSel),
      VolMusica(Dati.Impostazioni.SliderMusica->value()),
      VolEffetti(Dati.Impostazioni.SliderSuoni->value()),
      Grafica(Dati.Impostazioni.SliderGrafica->value()),
      Ping(Dati.Impostazioni.SliderPing->value()),
      Fps(Dati.Impostazioni.SliderFPS->value()) {}

}  // namespace party
