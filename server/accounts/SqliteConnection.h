#pragma once
#include <filesystem>
#include <memory>

#include "server/accounts/Sql.h"

namespace party::accounts {

// Opens (creating when missing) the database file in WAL mode with the schema in place.
std::unique_ptr<Connection> openSqlite(const std::filesystem::path& file);

}  // namespace party::accounts
