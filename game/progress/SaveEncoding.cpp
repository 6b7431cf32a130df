/*
 * Writes the member values in the order of save::kMembers, since a reader pairs values with names
 * by position; the flags follow as a separate array that the class record refers to by kFlagsId.
 */
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveLayout.h"

namespace party {

std::vector<std::uint8_t> encodeSave(const DatiSalvataggio& r) {
  std::vector<std::uint8_t> out;
  nrbf::Writer w(out);
  w.header(save::kRecordId, -1);
  w.library(save::kLibraryId, save::kLibraryName);
  w.classWithMembersAndTypes(save::kRecordId, save::kClassName, save::kMembers, save::kLibraryId);
  w.int32(r.Soldi);
  w.int32(r.Gemme);
  w.memberReference(save::kFlagsId);
  w.int32(r.SkinSel);
  w.single(r.VolMusica);
  w.single(r.VolEffetti);
  w.single(r.Grafica);
  w.single(r.Ping);
  w.single(r.Fps);
  w.booleanArray(save::kFlagsId, r.SkinSbloccate);
  w.messageEnd();
  return out;
}

}  // namespace party
