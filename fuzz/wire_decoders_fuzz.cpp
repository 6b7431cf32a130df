// Every wire decoder on hostile bytes: nothing may crash, and whatever decodes must encode back to
// bytes that decode to the same message.
#include <cstdint>
#include <cstdlib>

#include "platform/net/wire/TickCodec.h"
#include "platform/net/wire/Wire.h"

namespace {

using namespace party::wire;

template <class M>
void roundTrip(ByteView data) {
  const auto m = decode<M>(data);
  if (!m) return;
  const Bytes once = encode(*m);
  const auto again = decode<M>(once);
  if (!again || encode(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteView bytes(data, size);
#define PARTY_FUZZ_KIND(name, code) roundTrip<name>(bytes);
  PARTY_WIRE_MESSAGES(PARTY_FUZZ_KIND)
#undef PARTY_FUZZ_KIND
  if (const auto entries = readEntries(bytes)) {
    Bytes out;
    Writer w(out);
    for (const ViewEntry& e : *entries) writeEntry(w, e.viewId, e.values);
    const auto back = readEntries(out);
    if (!back || back->size() != entries->size()) std::abort();
    for (std::size_t i = 0; i < back->size(); ++i)
      if ((*back)[i].viewId != (*entries)[i].viewId || (*back)[i].values != (*entries)[i].values) std::abort();
  }
  return 0;
}
