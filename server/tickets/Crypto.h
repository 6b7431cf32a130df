#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace party::tickets {

// Raw 32-byte digests.
std::string hmacSha256(std::string_view key, std::string_view data);
std::string sha256(std::string_view data);
// From the system's cryptographic generator.
std::string randomBytes(std::size_t count);
// Takes the same time for any two strings of one length, so a secret cannot be guessed byte by byte.
bool constantTimeEqual(std::string_view a, std::string_view b);

std::string toBase64Url(std::string_view bytes);  // no padding
std::optional<std::string> fromBase64Url(std::string_view text);
std::string toHex(std::string_view bytes);

}  // namespace party::tickets
