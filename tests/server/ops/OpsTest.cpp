/*
 * Checks what a service tells the outside: log lines of key=value fields, and the readiness
 * message to a service manager. ServiceLog builds the lines, with values in the form fieldValue()
 * gives, while notifyServiceManager() finds its socket through the environment.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "server/ops/ServiceLife.h"
#include "server/ops/ServiceLog.h"
#include "tests/support/AppFixture.h"

namespace party::ops {
namespace {

TEST(ServiceLog, OneLineHoldsTheLevelTheServiceTheEventAndQuotedFieldsWhereNeeded) {
  const ServiceLog log("rooms");
  // Spaces, quotes and line breaks force quoting, and the break is escaped so that an event stays
  // on one line.
  EXPECT_EQ(log.line("warn", "drain_cut", {{"rooms", "2"}, {"msg", "a \"b\"\nc"}}),
            R"(level=warn service=rooms event=drain_cut rooms=2 msg="a \"b\"\nc")");
  EXPECT_EQ(log.line("info", "x", {{"empty", ""}, {"eq", "a=b"}}),
            R"(level=info service=rooms event=x empty="" eq="a=b")");
}

TEST(ServiceLog, APasswordInAUrlNeverReachesALine) {
  struct Case {
    const char* value;
    const char* logged;
  };
  // Only the part between the user's colon and the @ is masked. The user stays, and a port's colon
  // is not taken for a password.
  for (const Case& c : {Case{"postgresql://party:s3cret@db/party", "postgresql://party:***@db/party"},
                        Case{"redis://:pw@10.0.0.5:6379", "redis://:***@10.0.0.5:6379"},
                        Case{"cannot reach postgres://u:p@h/d now", "\"cannot reach postgres://u:***@h/d now\""},
                        Case{"postgresql://party@db/party", "postgresql://party@db/party"},
                        Case{"http://127.0.0.1:8380/v1/login", "http://127.0.0.1:8380/v1/login"}})
    EXPECT_EQ(fieldValue(c.value), c.logged) << c.value;
}

TEST(ServiceManager, ReadinessIsOneDatagramOnTheNotifySocketAndNothingWithoutOne) {
  test::TempDir dir;
  const std::string path = (dir.path() / "notify").string();
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the array holds; the zeroed struct supplies the terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  unsetenv("NOTIFY_SOCKET");
  notifyServiceManager("READY=1");  // no manager asked: nothing sent, nothing fails
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  notifyServiceManager("READY=1");
  unsetenv("NOTIFY_SOCKET");
  char buf[64] = {};
  // The datagram is queued by the time the send returns. Not waiting makes a missing one fail the
  // test instead of hanging it.
  const ssize_t n = ::recv(fd, buf, sizeof(buf), MSG_DONTWAIT);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "READY=1");
  EXPECT_LT(::recv(fd, buf, sizeof(buf), MSG_DONTWAIT), 0) << "exactly one datagram";
  ::close(fd);
}

}  // namespace
}  // namespace party::ops
