#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

using nlohmann::json;

// Sends request bytes on a fresh connection; what comes back within two seconds.
std::string rawExchange(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string got;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return got;
}

// Refused on the headers, before the body is held: a length too large, no length, or compressed.
TEST_P(Accounts, BodiesThatCouldGrowWithoutBoundAreRefusedBeforeTheyAreRead) {
  // Only the headers are sent: a server that waited for the body would never answer.
  const std::string tooLong = rawExchange(server_->port(),
                                          "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                          "Content-Length: 1048576\r\n\r\n");
  EXPECT_TRUE(tooLong.starts_with("HTTP/1.1 413")) << tooLong;
  EXPECT_NE(tooLong.find("larger than 16384 bytes"), std::string::npos) << tooLong;

  const std::string big(1 << 20, ' ');

  const auto chunked = client_->Post(
      "/v1/signin",
      [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset < big.size()) return sink.write(big.data(), 64 * 1024);
        sink.done();
        return true;
      },
      "application/json");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 411);

  for (const char* encoding : {"gzip", "br", "deflate"}) {
    const auto compressed = client_->Post("/v1/signin", {{"Content-Encoding", encoding}}, "{}", "application/json");
    ASSERT_TRUE(compressed) << encoding;
    EXPECT_EQ(compressed->status, 415) << encoding;
  }
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}}).status, 200) << "honest requests still pass";
}

TEST_P(Accounts, FailedSignInsLockTheNameAndTheAddressOutForAWhile) {
  const std::string key = signIn("Ada")["device_key"];
  for (int i = 0; i < settings_.limits.maxFailures; ++i)
    ASSERT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", "guess" + std::to_string(i)}}).status, 401);
  const Answer locked = post("/v1/signin", {{"user", "Ada"}, {"device_key", key}});
  EXPECT_EQ(locked.status, 429) << "even the right key waits";
  EXPECT_EQ(locked.retryAfter, std::to_string(settings_.limits.lockoutMs / 1000));
  EXPECT_EQ(post("/v1/login", {{"custom_id", "Bob"}, {"identity_token", "x"}}).status, 429) << "the address too";

  advance(settings_.limits.lockoutMs);
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", key}}).status, 200);
}

TEST_P(Accounts, FailuresSpreadOverTimeDoNotLockOut) {
  signIn("Ada");
  for (int i = 0; i < 3 * settings_.limits.maxFailures; ++i) {
    ASSERT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", "guess"}}).status, 401) << i;
    advance(settings_.limits.failureWindowMs / (settings_.limits.maxFailures - 1));
  }
}

TEST_P(Accounts, FailedLoginsLockOut) {
  for (int i = 0; i < settings_.limits.maxFailures; ++i)
    ASSERT_EQ(post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", "forged"}}).status, 401);
  const Answer locked = post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", "forged"}});
  EXPECT_EQ(locked.status, 429);
  EXPECT_FALSE(locked.retryAfter.empty());
}

TEST_P(Accounts, NewNamesArePacedPerAddress) {
  restart([](accounts::AccountsSettings& s) { s.limits.registrationBurst = 2; });
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}}).status, 200);
  EXPECT_EQ(post("/v1/signin", {{"user", "Bob"}}).status, 200);
  const Answer third = post("/v1/signin", {{"user", "Cyd"}});
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.retryAfter, "180") << "20 an hour: one every 3 minutes";
  EXPECT_EQ(post("/v1/signin", {{"user", "ADA"}}).status, 401) << "known names are not registrations";
  advance(180 * 1000);
  EXPECT_EQ(post("/v1/signin", {{"user", "Cyd"}}).status, 200);
}

TEST_P(Accounts, RequestsArePacedPerAddressAndWritesPerAccount) {
  restart([](accounts::AccountsSettings& s) {
    s.limits.requestsPerSecond = 2;
    s.limits.requestBurst = 4;
  });
  const auto health = [&] { return get("/healthz").status; };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(health(), 200);
  const Answer paced = get("/healthz");
  EXPECT_EQ(paced.status, 429);
  EXPECT_EQ(paced.retryAfter, "1");
  advance(500);
  EXPECT_EQ(health(), 200);

  restart([](accounts::AccountsSettings& s) {
    s.limits.requestsPerSecond = 0;
    s.limits.writeBurst = 3;
  });
  const std::string t = sessionFor("Ada");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post("/v1/display-name", {{"display_name", "Ada"}}, t).status, 200);
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Ada"}}, t).status, 429);
  EXPECT_EQ(get("/v1/leaderboard?statistic=Victories&start=0&max=10", t).status, 200) << "reads are not writes";
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Bob"}}, sessionFor("Bob")).status, 200) << "per account";
}

}  // namespace
}  // namespace party::test
