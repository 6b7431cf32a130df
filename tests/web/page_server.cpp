// An accounts server on a free loopback port with a few players and wins, for the browser checks.
// Prints its URL, then serves until its standard input closes.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/accounts/AccountsServer.h"
#include "server/tickets/MatchTicket.h"

namespace {

using nlohmann::json;

const std::string kMatchKey = "match-key-for-the-page-check-0000";

json post(httplib::Client& c, const std::string& path, const json& body, const std::string& ticket = {}) {
  httplib::Headers h;
  if (!ticket.empty()) h.emplace("Authorization", "Bearer " + ticket);
  const auto r = c.Post(path, h, body.dump(), "application/json");
  if (!r || r->status != 200) throw std::runtime_error("seeding failed at " + path);
  return json::parse(r->body);
}

// Signs a name in once (a second sign-in of a name needs its device key) and keeps its session.
std::string sessionOf(httplib::Client& c, const std::string& user) {
  static std::map<std::string, std::string> sessions;
  if (auto it = sessions.find(user); it != sessions.end()) return it->second;
  const json in = post(c, "/v1/signin", {{"user", user}});
  return sessions[user] =
             post(c, "/v1/login", {{"custom_id", user}, {"identity_token", in["identity_token"]}, {"create", true}})
                 ["session"];
}

// A player with a display name and this many wins, each confirmed by two of the other players.
void seed(httplib::Client& c, const std::string& user, const std::string& displayName, int wins) {
  const std::string session = sessionOf(c, user);
  post(c, "/v1/display-name", {{"display_name", displayName}}, session);
  const std::vector<std::string> witnesses = {"witness1", "witness2"};
  for (int i = 0; i < wins; ++i) {
    const std::string ticket = party::tickets::mintMatchTicket(
        {user + std::to_string(i), "Room1", {user, witnesses[0], witnesses[1], "witness3"}, 4'000'000'000}, kMatchKey);
    post(c, "/v1/statistics",
         {{"updates", json::array({{{"name", "Victories"}, {"value", 1}}})}, {"match_ticket", ticket}}, session);
    for (const std::string& w : witnesses)
      post(c, "/v1/matches/first", {{"match_ticket", ticket}, {"first", {user}}}, sessionOf(c, w));
  }
}

}  // namespace

int main() {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("party-page-" + std::to_string(rd()));
  party::accounts::AccountsSettings s;
  s.dataDir = dir;
  s.keys = party::accounts::Keys{"identity-key-for-the-page-check-0", kMatchKey};
  s.limits.writeBurst = 100;
  s.log = [](std::string_view) {};
  int code = 0;
  {
    party::accounts::AccountsServer server(s);
    if (!server.start()) return 1;
    try {
      httplib::Client c(server.url());
      seed(c, "ada", "Ada", 3);
      seed(c, "mallory", "<img src=x onerror=f()>", 2);
      seed(c, "bob", "Bob & \"Co\" </td>", 1);
      seed(c, "eve", "Eve", 0);
      std::printf("%s\n", server.url().c_str());
      std::fflush(stdout);
      std::string line;
      while (std::getline(std::cin, line)) {
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      code = 1;
    }
  }
  std::filesystem::remove_all(dir);
  return code;
}
