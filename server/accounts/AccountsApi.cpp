/*
 * Decides the answers to account requests: signing a name in on a device, opening a session,
 * naming an account, crediting wins and reading the leaderboard. signIn gives an identity token,
 * login trades it for a session ticket, and authorize checks that ticket at the start of the
 * player calls that follow. Wins arrive through hostedResult, which takes a signed result instead
 * of a session, or through report, which gathers the players' votes. Both end in the store's
 * addWin, whose outcome tells credited from capped or already counted. Lockouts, throttles and
 * caches live in this object, while the hourly caps are counted by the store.
 */
#include "server/accounts/AccountsApi.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "server/accounts/Names.h"
#include "server/tickets/Crypto.h"
#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"

namespace party::accounts {

using nlohmann::json;

namespace {
constexpr std::size_t kDeviceKeyBytes = 32;
constexpr std::size_t kTicketBytes = 32;
constexpr int kMaxEntries = 100;
constexpr std::size_t kMatchPlayers = 4;
constexpr int kAgreement = 3;  // of the four: one liar, or one missing report, cannot decide
constexpr std::string_view kIdentity = "identity";
constexpr std::string_view kVictories = "Victories";
constexpr std::int64_t kHourMs = 3600 * 1000;

// A missing field, one of another type and a body that is not an object all give nullopt, so
// callers need a single check.
std::optional<std::string> stringField(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Only a JSON true counts: the text "true" and the number 1 are both false.
bool flag(const json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_boolean() && it->get<bool>();
}

// The whole text must be the number: "10" gives 10, while "10x", " 5", "+5", an empty text and a
// value too large for 64 bits give nullopt.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Device keys and session tickets reach the store only as this hash; the secret itself goes to the
// client.
std::string hashOf(std::string_view secret) {
  return tickets::toHex(tickets::sha256(secret));
}

// Exactly one update: +1 to "Victories".
bool isOneWin(const json& body) {
  const auto it = body.find("updates");
  if (it == body.end() || !it->is_array() || it->size() != 1) return false;
  const json& u = (*it)[0];
  // The order matters, as the value is read only once it is known to exist and to be an integer.
  // 1.0 is refused because JSON holds it as a float.
  return u.is_object() && stringField(u, "name") == kVictories && u.contains("value") &&
         u["value"].is_number_integer() && u["value"].get<std::int64_t>() == 1;
}
}  // namespace

Reply errorReply(int status, const std::string& error, std::int64_t retryAfterMs) {
  // Rounded up, so a client never comes back too early: 1 ms becomes 1 second and 1500 ms become
  // 2. Zero means no retry time.
  return {status, json{{"error", error}}, retryAfterMs > 0 ? (retryAfterMs + 999) / 1000 : 0};
}

// Holds either an account or the reply to send instead. Callers test the account first and return
// the refusal when it is empty.
struct AccountsApi::Authorized {
  std::optional<Account> account;
  Reply refusal;
};

// The store and the settings are held by reference and must outlive this object. Dividing by
// 3600.0 keeps the fraction: 36 registrations an hour refill at 0.01 a second.
AccountsApi::AccountsApi(Store& store, Keys keys, const AccountsSettings& settings)
    : store_(store),
      keys_(std::move(keys)),
      settings_(settings),
      lockout_(settings.limits.maxFailures, settings.limits.failureWindowMs, settings.limits.lockoutMs),
      writes_(settings.limits.writesPerSecond, settings.limits.writeBurst),
      registrations_(settings.limits.registrationsPerHour / 3600.0, settings.limits.registrationBurst),
      pages_(settings.leaderboardCacheMs) {}

LeaderboardCache::Page AccountsApi::page(std::int64_t start, int max) {
  const std::int64_t now = nowMs();
  if (auto cached = pages_.find(start, max, now)) return cached;
  // Taken before the store is read, so the page is filed under the generation that held then, even
  // if a win or a new name invalidates the cache meanwhile.
  const std::uint64_t generation = pages_.generation();
  auto page = std::make_shared<LeaderboardPage>();
  page->entries = store_.leaderboard(start, max);
  json entries = json::array();
  for (const Entry& e : page->entries)
    entries.push_back({{"display_name", e.displayName}, {"position", e.position}, {"value", e.value}});
  // Serialised once here; leaderboard sends this text as it is for each request the cached page
  // serves.
  page->json = json{{"statistic", kVictories}, {"entries", entries}}.dump();
  pages_.keep(start, max, page, now, generation);
  return page;
}

HourlyCap AccountsApi::hourlyCap(std::string counter, std::int64_t limit) const {
  // The middle value numbers the clock hour, so a new hour starts a new count: 5,400,000 ms falls
  // in hour 1.
  return {std::move(counter), nowMs() / kHourMs, limit};
}

std::int64_t AccountsApi::msToNextHour() const {
  // At 5,400,000 ms this gives 1,800,000. Exactly on the hour it gives a full hour, never 0, so a
  // capped reply always carries a retry time.
  return kHourMs - nowMs() % kHourMs;
}

std::int64_t AccountsApi::nowMs() const {
  // A clock in the settings replaces the system's for every time limit here.
  if (settings_.nowMs) return settings_.nowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Failures slow their source (the address, and for a login the signed-in user that sent it), never
// the account named: anyone could name a victim's account, and its owner must still get in.
std::optional<Reply> AccountsApi::lockedOut(const std::string& address, const std::string& sender) {
  const std::int64_t now = nowMs();
  // The longer of the two waits counts. An empty sender has no lock of its own, as in signIn,
  // where nobody is signed in yet.
  const std::int64_t wait = std::max(lockout_.lockedFor("addr:" + address, now),
                                     sender.empty() ? 0 : lockout_.lockedFor("user:" + sender, now));
  if (wait == 0) return std::nullopt;
  return errorReply(429, "too many failed attempts; try again later", wait);
}

Reply AccountsApi::failed(int status, const std::string& error, const std::string& address,
                          const std::string& sender) {
  // The reply carries no retry time even if this failure starts a lockout; the next request learns
  // of it from lockedOut.
  const std::int64_t now = nowMs();
  lockout_.fail("addr:" + address, now);
  if (!sender.empty()) lockout_.fail("user:" + sender, now);
  return errorReply(status, error);
}

Reply AccountsApi::signIn(const Caller& caller, const json& body) {
  const auto user = stringField(body, "user");
  if (!user || !validUserName(*user)) return errorReply(400, "user must be 3 to 25 letters, digits, '_' or '-'");
  // The store is asked by this key, while the spelling given at registration is kept as the name.
  const std::string key = nameKey(*user);
  if (auto locked = lockedOut(caller.address, "")) return *locked;

  json reply;
  auto known = store_.user(key);
  if (!known) {
    // Only unknown names draw on this allowance, so signing in again with a registered name costs
    // nothing.
    if (const auto wait = registrations_.take("addr:" + caller.address, nowMs()))
      return errorReply(429, "too many new user names from this address", wait);
    // This reply is the one time the key is sent. The client has to keep it, since the store holds
    // only its hash.
    const std::string deviceKey = tickets::toBase64Url(tickets::randomBytes(kDeviceKeyBytes));
    if (store_.addUser(key, *user, hashOf(deviceKey)) == Outcome::Done) {
      reply["device_key"] = deviceKey;
      // The hash can stay empty: a reply that already has a device_key skips the check below.
      known = User{*user, ""};
    } else {
      known = store_.user(key);  // registered by someone else a moment ago
    }
  }
  // Reached by a known name and by a request that lost the race to register it. Both must present
  // the key the name was registered with.
  if (!reply.contains("device_key")) {
    const auto presented = stringField(body, "device_key");
    if (!presented || !known || !tickets::constantTimeEqual(hashOf(*presented), known->deviceHash))
      return failed(401, "this user name is registered to another device", caller.address, "");
  }
  // Token times are in seconds, unlike the milliseconds used for lockouts and sessions.
  const std::int64_t expires = nowMs() / 1000 + settings_.identityTokenSeconds;
  // The registered spelling is returned and signed, not the one just typed. login compares
  // custom_id with it exactly, so the client should send this one.
  reply["user"] = known->name;
  reply["identity_token"] =
      tickets::signToken({{"kind", kIdentity}, {"user", known->name}, {"exp", expires}}, keys_.identity);
  return {200, reply};
}

Reply AccountsApi::login(const Caller& caller, const json& body) {
  const auto customId = stringField(body, "custom_id");
  const auto token = stringField(body, "identity_token");
  if (!customId || !token) return errorReply(400, "custom_id and identity_token are needed");
  // The address is checked before the token is verified. The sender's lock can only be checked
  // afterwards, because the name comes out of the token.
  if (auto locked = lockedOut(caller.address, "")) return *locked;
  const auto claims = tickets::verifyToken(*token, keys_.identity, kIdentity, nowMs() / 1000);
  if (!claims) return failed(401, "identity token is invalid or expired", caller.address, "");
  const std::string sender = nameKey(stringField(*claims, "user").value_or(""));
  if (auto locked = lockedOut(caller.address, sender)) return *locked;
  if (stringField(*claims, "user") != *customId)
    return failed(401, "custom_id is not the signed-in user", caller.address, sender);

  auto account = store_.account(*customId);
  // Without "create" an unknown name goes straight to the 404 below and uses nothing of the
  // address's hourly cap.
  if (!account && flag(body, "create")) {
    const HourlyCap cap = hourlyCap("addr:" + caller.address, settings_.limits.accountsPerAddressPerHour);
    if (store_.addAccount(*customId, cap) == Outcome::Capped)
      return errorReply(429, "too many new accounts from this address this hour", msToNextHour());
    account = store_.account(*customId);
    if (account) account->created = true;
  }
  if (!account) return errorReply(404, "no account for this custom_id");
  const std::string ticket = tickets::toBase64Url(tickets::randomBytes(kTicketBytes));
  const std::int64_t now = nowMs();
  // The row is filed under the ticket's hash, the same value authorize computes from the bearer.
  // The lifetime is in seconds and is turned into milliseconds here.
  store_.addSession(hashOf(ticket), account->id, now, now + settings_.sessionSeconds * 1000);
  // Stays null unless the client asked for a profile and the account has a display name.
  json profile = nullptr;
  if (flag(body, "want_profile") && account->displayName) profile = {{"display_name", *account->displayName}};
  return {200,
          {{"session", ticket},
           {"created", account->created},
           {"profile", profile},
           {"expires_in", settings_.sessionSeconds}}};
}

AccountsApi::Authorized AccountsApi::authorize(const Caller& caller, bool write) {
  std::optional<Account> account;
  if (!caller.bearer.empty()) {
    const std::string hash = hashOf(caller.bearer);
    const std::int64_t now = nowMs();
    // The cache is tried first and the store only on a miss; what the store finds is kept for the
    // next call.
    account = sessions_.find(hash, now);
    if (!account) {
      if (const auto found = store_.session(hash, now)) {
        sessions_.keep(hash, *found);
        account = found->account;
      }
    }
  }
  if (!account) return {std::nullopt, errorReply(401, "a valid session ticket is needed")};
  // Writes are counted per account, not per address, so players behind one address do not use up
  // each other's allowance. Reads are not counted here.
  if (write) {
    if (const auto wait = writes_.take("acct:" + std::to_string(account->id), nowMs()))
      return {std::nullopt, errorReply(429, "too many requests", wait)};
  }
  return {account, {}};
}

Reply AccountsApi::setDisplayName(const Caller& caller, const json& body) {
  auto auth = authorize(caller, true);
  if (!auth.account) return auth.refusal;
  const auto given = stringField(body, "display_name");
  // A missing name and a malformed one end in the same 400.
  const auto name = given ? normalizedDisplayName(*given) : std::nullopt;
  if (!name)
    return errorReply(400,
                      "display_name must be 3 to 25 characters, no control or invisible characters, no blanks "
                      "but spaces and none at either end");
  if (store_.setDisplayName(auth.account->id, *name) == Outcome::Conflict)
    return errorReply(409, "this display name is taken");
  // Cached pages show display names. Dropping them before the write would let a page with the old
  // name be cached again in between.
  pages_.invalidate();
  return {200, {{"display_name", *name}}};
}

void AccountsApi::log(const std::string& line) const {
  // Without a log function in the settings, lines go to stderr.
  if (settings_.log)
    settings_.log(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

Reply AccountsApi::updateStatistics(const Caller& caller, const json& body) {
  auto auth = authorize(caller, true);
  if (!auth.account) return auth.refusal;
  if (!isOneWin(body)) return errorReply(400, "only one update of +1 to Victories is accepted");
  // The claim counts as one vote for the caller's own name, so by itself it reaches 1 of the 3
  // needed and credits nothing.
  auto reply = report(*auth.account, body, {auth.account->customId});
  if (reply.status != 200) return reply;
  if (reply.body.value("credited", false))
    return {200, {{"updated", json::array({{{"name", kVictories}, {"value", 1}}})}, {"result", "credited"}}};
  return {200, {{"updated", json::array()}, {"result", "not credited"}, {"reason", reply.body["reason"]}}};
}

Reply AccountsApi::confirmFirst(const Caller& caller, const json& body) {
  auto auth = authorize(caller, true);
  if (!auth.account) return auth.refusal;
  // A body that is not an object is treated as one without the field, so it gets the 400 below.
  const auto first = body.is_object() ? body.find("first") : body.end();
  if (first == body.end() || !first->is_array() || first->empty() || first->size() > kMatchPlayers ||
      !std::all_of(first->begin(), first->end(), [](const json& n) { return n.is_string(); }))
    return errorReply(400, "first must list one to four player names");
  return report(*auth.account, body, first->get<std::vector<std::string>>());
}

// No session: the room server's signature is the proof, and no player holds one for its own match.
Reply AccountsApi::hostedResult(const Caller&, const json& body) {
  const auto token = stringField(body, "result");
  const auto result = token ? tickets::verifyMatchResult(*token, keys_.match, nowMs() / 1000) : std::nullopt;
  if (!result) return errorReply(403, "match result is invalid or expired");
  json credited = json::array();
  std::optional<Reply> capped;
  // A tie names several first places, and each one with an account is tried on its own; names
  // without an account are passed over.
  for (const std::string& name : result->first) {
    const auto winner = store_.account(nameKey(name));
    if (!winner) continue;
    const std::string counter = "wins:" + std::to_string(winner->id);
    const Outcome won =
        store_.addWin(winner->id, result->match, hourlyCap(counter, settings_.limits.winsPerAccountPerHour));
    if (won == Outcome::Done) credited.push_back(winner->customId);
    if (won == Outcome::Capped) {
      log("accounts: match " + result->match + ": no win for " + winner->customId + ", at its cap for the hour");
      capped = errorReply(429, winner->customId + " has had all the wins an hour may credit: this one is not counted",
                          msToNextHour());
    }
  }
  // Some winners may be credited while another is capped, so the pages are dropped before the
  // capped answer returns.
  if (!credited.empty()) pages_.invalidate();
  if (capped) return *capped;
  // Nothing credited and nothing capped leaves two cases, and one 409 answers for both.
  if (credited.empty()) return errorReply(409, "this match's result is credited already, or names no account");
  return {200, {{"credited", credited}}};
}

// A win is credited once three of the ticket's four players name its holder first.
Reply AccountsApi::report(const Account& reporter, const json& body, const std::vector<std::string>& first) {
  const auto token = stringField(body, "match_ticket");
  const auto ticket = token ? tickets::verifyMatchTicket(*token, keys_.match, nowMs() / 1000) : std::nullopt;
  if (!ticket) return errorReply(403, "match ticket is invalid or expired");
  // Names are compared by their keys throughout, so a different spelling with the same key is
  // still the same player.
  std::vector<std::string> players;
  for (const std::string& p : ticket->players) players.push_back(nameKey(p));
  const auto played = [&](const std::string& name) {
    return std::find(players.begin(), players.end(), nameKey(name)) != players.end();
  };
  if (!played(reporter.customId)) return errorReply(403, "this account did not play in that match");
  std::vector<std::string> firstKeys;
  for (const std::string& name : first) {
    if (!played(name)) return errorReply(400, "first names someone who did not play in that match");
    // A name listed twice is kept once, so one report cannot give a player two votes.
    if (std::find(firstKeys.begin(), firstKeys.end(), nameKey(name)) == firstKeys.end())
      firstKeys.push_back(nameKey(name));
  }
  std::vector<Tally> tally;
  // Fills the tally with the votes of the match, including names that only other reports put
  // first. A second report from the same account is a conflict and changes no win.
  if (store_.addReport(ticket->match, nameKey(reporter.customId), firstKeys, tally) == Outcome::Conflict)
    return errorReply(409, "this match is already reported by this account");
  bool credited = false;
  std::optional<Reply> capped;
  int mostVotes = 0;  // for a place this report names
  std::string reason;
  // With votes for the same player arriving one by one, the first two answer "1 of the 3" and "2
  // of the 3", the third credits the win, and a fourth finds it credited already.
  for (const Tally& t : tally) {
    const bool named = std::find(firstKeys.begin(), firstKeys.end(), t.nameKey) != firstKeys.end();
    // Disagreement is only logged. A name with enough votes is still handled below, even when this
    // report did not give it.
    if (!named)
      log("accounts: match " + ticket->match + ": " + reporter.customId + " contradicts " + std::to_string(t.votes) +
          " report(s) naming " + t.nameKey + " first");
    else
      mostVotes = std::max(mostVotes, t.votes);
    if (t.votes < kAgreement) continue;
    const auto winner = store_.account(t.nameKey);
    if (!winner) {
      reason = "the player named first has no account";
      continue;
    }
    const std::string counter = "wins:" + std::to_string(winner->id);
    const Outcome won = store_.addWin(winner->id, ticket->match, hourlyCap(counter, settings_.limits.winsPerAccountPerHour));
    if (won == Outcome::Done) {
      credited = true;
    } else if (won == Outcome::Capped) {
      log("accounts: match " + ticket->match + ": no win for " + winner->customId + ", at its cap for the hour");
      capped = errorReply(429, winner->customId + " has had all the wins an hour may credit: this one is not counted",
                          msToNextHour());
    } else {
      reason = "this match's win is credited already";
    }
  }
  if (credited) pages_.invalidate();
  // The cap takes precedence over a credit given in the same call, so the client gets the 429 and
  // its retry time.
  if (capped) return *capped;
  // Too few votes replaces any reason from the loop, which may have been about a player this
  // report did not name.
  if (mostVotes < kAgreement)
    reason = std::to_string(mostVotes) + " of the " + std::to_string(kAgreement) +
             " reports needed name this first place so far";
  json answer = {{"recorded", true}, {"credited", credited}};
  if (!credited) answer["reason"] = reason;
  return {200, answer};
}

Reply AccountsApi::leaderboard(const Caller& caller, const std::string& statistic, const std::string& start,
                               const std::string& max) {
  auto auth = authorize(caller, false);
  if (!auth.account) return auth.refusal;
  if (statistic != kVictories) return errorReply(404, "unknown statistic");
  // Missing parameters mean the first ten rows, with start counted from 0. The limit of 100 also
  // makes the cast to int below lossless.
  const auto from = wholeNumber(start.empty() ? "0" : start);
  const auto count = wholeNumber(max.empty() ? "10" : max);
  if (!from || *from < 0) return errorReply(400, "start must be a whole number from 0");
  if (!count || *count < 1 || *count > kMaxEntries) return errorReply(400, "max must be from 1 to 100");
  // The body stays null because the answer is already JSON text.
  return {200, nullptr, 0, page(*from, static_cast<int>(*count))->json};
}

Reply AccountsApi::ownRow(const Caller& caller, const std::string& statistic) {
  auto auth = authorize(caller, false);
  if (!auth.account) return auth.refusal;
  if (statistic != kVictories) return errorReply(404, "unknown statistic");
  // An account without an entry gets a default one. Positions count from 0 and ranks from 1, so
  // position 4 is shown as rank 5.
  const Entry entry = store_.ownEntry(auth.account->id).value_or(Entry{});
  // Only accounts with wins are in the list.
  const json rank = entry.value > 0 ? json(entry.position + 1) : json(nullptr);
  return {200,
          {{"statistic", kVictories}, {"display_name", entry.displayName}, {"rank", rank}, {"value", entry.value}}};
}

}  // namespace party::accounts
