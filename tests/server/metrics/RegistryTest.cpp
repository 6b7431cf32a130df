/*
 * Pins down the text that a metrics registry gives to a scraper and the addresses its server
 * accepts. Series are found by name and labels, filled through the references returned, and
 * written out by text(), which first runs the onRead callbacks.
 */
#include <gtest/gtest.h>

#include "server/metrics/MetricsServer.h"
#include "server/metrics/Registry.h"

namespace party::metrics {
namespace {

TEST(Registry, WritesEachKindInTheTextFormatWithEscapedLabelsAndCumulativeBuckets) {
  Registry r;
  r.counter("jobs_total", "Jobs done.", {{"kind", "a\"b\\c\nd"}}).add(2);
  r.counter("jobs_total", "Jobs done.", {{"kind", "a\"b\\c\nd"}}).add();  // the same series
  r.gauge("queue", "Waiting jobs.").set(-1.5);
  Histogram& h = r.histogram("wait_seconds", "Waits.", {0.1, 1}, {{"q", "x"}});
  // Bounds are inclusive and buckets cumulative: 0.05 and 0.1 make 2, 0.5 makes 3, and 7.0 falls
  // only under +Inf, making 4.
  for (double v : {0.05, 0.1, 0.5, 7.0}) h.observe(v);
  EXPECT_EQ(r.text(),
            "# HELP jobs_total Jobs done.\n# TYPE jobs_total counter\n"
            "jobs_total{kind=\"a\\\"b\\\\c\\nd\"} 3\n"
            "# HELP queue Waiting jobs.\n# TYPE queue gauge\nqueue -1.5\n"
            "# HELP wait_seconds Waits.\n# TYPE wait_seconds histogram\n"
            "wait_seconds_bucket{q=\"x\",le=\"0.1\"} 2\n"
            "wait_seconds_bucket{q=\"x\",le=\"1\"} 3\n"
            "wait_seconds_bucket{q=\"x\",le=\"+Inf\"} 4\n"
            "wait_seconds_sum{q=\"x\"} 7.65\nwait_seconds_count{q=\"x\"} 4\n");
}

TEST(Registry, GaugesWorkedOutOnReadAreCurrentInEveryReadOut) {
  Registry r;
  int rooms = 3;
  // The callback calls back into the registry while text() is running, so that must not deadlock.
  r.onRead([&] { r.gauge("rooms", "Rooms.").set(rooms); });
  EXPECT_NE(r.text().find("\nrooms 3\n"), std::string::npos);
  rooms = 5;
  EXPECT_NE(r.text().find("\nrooms 5\n"), std::string::npos);
}

TEST(Registry, AddressesAreHostAndPort) {
  struct Case {
    const char* address;
    bool ok;
    const char* host;
    int port;
  };
  // Port 0 is valid, but 70000 exceeds 65535. Both parts are required, and trailing letters are
  // refused.
  for (const Case& c : {Case{"127.0.0.1:9350", true, "127.0.0.1", 9350}, Case{"0.0.0.0:0", true, "0.0.0.0", 0},
                        Case{"localhost", false, "", 0}, Case{":80", false, "", 0}, Case{"a:70000", false, "", 0},
                        Case{"a:9x", false, "", 0}, Case{"a:", false, "", 0}}) {
    const auto parsed = parseHostPort(c.address);
    ASSERT_EQ(parsed.ok(), c.ok) << c.address;
    if (!c.ok) continue;
    EXPECT_EQ(parsed.value().host, c.host);
    EXPECT_EQ(parsed.value().port, c.port);
  }
}

}  // namespace
}  // namespace party::metrics
