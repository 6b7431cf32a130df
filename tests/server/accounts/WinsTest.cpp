/*
 * Checks wins from a player's report to the leaderboard, over HTTP and on both kinds of database.
 * A reported win counts once three of a match's four players name the same first place, so win()
 * posts three reports and confirm() posts one; a hosted match needs a single signed result
 * instead. Time is the fixture's clock, moved by advance(), and restart() puts a new server on the
 * same database, which shows what is stored rather than held in memory. Sessions of reporters are
 * shared through sessions_. Statuses tell refusals apart, such as 403 for a bad ticket and 409 for
 * a repeat.
 */
#include <libpq-fe.h>
#include <atomic>
#include <thread>
#include <sqlite3.h>

#include "server/tickets/MatchTicket.h"
#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

using nlohmann::json;

// The only body the statistics endpoint accepts: a single update of plus one, with the ticket that
// proves the match. Tests of refusals swap out one of the two halves.
json oneWin(const std::string& matchTicket) {
  return {{"updates", json::array({{{"name", "Victories"}, {"value", 1}}})}, {"match_ticket", matchTicket}};
}

class Wins : public Accounts {
 protected:
  // A named account with a display name, and its session.
  std::string player(const std::string& name) {
    // The session belongs to the account name, and the display name is set to the same text.
    // Tickets list account names while the leaderboard shows display names, so tests can use one
    // string for both.
    const std::string t = sessionFor(name);
    EXPECT_EQ(post("/v1/display-name", {{"display_name", name}}, t).status, 200);
    return t;
  }
  // The winner's report and two others naming them first: the win counts.
  int win(const std::string& ticket, const std::string& name, const std::string& match) {
    // Name and the three fillers make the four players of the ticket. The winner's own report is
    // the first of the three needed, Pla2's the second, and Pla3's credits the win, so the win is
    // on the leaderboard by the time this returns.
    const std::string t = matchTicket(match, {name, "Pla2", "Pla3", "Pla4"});
    // Only the winner's status is returned. It is 200 even though nothing is credited at that
    // point; a failure of the other two reports shows up as a failed expectation here.
    const int status = post("/v1/statistics", oneWin(t), ticket).status;
    for (const char* other : {"Pla2", "Pla3"}) EXPECT_EQ(confirm(t, {name}, other), 200);
    return status;
  }
  int confirm(const std::string& matchTicket, const std::vector<std::string>& first, const std::string& reporter) {
    // One login per reporter, kept for later matches. A test that needs a newer session overwrites
    // the entry in sessions_.
    if (!sessions_.count(reporter)) sessions_[reporter] = sessionFor(reporter);
    return post("/v1/matches/first", {{"match_ticket", matchTicket}, {"first", first}}, sessions_[reporter]).status;
  }
  // The database as an older server left it: wins counted, no table of the accounts at or above
  // each number of wins.
  void dropRankCounts() {
    // Call this with the server closed, then restart: the table is filled again when a server
    // opens the database.
    const char* sql = "DROP TABLE wins_at_least";
    if (GetParam() == "PostgreSQL") {
      PGconn* c = PQconnectdb(db_.c_str());
      PGresult* r = PQexec(c, sql);
      EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
      PQclear(r);
      PQfinish(c);
    } else {
      sqlite3* db = nullptr;
      // The SQLite address is "sqlite:" and a path; dropping the first 7 characters leaves the
      // path that sqlite3_open takes.
      ASSERT_EQ(sqlite3_open(db_.substr(7).c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
  }
  std::map<std::string, std::string> sessions_;
  json top(const std::string& ticket, const std::string& query = "start=0&max=10") {
    return get("/v1/leaderboard?statistic=Victories&" + query, ticket).body["entries"];
  }
};

TEST_P(Wins, OneWinPerAccountAndMatchWithAValidTicket) {
  const std::string ada = player("Ada");
  const std::string ticket = matchTicket("m1", {"Ada", "Bob", "Cyd", "Dee"});
  EXPECT_EQ(post("/v1/statistics", oneWin(ticket), ada).status, 200);
  // Refused although the win is not credited yet: Ada's is the only report so far, so it is the
  // report itself that may not repeat.
  EXPECT_EQ(post("/v1/statistics", oneWin(ticket), ada).status, 409) << "the same match twice";
  for (const char* other : {"Bob", "Cyd"}) EXPECT_EQ(confirm(ticket, {"Ada"}, other), 200);
  EXPECT_EQ(confirm(ticket, {"Ada"}, "Bob"), 409) << "one report per player and match";
  // Both the ticket and the reports say "ada" while the account is "Ada". The win still goes to
  // Ada, which the total of 2 at the end confirms.
  EXPECT_EQ(win(ada, "ada", "m2"), 200) << "names in the ticket match regardless of case";

  const std::string eve = player("Eve");
  EXPECT_EQ(post("/v1/statistics", oneWin(ticket), eve).status, 403) << "Eve did not play in m1";
  EXPECT_EQ(post("/v1/statistics", oneWin(matchTicket("m3", {"Ada", "Bob", "Cyd", "Dee"}, "wrong key")), ada).status,
            403);
  EXPECT_EQ(post("/v1/statistics", oneWin("garbage"), ada).status, 403);
  // Takes just the updates out of a full body, so the missing ticket is the only difference from
  // an accepted request.
  EXPECT_EQ(post("/v1/statistics", {{"updates", oneWin("")["updates"]}}, ada).status, 403) << "no ticket";

  const std::string fresh = matchTicket("m4", {"Ada", "Bob", "Cyd", "Dee"});
  // The clock moves one hour in milliseconds, past the ticket's life but not the session's: the
  // answer is 403 for the ticket, and the same session still reads the leaderboard below.
  advance(3600 * 1000);
  EXPECT_EQ(post("/v1/statistics", oneWin(fresh), ada).status, 403) << "expired";

  // Two wins, m1 and m2. The repeat, the foreign, forged and garbled tickets and the expired m4
  // added nothing.
  EXPECT_EQ(top(ada), (json::array({{{"display_name", "Ada"}, {"position", 0}, {"value", 2}}})));
}

TEST_P(Wins, TheWinnersReportSaysWhetherItsWinWasCredited) {
  const std::string ada = player("Ada");
  const std::string early = matchTicket("early", {"Ada", "Bob", "Cyd", "Dee"});
  // The winner reports first here, so the answer can only say how far the count has come: 1 of 3.
  const json first = post("/v1/statistics", oneWin(early), ada).body;
  EXPECT_EQ(first["result"], "not credited") << first;
  EXPECT_EQ(first["reason"], "1 of the 3 reports needed name this first place so far") << first;
  EXPECT_EQ(first["updated"], json::array());

  // The order is turned round: two others report first, so the winner's report is the third and
  // its answer carries the new total.
  const std::string last = matchTicket("last", {"Ada", "Bob", "Cyd", "Dee"});
  for (const char* other : {"Bob", "Cyd"}) EXPECT_EQ(confirm(last, {"Ada"}, other), 200);
  const json third = post("/v1/statistics", oneWin(last), ada).body;
  EXPECT_EQ(third["result"], "credited") << third;
  EXPECT_EQ(third["updated"], (json::array({{{"name", "Victories"}, {"value", 1}}})));

  const std::string told = matchTicket("told", {"Ada", "Bob", "Cyd", "Dee"});
  // Three others are enough without the winner. Ada's report is then the fourth, still accepted
  // with 200, but it must not credit the match again.
  for (const char* other : {"Bob", "Cyd", "Dee"}) EXPECT_EQ(confirm(told, {"Ada"}, other), 200);
  const json fourth = post("/v1/statistics", oneWin(told), ada).body;
  EXPECT_EQ(fourth["result"], "not credited") << "three others credited it before";
  EXPECT_EQ(fourth["reason"], "this match's win is credited already");
}

TEST_P(Wins, AWinCountsOnlyWhenThreeOfTheFourNameItsHolder) {
  for (const char* n : {"Ada", "Bob", "Cyd", "Dee"}) player(n);
  // Reads the totals from the leaderboard with a new session for Ada. Accounts without wins are
  // missing from the map, not listed with 0.
  const auto victories = [&] {
    std::map<std::string, int> out;
    for (const auto& e : top(sessions_["Ada"] = sessionFor("Ada"))) out[e["display_name"]] = e["value"];
    return out;
  };
  struct Case {
    const char* match;
    std::vector<std::pair<std::string, std::vector<std::string>>> reports;  // reporter, who came first
    std::map<std::string, int> added;
  };
  // In "a loser claims it" Dee has one report and Bob three, so Bob alone gains. In "tied first"
  // the two names come in either order and both gain, so the order within a report does not
  // matter. In "all four" the fourth agreeing report must not add a second win.
  const std::vector<Case> cases = {
      {"agreed", {{"Ada", {"Ada"}}, {"Bob", {"Ada"}}, {"Cyd", {"Ada"}}}, {{"Ada", 1}}},
      {"two of four", {{"Ada", {"Ada"}}, {"Bob", {"Ada"}}}, {}},
      {"a loser claims it", {{"Dee", {"Dee"}}, {"Ada", {"Bob"}}, {"Bob", {"Bob"}}, {"Cyd", {"Bob"}}}, {{"Bob", 1}}},
      {"tied first", {{"Ada", {"Ada", "Cyd"}}, {"Bob", {"Cyd", "Ada"}}, {"Cyd", {"Ada", "Cyd"}}}, {{"Ada", 1}, {"Cyd", 1}}},
      {"all four", {{"Ada", {"Ada"}}, {"Bob", {"Ada"}}, {"Cyd", {"Ada"}}, {"Dee", {"Ada"}}}, {{"Ada", 1}}},
  };
  for (const Case& c : cases) {
    // Wins pile up over the cases, so each case is measured against the totals just before it.
    // Ada, for example, stands at 1 after "agreed" and at 2 after "tied first".
    auto expected = victories();
    // For a player without wins so far, the map starts the entry at 0 before adding.
    for (const auto& [name, n] : c.added) expected[name] += n;
    const std::string ticket = matchTicket(c.match, {"Ada", "Bob", "Cyd", "Dee"});
    for (const auto& [reporter, first] : c.reports) {
      // A sole first place reported by its holder goes in as a win on the statistics endpoint.
      // Anything else, a tie that includes the reporter too, goes to the first-place endpoint.
      // Both kinds count towards the same three.
      if (first.size() == 1 && first[0] == reporter)
        EXPECT_EQ(post("/v1/statistics", oneWin(ticket), sessions_[reporter] = sessionFor(reporter)).status, 200);
      else
        EXPECT_EQ(confirm(ticket, first, reporter), 200) << c.match;
    }
    EXPECT_EQ(victories(), expected) << c.match;
  }
  const auto lines = logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("a loser claims it") != std::string::npos && l.find("contradicts") != std::string::npos;
  })) << "the contradicting report is logged";

