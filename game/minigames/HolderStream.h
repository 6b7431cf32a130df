#pragma once
#include <array>

#include "platform/net/StateStream.h"

namespace party {

// One bool each way: written by the owner, read into the same field elsewhere. A read that
// fails leaves the field alone, and so do all later reads of that tick.
void streamBool(StateStream& stream, bool& value);
// The four holder flags in slot order.
void streamHolderFlags(StateStream& stream, std::array<bool, 4>& flags);

}  // namespace party
