#pragma once
#include <optional>
#include <string>

#include "platform/net/wire/Wire.h"

namespace party::match {

// What the no-connection notice says: what happened and what to do about it.
inline constexpr const char* kOfflineNotice = "No connection: check your network and try again";
// Nothing for a disconnect the game asked for itself.
std::optional<std::string> connectionNotice(wire::DisconnectCause cause);

}  // namespace party::match