  const std::string ticket = matchTicket("refused", {"Ada", "Bob", "Cyd", "Dee"});
  // A first place outside the ticket's four, or none at all, is a bad request (400). A reporter
  // outside the four, or a ticket that does not verify, is forbidden (403).
  EXPECT_EQ(confirm(ticket, {"Eve"}, "Ada"), 400) << "Eve did not play";
  EXPECT_EQ(confirm(ticket, {}, "Ada"), 400);
  EXPECT_EQ(confirm(ticket, {"Ada"}, "Eve"), 403) << "only the ticket's players report";
  EXPECT_EQ(confirm("garbage", {"Ada"}, "Ada"), 403);
}

TEST_P(Wins, OnlyPlusOneToVictoriesIsAccepted) {
  const std::string ada = player("Ada");
  const std::string ticket = matchTicket("m1", {"Ada", "Bob", "Cyd", "Dee"});
  // Wrong amounts, an unknown statistic, two updates at once, none, and an object in place of the
  // list. The 1.0 is there because the JSON library keeps floating-point numbers apart from
  // integers: equal in value, it is still refused.
  const std::vector<json> refused = {
      json::array({{{"name", "Victories"}, {"value", 2}}}),
      json::array({{{"name", "Victories"}, {"value", -1}}}),
      json::array({{{"name", "Victories"}, {"value", 1.0}}}),
      json::array({{{"name", "Coins"}, {"value", 1}}}),
      json::array({{{"name", "Victories"}, {"value", 1}}, {{"name", "Victories"}, {"value", 1}}}),
      json::array(),
      json::object(),
  };
  for (const json& updates : refused) {
    EXPECT_EQ(post("/v1/statistics", {{"updates", updates}, {"match_ticket", ticket}}, ada).status, 400) << updates;
  }
  // All the refusals used this same ticket. Had one of them been stored as Ada's report, this
  // would be 409.
  EXPECT_EQ(post("/v1/statistics", oneWin(ticket), ada).status, 200) << "the ticket was not spent by refusals";
}

