#include "game/progress/SaveFile.h"

#include "game/progress/SaveFormat.h"

namespace party {

Status writeSaveFile(const std::filesystem::path& path, const DatiSalvataggio& record) {
  // A record the loader would refuse would cost the player everything at the next start.
  if (Status valid = checkSaveInvariants(record); !valid) return Failure{"the record is not valid: " + valid.error()};
  return writeFileAtomically(path, encodeSave(record));
}

Result<DatiSalvataggio> readSaveFile(const std::filesystem::path& path) {
  Result<std::vector<std::uint8_t>> bytes = readSmallFile(path, kMaxSaveFileBytes);
  if (!bytes) return Failure{bytes.error()};
  return decodeSave(bytes.value());
}

}  // namespace party
