#pragma once
#include <cstdint>
#include <vector>

namespace party {

class Multiplayer;

// The player's progress and settings, as the save file holds them; members in file order.
class DatiSalvataggio {
 public:
  DatiSalvataggio() = default;
  // Copies the balances, the unlocked flags, the selected skin and the five sliders (defined
  // beside the controller, a module up).
  explicit DatiSalvataggio(const Multiplayer& Dati);

  std::int32_t Soldi = 0;
  std::int32_t Gemme = 0;
  std::vector<bool> SkinSbloccate;  // by shop skin index
  std::int32_t SkinSel = 0;         // gallery index
  float VolMusica = 0;
  float VolEffetti = 0;
  float Grafica = 0;
  float Ping = 0;
  float Fps = 0;

  friend bool operator==(const DatiSalvataggio&, const DatiSalvataggio&) = default;
};

}  // namespace party