TEST_P(Wins, LeaderboardRanksMostWinsFirstAndEqualValuesByWhoGotThereFirst) {
  std::map<std::string, std::string> t;
  for (const char* n : {"Ada", "Bob", "Cyd", "Dee", "Eve"}) t[n] = player(n);
  // Order of reaching: Bob 1, Ada 1, Cyd 1, Bob 2, Cyd 2, Dee 1. Eve never wins.
  const std::vector<std::pair<std::string, std::string>> wins = {{"Bob", "m1"}, {"Ada", "m2"}, {"Cyd", "m3"},
                                                                 {"Bob", "m4"}, {"Cyd", "m5"}, {"Dee", "m6"}};
  // Each win is credited before the next begins, so this list is the order in which the counts
  // were reached.
  for (const auto& [name, match] : wins) ASSERT_EQ(win(t[name], name, match), 200);

  const auto names = [](const json& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e["display_name"]);
    return out;
  };
  const json all = top(t["Eve"]);
  // Bob reached 2 in m4 and Cyd in m5, so Bob leads; Ada reached 1 in m2 and Dee in m6. Eve has no
  // wins and is left out.
  EXPECT_EQ(names(all), (std::vector<std::string>{"Bob", "Cyd", "Ada", "Dee"}));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]["position"], i);
  EXPECT_EQ(all[0]["value"], 2);
  EXPECT_EQ(all[3]["value"], 1);

  const json page = top(t["Eve"], "start=1&max=2");
  EXPECT_EQ(names(page), (std::vector<std::string>{"Cyd", "Ada"}));
  EXPECT_EQ(page[0]["position"], 1) << "positions count from 0 at the list's head, not the page's";
  // Four rows fill positions 0 to 3, so a start of 4 gives an empty list and not an error.
  EXPECT_EQ(top(t["Eve"], "start=4&max=10"), json::array());
  EXPECT_EQ(names(top(t["Eve"], "start=3&max=1")), (std::vector<std::string>{"Dee"}));
}

