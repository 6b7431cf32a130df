#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace party::tickets {

// A token is base64url(claims JSON) "." base64url(HMAC-SHA256(key, first part)). The claims carry
// "kind" (so a token of one sort is never taken for another) and "exp" (Unix seconds).
std::string signToken(const nlohmann::json& claims, std::string_view key);
// The claims when the signature is right, the kind matches and "exp" is still ahead of now.
std::optional<nlohmann::json> verifyToken(std::string_view token, std::string_view key, std::string_view kind,
                                          std::int64_t nowSeconds);
// Now in Unix seconds: tokens carry wall-clock expiry, whatever clock drives their checker.
std::int64_t unixSeconds();

}  // namespace party::tickets
