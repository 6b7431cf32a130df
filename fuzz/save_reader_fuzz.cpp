// Any bytes through the save reader: it must neither crash nor leak, and whatever it accepts
// must come back unchanged through the writer.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/progress/NrbfReader.h"
#include "game/progress/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  party::Result<party::DatiSalvataggio> record = party::decodeSave(bytes);
  if (record) {
    party::Result<party::DatiSalvataggio> again = party::decodeSave(party::encodeSave(record.value()));
    if (!again || !(again.value() == record.value())) std::abort();
  }
  return 0;
}