// Equal values share the rank of the first of them in the list: Bob 2, Cyd 2, Ada 1, Dee 1.
TEST_P(Wins, OwnRowRanksBelowEveryAccountWithMoreWins) {
  std::map<std::string, std::string> t;
  for (const char* n : {"Ada", "Bob", "Cyd", "Dee", "Eve"}) t[n] = player(n);
  const std::vector<std::pair<std::string, std::string>> wins = {{"Bob", "m1"}, {"Ada", "m2"}, {"Cyd", "m3"},
                                                                 {"Bob", "m4"}, {"Cyd", "m5"}, {"Dee", "m6"}};
  for (const auto& [name, match] : wins) ASSERT_EQ(win(t[name], name, match), 200);
  const auto own = [&](const std::string& name) { return get("/v1/leaderboard/me?statistic=Victories", t[name]).body; };
  const json rows = json::array({own("Bob"), own("Cyd"), own("Ada"), own("Dee"), own("Eve")});
  // The rank is one more than the number of accounts with more wins. Ada and Dee have two accounts
  // above them, so both are 3 and no one is 2. Without a win the rank is null, but the row is
  // still returned.
  EXPECT_EQ(rows, (json::array({
                      {{"statistic", "Victories"}, {"display_name", "Bob"}, {"rank", 1}, {"value", 2}},
                      {{"statistic", "Victories"}, {"display_name", "Cyd"}, {"rank", 1}, {"value", 2}},
                      {{"statistic", "Victories"}, {"display_name", "Ada"}, {"rank", 3}, {"value", 1}},
                      {{"statistic", "Victories"}, {"display_name", "Dee"}, {"rank", 3}, {"value", 1}},
                      {{"statistic", "Victories"}, {"display_name", "Eve"}, {"rank", nullptr}, {"value", 0}},
                  })));
  // The page gives the shared rank too: Dee is fourth in the list but number 3.
  EXPECT_EQ(get("/?name=dee").text.find("Dee is number 3 with 1 wins") != std::string::npos, true);

  ASSERT_EQ(win(t["Ada"], "Ada", "m7"), 200);
  ASSERT_EQ(win(t["Ada"], "Ada", "m8"), 200);
  // Ada goes from 1 to 3 wins. Bob then has one account above him and Dee three (Ada, Bob and
  // Cyd), which gives ranks 2 and 4.
  EXPECT_EQ(own("Ada")["rank"], 1) << "three wins pass both twos";
  EXPECT_EQ(own("Bob")["rank"], 2);
  EXPECT_EQ(own("Dee")["rank"], 4) << "Ada left the ones";

  EXPECT_EQ(get("/v1/leaderboard/me?statistic=Coins", t["Ada"]).status, 404);
  EXPECT_EQ(get("/v1/leaderboard/me?statistic=Victories").status, 401);
}

