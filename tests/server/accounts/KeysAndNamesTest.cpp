#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include <httplib.h>

#include "server/accounts/AccountsServer.h"
#include "server/accounts/Keys.h"
#include "server/accounts/Names.h"
#include "tests/support/AppFixture.h"

namespace party::accounts {
namespace {

TEST(Keys, CreatedOnceReadableOnlyByTheOwnerAndReadBack) {
  test::TempDir dir;
  // Nothing here makes the data folder, so creating the keys has to create it too.
  const auto file = dir.path() / "data" / "keys.json";
  const Keys first = loadOrCreateKeys(file).value();
  EXPECT_EQ(first.identity.size(), 32u);
  EXPECT_EQ(first.match.size(), 32u);
  EXPECT_NE(first.identity, first.match);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const Keys again = loadOrCreateKeys(file).value();
  EXPECT_EQ(again.identity, first.identity);
  EXPECT_EQ(again.match, first.match);

  ::chmod(file.c_str(), 0644);
  // The wider mode is reported and not quietly put right, because others may have read the keys in
  // the meantime.
  const Result<Keys> open = loadOrCreateKeys(file);
  ASSERT_FALSE(open);
  EXPECT_EQ(open.error(), file.string() + " is open to other users: chmod 600 it");
}

TEST(Database, ItAndItsJournalFilesAreTheOwnersAloneOrTheServerDoesNotStart) {
  test::TempDir dir;
  const std::filesystem::path db = dir.path() / "accounts.sqlite";
  AccountsSettings s;
  s.dataDir = dir.path();
  // Port 0 lets the system pick a free port, and url() gives the address to use afterwards.
  s.port = 0;
  s.keys = Keys{"identity-key-for-tests-0123456789", "match-key-for-tests-0123456789abc"};
  {
    // The inner scope ends this server before the file's mode is changed and a second one starts
    // on the same folder.
    AccountsServer server(s);
    ASSERT_TRUE(server.start());
    httplib::Client(server.url()).Post("/v1/signin", R"({"user":"Ada"})", "application/json");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path f = db.string() + suffix;
    struct stat info {};
    // SQLite may remove its journal files on closing, so a missing one is no failure.
    if (::stat(f.c_str(), &info) == 0) {
      EXPECT_EQ(info.st_mode & 0777, 0600u) << f;
    }
  }
  ::chmod(db.c_str(), 0644);
  AccountsServer server(s);
  const Status started = server.start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), db.string() + " is open to other users: chmod 600 it");
}

TEST(Keys, RefusesAMalformedFile) {
  test::TempDir dir;
  const auto file = dir.path() / "keys.json";
  // The third text is valid JSON with both fields, so there it is the values that are refused. The
  // mode is set to 0600 each time so that permissions cannot be the cause.
  for (const char* text : {"not json", "{}", R"({"identity_key": "c2hvcnQ", "match_key": "c2hvcnQ"})"}) {
    { std::ofstream(file) << text; }
    ::chmod(file.c_str(), 0600);
    const Result<Keys> keys = loadOrCreateKeys(file);
    ASSERT_FALSE(keys) << text;
    EXPECT_NE(keys.error().find(file.string()), std::string::npos) << keys.error();
  }
}

TEST(Names, DisplayNamesCountCharactersNotBytes) {
  EXPECT_TRUE(validDisplayName("\xc3\xa9\xc3\xa9\xc3\xa9"));  // three accented letters, six bytes
  EXPECT_TRUE(validDisplayName(std::string(8, 'a') + "\xf0\x9f\x8e\x89"));
  std::string long25;
  for (int i = 0; i < 25; ++i) long25 += "\xc3\xa9";
  // Twenty-five letters take 50 bytes and pass, and one more character is too many.
  EXPECT_TRUE(validDisplayName(long25));
  EXPECT_FALSE(validDisplayName(long25 + "a"));
  EXPECT_FALSE(validDisplayName("ab\xc3"));          // cut short
  EXPECT_FALSE(validDisplayName("ab\xc0\xaf"));      // overlong '/'
  EXPECT_FALSE(validDisplayName("ab\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(validDisplayName("ab\xc2\x85"));      // a C1 control
  EXPECT_EQ(nameKey("AdA_-9"), "ada_-9");
}

TEST(Names, InvisibleAndReorderingCharactersAreRefused) {
  // These are invisible, pass for a space or turn the text around, so two different names could
  // look the same on screen.
  for (const char* name : {"Ad\u200Ba", "\u00A0Ada", "Ada\u00A0", "\uFEFFAda", "Ad\u202Ea", "A\u2066da\u2069",
                           "Ad\u00ADa", "Ada\u3000"})
    EXPECT_FALSE(validDisplayName(name)) << name;
  EXPECT_TRUE(validDisplayName("Ada Lovelace"));
  EXPECT_TRUE(validDisplayName("\u00C9lodie"));
}

TEST(Names, LookAlikesShareOneKey) {
  const std::string ada = displayNameKey("Ada");
  for (const char* alike : {"ADA", "\uFF21da", "\u0410da", "Ad\u0430", "ada"})  // fullwidth, Cyrillic
    EXPECT_EQ(displayNameKey(alike), ada) << alike;
  for (const char* alike : {"\u0396elda", "ZeIda", "zeIda", "\u0396ELDA"})  // Greek Zeta, capital I
    EXPECT_EQ(displayNameKey(alike), displayNameKey("Zelda")) << alike;
  EXPECT_EQ(displayNameKey("STRASSE"), displayNameKey("stra\u00DFe")) << "a full case fold";
  EXPECT_NE(displayNameKey("Bob"), ada);
}

}  // namespace
}  // namespace party::accounts
