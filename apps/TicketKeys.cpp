/*
 * Loads the keys file through the accounts code and repacks its identity and match keys for the
 * rooms, passing a failure on.
 */
#include "apps/TicketKeys.h"

#include "server/accounts/Keys.h"

namespace party::cli {

Result<rooms::TicketKeys> ticketKeys(const std::filesystem::path& keysFile) {
  Result<accounts::Keys> keys = accounts::loadOrCreateKeys(keysFile);
  if (!keys) return Failure{keys.error()};
  return rooms::TicketKeys{keys.value().identity, keys.value().match};
}

}  // namespace party::cli
