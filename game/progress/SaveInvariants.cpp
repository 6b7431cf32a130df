/*
 * Two guards on a save record: checkSaveInvariants refuses one the game could not work with, and
 * heldToRanges pulls stray values of an accepted one back into range. On a load the check comes
 * first, so the clamps do not meet a NaN.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/progress/SaveFormat.h"

namespace party {

Status checkSaveInvariants(const DatiSalvataggio& r) {
  if (r.SkinSbloccate.size() != kShopSkins)
    return Failure{"SkinSbloccate holds " + std::to_string(r.SkinSbloccate.size()) + " flags, not " +
                   std::to_string(kShopSkins)};
  if (r.SkinSel < 0 || r.SkinSel >= kGallerySkins)
    return Failure{"SkinSel " + std::to_string(r.SkinSel) + " is not a skin (0 to " +
                   std::to_string(kGallerySkins - 1) + ")"};
  // Neither NaN nor an infinity is a slider position, and NaN would pass a slider's clamp unchanged.
  for (float v : {r.VolMusica, r.VolEffetti, r.Grafica, r.Ping, r.Fps})
    if (!std::isfinite(v)) return Failure{"a settings value is not a finite number"};
  // Ranges are not tested here: a volume of 50 passes, and heldToRanges lowers it to 10.
  return Done{};
}

DatiSalvataggio heldToRanges(DatiSalvataggio r) {
  r.Soldi = std::max(r.Soldi, 0);
  r.Gemme = std::max(r.Gemme, 0);
  r.VolMusica = std::clamp(r.VolMusica, 0.0f, kVolumeSteps);
  r.VolEffetti = std::clamp(r.VolEffetti, 0.0f, kVolumeSteps);
  // Six levels counted from 0 make 5 the top value, so 7.5 becomes 5.
  r.Grafica = std::clamp(r.Grafica, 0.0f, kQualityLevels - 1);
  r.Ping = std::clamp(r.Ping, 0.0f, 1.0f);
  r.Fps = std::clamp(r.Fps, 0.0f, 1.0f);
  return r;
}

}  // namespace party
