#pragma once
#include <memory>
#include <string>

#include "server/accounts/Sql.h"

namespace party::accounts {

// Connects with a libpq connection string or URL and puts the schema in place.
std::unique_ptr<Connection> openPostgres(const std::string& conninfo);

}  // namespace party::accounts
