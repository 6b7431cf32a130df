#include "game/progress/SistemaSalvataggio.h"

#include "game/match/Multiplayer.h"
#include "game/progress/SaveFile.h"
#include "platform/app/App.h"

namespace party {

std::filesystem::path SistemaSalvataggio::Percorso(App& app) {
  return app.device().dataDir() / "salvataggio";
}

void SistemaSalvataggio::SalvaDati(Multiplayer& Manager) {
  App& app = Manager.app();
  if (Status saved = writeSaveFile(Percorso(app), DatiSalvataggio(Manager)); !saved)
    app.log().write("Save failed: " + saved.error());
}

std::optional<DatiSalvataggio> SistemaSalvataggio::CaricaDati(App& app) {
  const std::filesystem::path path = Percorso(app);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  Result<DatiSalvataggio> loaded = readSaveFile(path);
  if (!loaded) {
    app.log().write("Save file not usable, starting as on a first run: " + loaded.error());
    return std::nullopt;
  }
  return std::move(loaded).value();
}

}  // namespace party
