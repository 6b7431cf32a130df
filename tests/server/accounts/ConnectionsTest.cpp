#include <atomic>
#include <chrono>
#include <thread>

#include "tests/server/accounts/RawHttp.h"
#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

using namespace std::chrono_literals;

const std::string kTop10 = "/v1/leaderboard?statistic=Victories&start=0&max=10";

// How connections are held does not depend on the store: these run on SQLite only.
using Connections = ServerFixture;

// A leaderboard read on a fresh connection, answered at all. The tests put the connection
// deadlines out of reach, so the clients they hold open stay for the whole test: a read left
// waiting behind them would wait until the read timeout, and fail.
bool answeredRead(const std::string& url, const std::string& ticket) {
  httplib::Client honest(url);
  honest.set_read_timeout(20);
  const auto r = honest.Get(kTop10, {{"Authorization", "Bearer " + ticket}});
  return r && r->status == 200;
}

void farDeadlines(accounts::AccountsSettings& s) {
  s.connections.headerMs = 3'600'000;
  s.connections.idleMs = 3'600'000;
}

TEST_P(Connections, SlowAndKeptAliveClientsLeaveHonestReadsAnswered) {
  restart(farDeadlines);
  const std::string ticket = sessionFor("Ada");
  SlowClients load(server_->port(), 16, 16);
  std::this_thread::sleep_for(500ms);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(answeredRead(server_->url(), ticket)) << "read " << i;
    std::this_thread::sleep_for(300ms);
  }
  EXPECT_EQ(load.unanswered(), 0) << "the kept-alive clients are answered too";
}

TEST_P(Connections, AThousandIdleConnectionsAreAllTakenAndStillServed) {
  restart([](accounts::AccountsSettings& s) {
    farDeadlines(s);
    s.limits.requestsPerSecond = 0;
  });
  const std::string ticket = sessionFor("Ada");
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) idle.push_back(connectFrom(server_->port(), "127.0.5." + std::to_string(1 + i % 8)));
  ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  EXPECT_TRUE(answeredRead(server_->url(), ticket));
  for (int fd : idle) sendAll(fd, kHealthz);
  int answered = 0;
  for (int fd : idle) answered += statusOf(readAnswer(fd)) == 200;
  EXPECT_EQ(answered, 1000) << "every idle connection was accepted and kept";
  for (int fd : idle) ::close(fd);
}

TEST_P(Connections, StalledConnectionsAreClosedAtTheirDeadlines) {
  restart([](accounts::AccountsSettings& s) {
    s.connections.headerMs = 200;
    s.connections.bodyMs = 200;
    s.connections.idleMs = 300;
  });
  struct Case {
    const char* what;
    std::string sent;
    bool answered;
    std::string after = {};  // sent as soon as the answer is in
  };
  const std::string halfHead = "GET /healthz HTTP/1.1\r\nHo";
  const Case cases[] = {
      {"nothing at all", "", false},
      {"half a head", halfHead, false},
      {"a body cut short", "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Length: 20\r\n\r\n{\"us", false},
      {"nothing after an answer", kHealthz, true},
      {"half a head sent with a request", kHealthz + halfHead, true},
      {"half a head right after an answer", kHealthz, true, halfHead},
  };
  for (const Case& c : cases) {
    // Waits shorter than the default deadlines: closed only if the settings are kept.
    const int fd = connectFrom(server_->port(), "127.0.0.1", 3000);
    ASSERT_GE(fd, 0);
    sendAll(fd, c.sent);
    if (c.answered) {
      EXPECT_EQ(statusOf(readAnswer(fd)), 200) << c.what;
      sendAll(fd, c.after);
    }
    EXPECT_TRUE(closedByServer(fd)) << c.what;
    ::close(fd);
  }

  // The head's deadline runs from its first byte: bytes that keep trickling in do not extend it.
  const int fd = connectFrom(server_->port(), "127.0.0.1", 3000);
  bool closedWhileSending = false;
  for (int i = 0; i < 40 && !closedWhileSending; ++i) {
    closedWhileSending = !sendAll(fd, "X");
    char b;
    closedWhileSending |= ::recv(fd, &b, 1, MSG_DONTWAIT) == 0;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(closedWhileSending) << "a head sent a byte at a time is cut off";
  ::close(fd);
}

TEST_P(Connections, OneAddressOrEveryoneTogetherHoldsNoMoreThanItsShare) {
  restart([](accounts::AccountsSettings& s) {
    // Three from one address and two from another make five, so each limit can be reached
    // separately.
    s.connections.perAddress = 3;
    s.connections.total = 5;
  });
  const auto served = [](int fd) { return sendAll(fd, kHealthz) && statusOf(readAnswer(fd)) == 200; };
  // Nothing is sent here: the 503 must arrive without a request.
  const auto refused = [](int fd) {
    const std::string answer = readAnswer(fd);
    return statusOf(answer) == 503 && answer.find("too many connections") != std::string::npos;
  };
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) held.push_back(connectFrom(server_->port(), "127.0.6.1"));
  // An answer on each connection shows that the server has taken and counted it before the fourth
  // one is tried.
  for (int fd : held) EXPECT_TRUE(served(fd));
  const int fourth = connectFrom(server_->port(), "127.0.6.1");
  EXPECT_TRUE(refused(fourth)) << "past the address's share";
  for (int i = 0; i < 2; ++i) held.push_back(connectFrom(server_->port(), "127.0.6.2"));
  EXPECT_TRUE(served(held[3]) && served(held[4])) << "another address has its own share";
  // This address holds no connection yet, so only the total can refuse it.
  const int sixth = connectFrom(server_->port(), "127.0.6.3");
  EXPECT_TRUE(refused(sixth)) << "past the total";

  ::close(held[0]);
  bool servedAgain = false;
  // The server may notice the close a little later, so the attempt is repeated for about a second.
  for (int i = 0; i < 50 && !servedAgain; ++i) {
    std::this_thread::sleep_for(20ms);
    const int fd = connectFrom(server_->port(), "127.0.6.3");
    servedAgain = served(fd);
    ::close(fd);
  }
  EXPECT_TRUE(servedAgain) << "a closed connection gives its place back";
  // held[0] is left out because it is closed already, and its descriptor number may since have
  // been used again.
  for (int fd : {fourth, sixth, held[1], held[2], held[3], held[4]}) ::close(fd);
}