// Wins credited at once on several connections move accounts through the same histogram rows.
TEST_P(Wins, OwnRowsStayRightUnderConcurrentWins) {
  // Pla2 and Pla3 each send 16 reports in a burst (1 + 3 + 5 + 7 matches), and a refusal for pace
  // would spoil the totals.
  restart([](accounts::AccountsSettings& s) { s.limits.writesPerSecond = 0; });
  const std::vector<std::string> names = {"Ada", "Bob", "Cyd", "Dee"};
  std::map<std::string, std::string> t;
  for (const std::string& n : names) t[n] = player(n);
  // Filled before the threads start, so that their lookups find the keys and do not insert into
  // the shared map.
  for (const char* w : {"Pla2", "Pla3"}) sessions_[w] = sessionFor(w);
  std::vector<std::thread> threads;
  std::atomic<int> refused{0};
  for (std::size_t k = 0; k < names.size(); ++k) {
    // k is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, k] {
      // Each thread has its own client and so its own connection, and the local post() takes the
      // place of the fixture's.
      httplib::Client c(server_->url());
      const auto post = [&](const char* path, const json& body, const std::string& session) {
        const auto r = c.Post(path, {{"Authorization", "Bearer " + session}}, body.dump(), "application/json");
        // Failures are only counted here, and checked once after all threads have joined.
        if (!r || r->status != 200) ++refused;
      };
      for (std::size_t i = 0; i <= k * 2; ++i) {  // Ada 1, Bob 3, Cyd 5, Dee 7
        // The player's name and the round make each match id unique, as in "Cyd4", so no report is
        // a repeat.
        const std::string m = matchTicket(names[k] + std::to_string(i), {names[k], "Pla2", "Pla3", "Pla4"});
        post("/v1/statistics", oneWin(m), t[names[k]]);
        for (const char* w : {"Pla2", "Pla3"})
          post("/v1/matches/first", {{"match_ticket", m}, {"first", {names[k]}}}, sessions_[w]);
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_EQ(refused, 0);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const json row = get("/v1/leaderboard/me?statistic=Victories", t[names[k]]).body;
    // With k = 3 Dee has 1 + 2 * 3 = 7 wins and rank 4 - 3 = 1; with k = 0 Ada has 1 win and rank
    // 4. A lost or doubled update of the counts would shift one of these.
    EXPECT_EQ(row["value"], 1 + 2 * k) << names[k];
    EXPECT_EQ(row["rank"], names.size() - k) << names[k];
  }
}

// Four self-made accounts can agree on anything: the cap bounds what they farm, on every server of
// the database, and an honest pace never meets it.
TEST_P(Wins, AnAccountsWinsStopAtItsCapForTheHourOnEveryServer) {
  restart([](accounts::AccountsSettings& s) { s.limits.winsPerAccountPerHour = 2; });
  const std::string ada = player("Ada");
  ASSERT_EQ(win(ada, "Ada", "m1"), 200);
  ASSERT_EQ(win(ada, "Ada", "m2"), 200);
  // Half of the hour passes, then a new server takes over. It still refuses the third win, so the
  // count of two must come from the database.
  advance(30 * 60 * 1000);
  restart([](accounts::AccountsSettings&) {});  // another server on the same database
  const std::string t = matchTicket("m3", {"Ada", "Pla2", "Pla3", "Pla4"});
  EXPECT_EQ(post("/v1/statistics", oneWin(t), ada).status, 200);
  EXPECT_EQ(confirm(t, {"Ada"}, "Pla2"), 200);
  // Pla3's is the third report, the one that would credit the win, so this request gets the 429
  // although the cap reached is Ada's.
  const Answer third = post("/v1/matches/first", {{"match_ticket", t}, {"first", {"Ada"}}}, sessionFor("Pla3"));
  EXPECT_EQ(third.status, 429) << third.text;
  // 3600 seconds less the 30 minutes gone by leaves 1800.
  EXPECT_EQ(third.retryAfter, "1800") << "the hour's count ends with the hour";
  EXPECT_NE(third.body.value("error", "").find("not counted"), std::string::npos) << third.text;
  EXPECT_EQ(get("/v1/leaderboard/me?statistic=Victories", ada).body["value"], 2);
  EXPECT_EQ(confirm(t, {"Ada"}, "Pla3"), 409) << "the report itself is kept";
  EXPECT_EQ(win(player("Bob"), "Bob", "m4"), 200) << "the cap is each account's own";

  // The other half of the hour passes and Ada can win again. The total becomes 3, not 4: the win
  // refused in m3 is not made up for later.
  advance(30 * 60 * 1000);
  EXPECT_EQ(win(ada, "Ada", "m5"), 200);
  EXPECT_EQ(get("/v1/leaderboard/me?statistic=Victories", ada).body["value"], 3);
  const auto lines = logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("match m3: no win for Ada") != std::string::npos;
  }));
}

