#pragma once
// The save record as one JSON object with the nine members in file order, so players and
// support can read a save and write one back.
#include <string>
#include <string_view>

#include "game/progress/DatiSalvataggio.h"
#include "platform/base/Result.h"

namespace party {

std::string saveToJson(const DatiSalvataggio& record);
// Exactly the nine members, of their types, keeping the save invariants.
Result<DatiSalvataggio> saveFromJson(std::string_view text);

}  // namespace party
