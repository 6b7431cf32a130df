#pragma once
#include <memory>

#include "platform/backend/HttpChannel.h"

namespace party::content {

// Wraps inner's channels so that inFlight counts the requests whose answers have not been handled
// yet. Sending and handling both happen on the client's thread, so a plain count will do.
HttpConnect countedHttp(HttpConnect inner, std::shared_ptr<int> inFlight);

}  // namespace party::content