// A database whose wins were counted before the counts of accounts at or above each number of wins
// gets them filled on opening, with a row for every count up to the most anyone holds.
TEST_P(Wins, OwnRowOfWinsCountedBeforeTheRankCounts) {
  std::map<std::string, std::string> t;
  for (const char* n : {"Ada", "Bob", "Cyd"}) t[n] = player(n);
  for (const char* m : {"m1", "m2", "m3"}) ASSERT_EQ(win(t["Ada"], "Ada", m), 200);
  ASSERT_EQ(win(t["Bob"], "Bob", "m4"), 200);
  // Closes the server first, so that the table is dropped with no server at work on it.
  server_.reset();
  dropRankCounts();
  restart([](accounts::AccountsSettings&) {});
  const auto rank = [&](const char* n) { return get("/v1/leaderboard/me?statistic=Victories", t[n]).body["rank"]; };
  // Ada has 3 wins and Bob 1, so the accounts at or above 1, 2 and 3 wins number 2, 1 and 1. Bob's
  // rank is one more than the 1 account at or above 2.
  EXPECT_EQ(rank("Ada"), 1);
  EXPECT_EQ(rank("Bob"), 2);
  ASSERT_EQ(win(t["Bob"], "Bob", "m5"), 200);
  ASSERT_EQ(win(t["Cyd"], "Cyd", "m6"), 200);
  EXPECT_EQ(rank("Bob"), 2) << "two wins, below Ada's three";
  EXPECT_EQ(rank("Cyd"), 3);
  ASSERT_EQ(win(t["Bob"], "Bob", "m7"), 200);
  ASSERT_EQ(win(t["Bob"], "Bob", "m8"), 200);
  // The refilled counts end at 3, Ada's most. Bob's fourth win needs a row that filling did not
  // make.
  EXPECT_EQ(rank("Bob"), 1) << "four wins, past the most the filled rows counted";
  EXPECT_EQ(rank("Ada"), 2);
}

TEST_P(Wins, LeaderboardBounds) {
  const std::string ada = player("Ada");
  // A page holds 1 to 100 rows, and both numbers must be plain digits throughout: an exponent or a
  // trailing space is refused, not cut off.
  for (const std::string& q : std::vector<std::string>{"start=0&max=0", "start=0&max=101", "start=-1&max=10",
                                                       "start=x&max=10", "start=0&max=1e2", "start=0&max=10%20"}) {
    EXPECT_EQ(get("/v1/leaderboard?statistic=Victories&" + q, ada).status, 400) << q;
  }
  // The start has no such upper bound; one far past the end is still a valid request.
  for (const std::string& q : std::vector<std::string>{"start=0&max=1", "start=0&max=100", "start=1000000&max=100"}) {
    EXPECT_EQ(get("/v1/leaderboard?statistic=Victories&" + q, ada).status, 200) << q;
  }
  EXPECT_EQ(get("/v1/leaderboard?statistic=Coins&start=0&max=10", ada).status, 404);
}

