/*
 * Keeps the save slot on disk: a record is written to one path, and a load reads it back, holds it
 * to range and hands it over. A file that cannot be decoded is renamed instead of deleted, the
 * reason is logged and the player is told, and the caller gets nothing, as on a first run.
 */
#include "game/progress/SistemaSalvataggio.h"

#include <ctime>

#include "game/progress/SaveFile.h"
#include "game/progress/SaveFormat.h"
#include "platform/app/App.h"
#include "platform/notify/Notifier.h"

namespace party {

namespace {

// "salvataggio.unreadable-20261224-135501" beside the save, so the next save cannot overwrite
// it; a second one in the same second gets a number after it.
std::filesystem::path keptName(const std::filesystem::path& path, UtcClock::TimePoint when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  // UTC, so the name does not depend on the device's time zone. The stamp takes 15 characters and
  // a terminator, well inside the buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path.filename().string() + ".unreadable-" + stamp;
  std::filesystem::path kept = path.parent_path() / base;
  std::error_code ec;
  // The first name has no number; later tries end in -2, -3 and so on until one is free. An error
  // from exists reads as false and ends the search.
  for (int n = 2; std::filesystem::exists(kept, ec); ++n) kept = path.parent_path() / (base + "-" + std::to_string(n));
  return kept;
}

// One bad byte must not cost a player their progress: the file stays, under another name.
void keepUnreadable(App& app, const std::filesystem::path& path, const std::string& why) {
  const UtcClock* clock = app.find<UtcClock>();
  const std::filesystem::path kept = keptName(path, clock ? clock->now() : std::chrono::system_clock::now());
  std::error_code ec;
  std::filesystem::rename(path, kept, ec);
  // No notice to the player here, because its text says the file is kept under the new name.
  if (ec) {
    app.log().write("Save file not usable (" + why + ") and could not be set aside: " + ec.message());
    return;
  }
  app.log().write("Save file not usable, starting as on a first run: " + why + "; the file is kept as " +
                  kept.filename().string());
  if (auto* notifier = app.find<Notifier>())
    notifier->schedule(0.0f, Notification{"Your saved progress could not be read",
                                          "The old save file is kept as " + kept.filename().string(), "", "", colors::white});
}

}  // namespace

std::filesystem::path SistemaSalvataggio::Percorso(App& app) {
  return app.device().dataDir() / "salvataggio";
}

void SistemaSalvataggio::write(App& app, const DatiSalvataggio& record) {
  if (Status saved = writeSaveFile(Percorso(app), record); !saved) app.log().write("Save failed: " + saved.error());
}

std::optional<DatiSalvataggio> SistemaSalvataggio::CaricaDati(App& app) {
  const std::filesystem::path path = Percorso(app);
  // Done before the existence test, so leftovers go even when no save was ever completed.
  if (const int removed = removeStaleTemporaries(path); removed > 0)
    app.log().write("Removed " + std::to_string(removed) + " unfinished saves left by an earlier run");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  Result<DatiSalvataggio> loaded = readSaveFile(path);
  if (!loaded) {
    keepUnreadable(app, path, loaded.error());
    return std::nullopt;
  }
  return heldToRanges(std::move(loaded).value());  // the file stays as it is
}

}  // namespace party
