#pragma once
#include <string>
#include <string_view>

namespace party {

// A user name the accounts server takes (3 to 25 letters, digits, '_' and '-') made from any
// text: other characters dropped, too long cut, too short prefixed with "player".
std::string makeUserName(std::string_view raw);
// The login name of the person running the game, made valid.
std::string systemUserName();

}  // namespace party