TEST_P(Wins, DisplayNamesFollowTheRulesAndAreUniqueRegardlessOfCase) {
  const std::string ada = sessionFor("Ada");
  const std::string bob = sessionFor("Bob");
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Star"}}, ada).status, 200);
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "sTAR"}}, bob).status, 409);
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Star"}}, ada).status, 200) << "keeping one's own name";
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Comet"}}, ada).status, 200);
  // Ada's change to Comet released the key of "Star", so Bob may take it in another case.
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "star"}}, bob).status, 200) << "freed by the rename";
  for (const char* alike : {"\u0421omet", "COMET", "\uFF23omet", "Come\u200Bt"}) {  // Cyrillic, case, fullwidth, hidden
    advance(2000);  // past the account's write pace
    const int status = post("/v1/display-name", {{"display_name", alike}}, bob).status;
    // Either answer will do: the look-alike may clash with Comet or not be a valid name at all.
    // What matters is that it is not accepted.
    EXPECT_TRUE(status == 409 || status == 400) << alike << ": " << status;
  }
  // Names of 2 and 26 characters, outer spaces, a tab and an empty name.
  for (const std::string& bad : std::vector<std::string>{"ab", std::string(26, 'x'), " Star", "Star ", "a\tb", ""}) {
    EXPECT_EQ(post("/v1/display-name", {{"display_name", bad}}, bob).status, 400) << bad;
  }
  // Sent as raw bytes because the JSON library throws when it is asked to write a string that is
  // not UTF-8, so the post() helper could not send this.
  const auto notUtf8 = client_->Post("/v1/display-name", {{"Authorization", "Bearer " + bob}},
                                     "{\"display_name\": \"bad\xff\"}", "application/json");
  EXPECT_EQ(notUtf8 ? notUtf8->status : 0, 400);
}

TEST_P(Wins, NamesFullOfMetacharactersAreStoredAndShownLiterally) {
  // Has a quote that would end an SQL string and characters that mean something in HTML. At 23
  // characters it is short enough to be a valid name.
  const std::string name = "x'); DROP TABLE <b>&\"--";
  const std::string t = sessionFor("Mallory");
  ASSERT_EQ(post("/v1/display-name", {{"display_name", name}}, t).status, 200);
  // The ticket needs the account name, not the display name.
  ASSERT_EQ(win(t, "Mallory", "m1"), 200);
  EXPECT_EQ(top(t)[0]["display_name"], name);

  const Answer page = get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.text.find("x&#39;); DROP TABLE &lt;b&gt;&amp;&quot;--"), std::string::npos);
  // The page's own markup must stay free of this tag, or the check fails for the wrong reason.
  EXPECT_EQ(page.text.find("<b>"), std::string::npos);
  // The name contains an ampersand, which would end the parameter if it were not encoded.
  const Answer search = get("/?name=" + httplib::detail::encode_query_param(name));
  EXPECT_NE(search.text.find("is number 1 with 1 wins"), std::string::npos) << search.text;
}

TEST_P(Wins, PageListsTheTopAndFindsAPlayer) {
  std::map<std::string, std::string> t;
  for (const char* n : {"Ada", "Bob", "Cyd"}) t[n] = player(n);
  ASSERT_EQ(win(t["Cyd"], "Cyd", "m1"), 200);
  ASSERT_EQ(win(t["Ada"], "Ada", "m2"), 200);
  ASSERT_EQ(win(t["Cyd"], "Cyd", "m3"), 200);

  const Answer page = get("/");
  EXPECT_EQ(page.status, 200);
  // With the brackets this finds the name only as the whole text of an element, and the offsets
  // then give the order of the rows.
  const auto cyd = page.text.find(">Cyd<"), ada = page.text.find(">Ada<");
  ASSERT_NE(cyd, std::string::npos);
  ASSERT_NE(ada, std::string::npos);
  EXPECT_LT(cyd, ada);
  EXPECT_EQ(page.text.find(">Bob<"), std::string::npos) << "no wins, not listed";
  // The search ignores case, and the answer shows the name as stored.
  EXPECT_NE(get("/?name=ada").text.find("Ada is number 2 with 1 wins"), std::string::npos);
  EXPECT_NE(get("/?name=Bob").text.find("No player called Bob has won yet"), std::string::npos);
  EXPECT_EQ(get("/healthz").status, 200);
  EXPECT_EQ(get("/v1/nothing").status, 404);
}

