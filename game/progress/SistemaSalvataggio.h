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
  // Saves the controller's progress and settings (defined beside the controller, a module up).
  static void SalvaDati(Multiplayer& Manager);
  // Writes the record; a failure is logged with its reason, and a save that fails before its
  // rename leaves the old file as it was.
  static void write(App& app, const DatiSalvataggio& record);
  // The saved record, or nothing: no file yet, or a file that is not a usable save (logged).
  static std::optional<DatiSalvataggio> CaricaDati(App& app);
};

}  // namespace party
