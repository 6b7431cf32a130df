#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace party::accounts {

// User names: 3 to 25 letters, digits, '_' and '-'.
bool validUserName(std::string_view name);
// Display names: 3 to 25 characters of valid UTF-8, no control, invisible or bidirectional control
// characters, no noncharacters, no blank but the ASCII space and none at either end.
bool validDisplayName(std::string_view name);
// The name in NFC (so "a" and a combining accent are the one letter they show) when it is valid
// so; nothing otherwise.
std::optional<std::string> normalizedDisplayName(std::string_view name);
// The key user names are unique by: ASCII letters folded to lower case.
std::string nameKey(std::string_view name);
// The key display names are unique by: the confusable skeleton, NFKC with a full case fold, and the
// skeleton again, so a name that looks like one taken is taken too.
std::string displayNameKey(std::string_view name);

}  // namespace party::accounts
