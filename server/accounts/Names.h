#pragma once
#include <string>
#include <string_view>

namespace party::accounts {

// User names: 3 to 25 letters, digits, '_' and '-'.
bool validUserName(std::string_view name);
// Display names: 3 to 25 characters of valid UTF-8, no control characters, no space at either end.
bool validDisplayName(std::string_view name);
// The key names are unique by: ASCII letters folded to lower case.
std::string nameKey(std::string_view name);

}  // namespace party::accounts
