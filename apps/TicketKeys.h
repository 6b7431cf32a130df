#pragma once
#include <filesystem>

#include "platform/base/Result.h"
#include "server/rooms/MatchTickets.h"

namespace party::cli {

// The room server's share of the accounts server's keys file, created as the accounts server would.
Result<rooms::TicketKeys> ticketKeys(const std::filesystem::path& keysFile);

}  // namespace party::cli
