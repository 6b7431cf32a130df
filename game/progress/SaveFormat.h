#pragma once
// The save file's bytes: one DatiSalvataggio graph in the binary serialization format.
#include <cstdint>
#include <span>
#include <vector>

#include "game/progress/DatiSalvataggio.h"
#include "platform/base/Result.h"

namespace party {

inline constexpr int kShopSkins = 27;     // shop skin indices 0..26
inline constexpr int kGallerySkins = 28;  // gallery indices 0..27, 0 = the default skin

// What the rest of the game relies on after a load: one flag per shop skin, a gallery index
// for the selection, and settings that are numbers.
Status checkSaveInvariants(const DatiSalvataggio& record);

// The settings' ranges, as the settings panel's sliders hold them.
inline constexpr float kVolumeSteps = 10;    // both volumes, 0 to 10
inline constexpr float kQualityLevels = 6;   // 0 to 5
// The record with each setting held to its range and the balances to zero or more: a file
// edited by hand, or damaged, gives no loudness or frame rate the panel could not set.
DatiSalvataggio heldToRanges(DatiSalvataggio record);

std::vector<std::uint8_t> encodeSave(const DatiSalvataggio& record);
// The record when the graph's root is a "DatiSalvataggio" with the nine members, matched by
// name, of the types the game writes, and the record keeps the invariants.
Result<DatiSalvataggio> decodeSave(std::span<const std::uint8_t> bytes);

}  // namespace party
