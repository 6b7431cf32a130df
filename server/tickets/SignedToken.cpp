/*
 * Signs JSON claims with an HMAC and checks such tokens, reading the claims only once the
 * signature has matched.
 */
#include "server/tickets/SignedToken.h"

#include <chrono>

#include "server/tickets/Crypto.h"

namespace party::tickets {

std::string signToken(const nlohmann::json& claims, std::string_view key) {
  // The signature covers the encoded text, so a checker never has to reproduce the same JSON.
  const std::string body = toBase64Url(claims.dump());
  return body + "." + toBase64Url(hmacSha256(key, body));
}

std::optional<nlohmann::json> verifyToken(std::string_view token, std::string_view key, std::string_view kind,
                                          std::int64_t nowSeconds) {
  const auto dot = token.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view body = token.substr(0, dot);
  const auto signature = fromBase64Url(token.substr(dot + 1));
  if (!signature || !constantTimeEqual(*signature, hmacSha256(key, body))) return std::nullopt;
  const auto text = fromBase64Url(body);
  if (!text) return std::nullopt;
  // With exceptions off, bad JSON gives a discarded value, which is not an object and is refused
  // next.
  auto claims = nlohmann::json::parse(*text, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  const auto k = claims.find("kind");
  const auto exp = claims.find("exp");
  if (k == claims.end() || !k->is_string() || *k != kind) return std::nullopt;
  // An exp of 100 passes at 99 and fails at 100.
  if (exp == claims.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= nowSeconds) return std::nullopt;
  return claims;
}

std::int64_t unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace party::tickets
