#include <libpq-fe.h>
#include <sqlite3.h>

#include "server/accounts/Names.h"
#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

// Runs SQL on the test's database behind the server's back; the first column of every row, with
// NULL as "-".
std::vector<std::string> sql(const std::string& db, const std::string& text) {
  std::vector<std::string> rows;
  if (db.starts_with("sqlite:")) {
    sqlite3* h = nullptr;
    sqlite3_open(db.substr(7).c_str(), &h);
    char* error = nullptr;
    const int ok = sqlite3_exec(
        h, text.c_str(),
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "-");
          return 0;
        },
        &rows, &error);
    EXPECT_EQ(ok, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
    return rows;
  }
  PGconn* c = PQconnectdb(db.c_str());
  PGresult* r = PQexec(c, text.c_str());
  EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQerrorMessage(c);
  for (int i = 0; i < PQntuples(r); ++i) rows.emplace_back(PQgetisnull(r, i, 0) ? "-" : PQgetvalue(r, i, 0));
  PQclear(r);
  PQfinish(c);
  return rows;
}

// Rows as an older server left them: display keys only ASCII-lowered, and no mark of the change.
// The Cyrillic "Аda" came after the real one, as "ZeIda" (a capital I) after "Zelda", and the
// fullwidth "ＥＶＥ" has no look-alike.
TEST_P(Accounts, DisplayNamesStoredWithTheOldKeysGetTodaysAtOpenOnce) {
  sql(db_,
      "DELETE FROM store_marks; "
      "INSERT INTO accounts (custom_key, custom_id, display_name, display_key) VALUES "
      "('ada', 'Ada', 'Ada', 'ada'), ('mal', 'Mal', '\u0410da', '\u0410da'), ('bob', 'Bob', 'Bob', 'bob'), "
      "('eve', 'Eve', '\uFF25\uFF36\uFF25', '\uFF25\uFF36\uFF25'), ('zel', 'Zel', 'Zelda', 'zelda'), "
      "('zei', 'Zei', 'ZeIda', 'zeida')");
  const std::string rows =
      "SELECT custom_id || ' ' || COALESCE(display_name, '-') || ' ' || COALESCE(display_key, '-') FROM accounts "
      "ORDER BY id";
  restart([](auto&) {});
  using accounts::displayNameKey;
  const std::vector<std::string> migrated{"Ada Ada " + displayNameKey("Ada"), "Mal - -",
                                          "Bob Bob " + displayNameKey("Bob"),
                                          "Eve \uFF25\uFF36\uFF25 " + displayNameKey("eve"),
                                          "Zel Zelda " + displayNameKey("Zelda"), "Zei - -"};
  EXPECT_EQ(sql(db_, rows), migrated) << "the later look-alike loses its name, not its account";

  sql(db_, "DELETE FROM store_marks");
  restart([](auto&) {});
  EXPECT_EQ(sql(db_, rows), migrated) << "running it again changes nothing";
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "eve"}}, sessionFor("Zed")).status, 409)
      << "a migrated name is taken for its look-alikes";
}

// Next to "Zelda5981", names that read the same: taken (409), or not names at all (400).
TEST_P(Accounts, NamesThatReadLikeOneTakenAreRefused) {
  ASSERT_EQ(post("/v1/display-name", {{"display_name", "Zelda5981"}}, sessionFor("Zed")).status, 200);
  const struct {
    const char* name;
    int status;
    const char* what;
  } cases[] = {
      {"Ζelda5981", 409, "a Greek capital Zeta"},
      {"ZeIda5981", 409, "a capital I for the l"},
      {"ZELDA5981", 409, "another case"},
      {"Ｚelda5981", 409, "a fullwidth Z"},
      {"Ze1da5981", 409, "a one for the l"},
      {"Zelda5981⠀", 400, "a trailing braille blank"},
      {"Zel　da5981", 400, "an ideographic space inside"},
      {"Zelda 5981", 400, "a no-break space inside"},
      {"Zelda5981￿", 400, "a noncharacter"},
      {"Zelda5981﷐", 400, "a noncharacter"},
      {"Zelda 5981", 200, "an ASCII space is a space"},
  };
  int other = 0;  // an account of its own for each, well within the writes an account may make
  for (const auto& c : cases)
    EXPECT_EQ(post("/v1/display-name", {{"display_name", c.name}}, sessionFor("Other" + std::to_string(other++))).status,
              c.status)
        << c.what;

  // A letter and its combining accent are the precomposed letter: stored so, and taken so.
  const auto composed = post("/v1/display-name", {{"display_name", "Amélie"}}, sessionFor("Ame"));
  ASSERT_EQ(composed.status, 200);
  EXPECT_EQ(composed.body["display_name"], "Amélie");
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Amélie"}}, sessionFor("Other" + std::to_string(other))).status, 409);
}

}  // namespace
}  // namespace party::test