TEST_P(Connections, RequestsSentTogetherAreAnsweredInTurnOnOneConnection) {
  const int fd = connectFrom(server_->port(), "127.0.0.1");
  // Three requests go out in one write, with a stray blank line after the first that must be
  // skipped. The 404 belongs to the last, so its place shows that the answers keep their order.
  ASSERT_TRUE(sendAll(fd, kHealthz + "\r\n" + kHealthz + "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(statusOf(readAnswer(fd)), 200);
  EXPECT_EQ(statusOf(readAnswer(fd)), 200);
  EXPECT_EQ(statusOf(readAnswer(fd)), 404);
  ASSERT_TRUE(sendAll(fd, "HEAD /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  const std::string head = readAnswer(fd);
  EXPECT_EQ(statusOf(head), 200);
  EXPECT_TRUE(head.ends_with("\r\n\r\n")) << "a HEAD answer has no body: " << head;
  EXPECT_TRUE(closedByServer(fd)) << "closed as asked";
  ::close(fd);
}

// A kept-alive client's next request may be read by the worker that answered the last one; what
// needs a refusal, an error or a wait is still answered as on a fresh connection.
TEST_P(Connections, RequestsRightBehindAnAnswerGetTheirOwnAnswers) {
  struct Case {
    const char* what;
    std::string sent;
    std::vector<int> statuses;
    std::string later = {};  // sent 100 ms after
  };
  const std::string signIn = "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Length: 14\r\n";
  const Case cases[] = {
      {"a chunked body", "POST /v1/signin HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", {411}},
      {"a compressed body", signIn + "Content-Encoding: gzip\r\n\r\n{\"user\":\"Ada\"}", {415}},
      {"a body past the limit", "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Length: 20000\r\n\r\n", {413}},
      {"a head we cannot read", "NONSENSE\r\n\r\n", {400}},
      {"a body that waits for leave", signIn + "Expect: 100-continue\r\n\r\n", {100, 200}, "{\"user\":\"Ada\"}"},
      {"a body that comes later", signIn + "\r\n", {200}, "{\"user\":\"Bob\"}"},
      {"a whole request", signIn + "\r\n{\"user\":\"Cyd\"}", {200}},
  };
  for (const Case& c : cases) {
    const int fd = connectFrom(server_->port(), "127.0.0.1");
    ASSERT_TRUE(sendAll(fd, kHealthz));
    ASSERT_EQ(statusOf(readAnswer(fd)), 200) << c.what;
    sendAll(fd, c.sent);
    if (!c.later.empty()) {
      std::this_thread::sleep_for(100ms);
      sendAll(fd, c.later);
    }
    for (int status : c.statuses) EXPECT_EQ(statusOf(readAnswer(fd)), status) << c.what;
    ::close(fd);
  }
}

// Workers that keep answering their own busy clients leave none waiting behind them.
TEST_P(Connections, BusyKeptAliveClientsLeaveAWorkerForEveryoneElse) {
  restart([](accounts::AccountsSettings& s) {
    s.threads = 2;
    s.limits.requestsPerSecond = 0;
  });
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> busy;
  for (int i = 0; i < 2; ++i)
    busy.emplace_back([&, i] {
      // One request always ahead of the answers: the connection never falls quiet.
      const int fd = connectFrom(server_->port(), "127.0.7." + std::to_string(i + 1), 500);
      sendAll(fd, kHealthz);
      while (!stop && sendAll(fd, kHealthz) && statusOf(readAnswer(fd)) == 200) ++answered;
      ::close(fd);
    });
  for (int i = 0; i < 500 && answered < 200; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_GE(answered, 200) << "the busy clients are answered";
  for (int i = 0; i < 5; ++i) {
    const int fd = connectFrom(server_->port(), "127.0.7.9");
    EXPECT_TRUE(sendAll(fd, kHealthz) && statusOf(readAnswer(fd)) == 200) << "request " << i << " answered";
    ::close(fd);
  }
  // Stopping does not wait for clients that would ask for ever.
  server_->stop();
  stop = true;
  for (auto& t : busy) t.join();
}

INSTANTIATE_TEST_SUITE_P(Stores, Connections, ::testing::Values("SQLite"), [](const auto& p) { return p.param; });

}  // namespace
}  // namespace party::test
