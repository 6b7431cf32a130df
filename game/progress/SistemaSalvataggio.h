#pragma once
#include <filesystem>
#include <optional>

#include "game/progress/DatiSalvataggio.h"

namespace party {

class App;
class Multiplayer;

// Writes and reads the one save slot, "salvataggio" in the app's data folder. Stateless.
class SistemaSalvataggio {
 public:
  static std::filesystem::path Percorso(App& app);
  // Saves the controller's progress and settings; a failure keeps the old file and is logged.
  static void SalvaDati(Multiplayer& Manager);
  // The saved record, or nothing: no file yet, or a file that is not a usable save (logged).
  static std::optional<DatiSalvataggio> CaricaDati(App& app);
};

}  // namespace party
