/*
 * Signs users in against the test server and checks what is kept on disk, in memory and in the
 * log. Authentication is asynchronous: its completion arrives while frames run, on the client's
 * thread, and the tests wait for it. The name and device key live in signin.json in the data
 * folder, so runs that share a folder share an identity, and a fresh folder acts as another
 * device. User name clean-up is tested apart, without a server.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "platform/signin/SignInStore.h"
#include "platform/signin/UserName.h"
#include "tests/platform/backend/OnlineFixture.h"

namespace party::test {
namespace {

class SignInTest : public OnlineFixture {
 protected:
  // Authenticates and waits for the completion: its success flag and thread.
  std::pair<bool, std::thread::id> attempt(SignIn& signIn) {
    std::optional<std::pair<bool, std::thread::id>> result;
    signIn.authenticate([&](bool ok) { result = {ok, std::this_thread::get_id()}; });
    EXPECT_FALSE(result) << "never inside the call";
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    // Without an answer this gives false and an id that matches no running thread, so both of the
    // caller's checks fail.
    return result.value_or(std::pair{false, std::thread::id()});
  }
};

TEST_F(SignInTest, FirstSignInRegistersTheNameAndKeepsItsKeyPrivate) {
  auto& signIn = addSignIn("Ada");
  EXPECT_FALSE(signIn.authenticated());
  const auto [ok, thread] = attempt(signIn);
  EXPECT_TRUE(ok);
  EXPECT_EQ(thread, clientThread_);
  EXPECT_TRUE(signIn.authenticated());
  EXPECT_EQ(signIn.userName(), "Ada");
  EXPECT_FALSE(signIn.identityToken().empty());

  const auto file = app().device().dataDir() / "signin.json";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode; 0600 then means that the owner alone may read
  // and write the key.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The name was registered as "Ada" but the key is found under "ada", so letter case does not
  // matter in the lookup.
  EXPECT_TRUE(SignInStore(file).deviceKey("ada"));
  EXPECT_EQ(SignInStore(file).userName(), "Ada");
}

// Another run of the game: its own App, on the given data folder, with --name when given.
struct OtherRun {
  // The app member is declared before signIn because signIn refers to a service that app owns.
  // Initialize and activate run here, ahead of any attempt.
  OtherRun(const std::filesystem::path& dataDir, const std::string& url, const std::string& name)
      : app(testOptions(dataDir)), signIn(app.add<SignIn>(app, SignIn::Options{httpTo(url), name})) {
    signIn.initialize(SignInConfigBuilder().build());
    signIn.activate();
  }
  // An empty result means no answer within 5000 frames, at least five seconds, which the tests can
  // tell apart from a refusal, false.
  std::optional<bool> attempt() {
    std::optional<bool> result;
    signIn.authenticate([&](bool ok) { result = ok; });
    for (int i = 0; i < 5000 && !result; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.frame();
    }
    return result;
  }
  App app;
  SignIn& signIn;
};

TEST_F(SignInTest, LaterRunsReuseTheNameAndKeyOfTheDataFolder) {
  ASSERT_TRUE(attempt(addSignIn("Ada")).first);
  // With an empty name, the name has to come from the data folder.
  OtherRun next(app().device().dataDir(), server_->url(), "");
  EXPECT_EQ(next.attempt(), true);
  EXPECT_EQ(next.signIn.userName(), "Ada");
}

TEST_F(SignInTest, ANameRegisteredOnAnotherDeviceFails) {
  ASSERT_TRUE(attempt(addSignIn("Ada")).first);
  TempDir otherDevice;
  // The fresh folder holds no key, and "ada" counts as the name already registered as "Ada".
  OtherRun stranger(otherDevice.path(), server_->url(), "ada");
  EXPECT_EQ(stranger.attempt(), false);
  EXPECT_FALSE(stranger.signIn.authenticated());
  EXPECT_TRUE(stranger.signIn.userName().empty());
}

struct SignInNoServer : SignInTest, ::testing::WithParamInterface<NoServer> {};

TEST_P(SignInNoServer, MeansFailure) {
  auto& signIn = addSignIn("Ada", noServer(GetParam()));
  signIn.setDebugLog(true);
  EXPECT_FALSE(attempt(signIn).first);
  EXPECT_FALSE(signIn.authenticated());
  EXPECT_TRUE(logged("sign-in: failed: no answer from the accounts server"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SignInNoServer,
                         ::testing::Values(NoServer::Unreachable, NoServer::Silent),
                         [](const auto& p) { return p.param == NoServer::Silent ? "Silent" : "Unreachable"; });

TEST_F(SignInTest, SignOutForgetsTheUserAndTheTokenButNotTheKey) {
  auto& signIn = addSignIn("Ada");
  signIn.setDebugLog(true);
  ASSERT_TRUE(attempt(signIn).first);
  const auto key = SignInStore(app().device().dataDir() / "signin.json").deviceKey("Ada");
  signIn.signOut();
  EXPECT_FALSE(signIn.authenticated());
  EXPECT_TRUE(signIn.userName().empty());
  EXPECT_TRUE(signIn.identityToken().empty());
  ASSERT_TRUE(attempt(signIn).first) << "signs in again with the kept key";
  // The key must not reach the log, not even with debug logging on.
  for (const auto& line : app().log().lines()) EXPECT_EQ(line.find(*key), std::string::npos) << line;
  EXPECT_TRUE(logged("sign-in: signed in as Ada"));
}

TEST(UserName, AnyTextBecomesAValidName) {
  // Characters other than letters, digits, underscore and hyphen are dropped, so the accented
  // bytes leave just "t". Results under three characters get "player" in front, and the long name
  // is cut to 25.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ada", "ada"},
      {"ada.lovelace", "adalovelace"},
      {"jo", "playerjo"},
      {"", "player"},
      {"\xc3\xa9t\xc3\xa9", "playert"},
      {"a very long name with spaces in it", "averylongnamewithspacesin"},
      {"x_y-Z9", "x_y-Z9"},
  };
  for (const auto& [raw, made] : cases) EXPECT_EQ(makeUserName(raw), made) << raw;
  const std::string system = systemUserName();
  EXPECT_GE(system.size(), 3u);
  EXPECT_EQ(makeUserName(system), system);
}

}  // namespace
}  // namespace party::test