TEST_P(Wins, ServersSharingADatabaseSeeEachOthersWinsWithinTheCacheAge) {
  const std::string ada = player("Ada");
  accounts::AccountsServer second(settings_);
  ASSERT_TRUE(second.start());
  httplib::Client other(second.url());
  const auto topOnSecond = [&] {
    const auto r =
        other.Get("/v1/leaderboard?statistic=Victories&start=0&max=10", {{"Authorization", "Bearer " + ada}});
    // No response gives a null value, which differs from an empty array and has size 0, so it
    // fails the checks below.
    return r ? json::parse(r->body)["entries"] : json();
  };
  // This read also puts the empty page into the second server's cache. Without it the read after
  // the win would have nothing old to replace.
  EXPECT_EQ(topOnSecond(), json::array());
  ASSERT_EQ(win(ada, "Ada", "m1"), 200);
  EXPECT_EQ(top(ada).size(), 1u) << "this server forgets its pages on a win";
  // The second server may go on answering from its cached page until it reaches this age; only
  // then must the win appear.
  advance(settings_.leaderboardCacheMs);
  EXPECT_EQ(topOnSecond().size(), 1u);
}

// A hosted match: the room server's signed result credits its first places once, no player can
// pass it off as a ticket of its own, and a result under any other key counts for nothing.
TEST_P(Wins, AHostedMatchIsCreditedOnceFromItsSignedResultAndNeverFromAPlayersReport) {
  const std::string ada = player("Ada");
  for (const char* other : {"Bob", "Cyd", "Dee"}) player(other);
  const auto resultOf = [&](const std::string& match, std::vector<std::string> first, const std::string& key) {
    // The clock counts milliseconds and the expiry is in seconds: one hour from now.
    return tickets::mintMatchResult(
        {match, "Room1", {"Ada", "Bob", "Cyd", "Dee"}, std::move(first), now_ / 1000 + 3600}, key);
  };
  const std::string result = resultOf("h1", {"Ada"}, kMatchKey);
  // The result bears the right key, so it is refused for its kind, not its signature. It is still
  // unused afterwards and is credited below.
  EXPECT_EQ(post("/v1/statistics", oneWin(result), ada).status, 403) << "a result is no player's ticket";
  EXPECT_EQ(confirm(result, {"Ada"}, "Bob"), 403);
  // Sent without a session: the signature alone vouches for it, and one request credits the win
  // with no count of reports.
  const Answer credited = post("/v1/matches/result", {{"result", result}});
  EXPECT_EQ(credited.status, 200);
  EXPECT_EQ(credited.body["credited"], json::array({"Ada"}));
  EXPECT_EQ(post("/v1/matches/result", {{"result", result}}).status, 409) << "the same result twice";
  EXPECT_EQ(post("/v1/matches/result", {{"result", resultOf("h2", {"Ada"}, "wrong key")}}).status, 403);
  EXPECT_EQ(post("/v1/matches/result", {{"result", resultOf("h3", {"Eve"}, kMatchKey)}}).status, 403)
      << "first names someone who did not play";
  EXPECT_EQ(post("/v1/matches/result", {{"result", "garbage"}}).status, 403);
  const Answer tie = post("/v1/matches/result", {{"result", resultOf("h4", {"Bob", "Cyd"}, kMatchKey)}});
  EXPECT_EQ(tie.body["credited"], json::array({"Bob", "Cyd"})) << "every first place of a tie";
  std::map<std::string, int> wins;
  for (const auto& e : top(ada)) wins[e["display_name"]] = e["value"];
  // One win each, from h1 and h4. The repeat and the refused results left no trace.
  EXPECT_EQ(wins, (std::map<std::string, int>{{"Ada", 1}, {"Bob", 1}, {"Cyd", 1}}));
}

// The parameter picks the store and also names the test run. dropRankCounts() compares it with
// "PostgreSQL", so the spelling matters.
INSTANTIATE_TEST_SUITE_P(Stores, Wins, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace party::test
