/*
 * Feeds request heads to the parser as text, without the blank line that ends them, and checks the
 * parsed fields, the keep-alive choice and the refusals. The body length is read separately from
 * the parsed head, so a head can be accepted while its length is not.
 */
#include <gtest/gtest.h>

#include "server/accounts/HttpMessage.h"

namespace party::accounts {
namespace {

TEST(HttpMessage, AHeadIsReadWithItsQueryDecodedAndItsConnectionWish) {
  // In the query the plus becomes a space and %21 an exclamation mark, while flag counts as
  // present without a value. When both wishes are listed, close wins.
  const auto r = parseRequestHead(
      "GET /v1/leaderboard?statistic=Victories&name=Ada+Lovelace%21&flag HTTP/1.1\r\n"
      "Host: x\r\ncontent-length:  12 \r\nConnection: Keep-Alive, close");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->method, "GET");
  EXPECT_EQ(r->path, "/v1/leaderboard");
  EXPECT_EQ(r->param("name"), "Ada Lovelace!");
  EXPECT_TRUE(r->hasParam("flag"));
  EXPECT_FALSE(r->hasParam("start"));
  EXPECT_EQ(r->header("Content-Length"), "12") << "names in any case, values trimmed";
  EXPECT_EQ(contentLength(*r), 12u);
  EXPECT_FALSE(r->keepAlive);

  struct Case {
    const char* head;
    bool keepAlive;
  };
  // HTTP/1.1 keeps the connection by default, HTTP/1.0 only when asked to.
  for (const Case& c : {Case{"GET / HTTP/1.1\r\nHost: x", true}, Case{"GET / HTTP/1.0", false},
                        Case{"GET / HTTP/1.0\r\nConnection: keep-alive", true}}) {
    const auto kept = parseRequestHead(c.head);
    ASSERT_TRUE(kept) << c.head;
    EXPECT_EQ(kept->keepAlive, c.keepAlive) << c.head;
  }
}

// Heads two servers could read two ways are refused whole, and so is a length that is not a number.
TEST(HttpMessage, AmbiguousOrForeignHeadsAreRefused) {
  for (const char* head : {"GET /x HTTP/2.0", "GET x HTTP/1.1", "GET /x y HTTP/1.1", "GET/x HTTP/1.1",
                           "GET /x HTTP/1.1\r\nContent Length: 5", "GET /x HTTP/1.1\r\nHost: x\r\n folded",
                           "GET /x HTTP/1.1\r\nNoColon",
                           "POST /x HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6"})
    EXPECT_FALSE(parseRequestHead(head)) << head;
  // The last one has only digits but is too large for 64 bits, so it must be refused and not wrap
  // round.
  for (const char* length : {"5x", "-1", "", "99999999999999999999999"}) {
    const auto r = parseRequestHead(std::string("POST /x HTTP/1.1\r\nContent-Length: ") + length);
    ASSERT_TRUE(r) << length;
    EXPECT_FALSE(contentLength(*r)) << length;
  }
}

}  // namespace
}  // namespace party::accounts
