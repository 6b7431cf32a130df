/*
 * Checks that signed tokens are accepted only with the right key, kind, time and players, and that
 * the encoding and digests beneath them give exact results. The ticket tests mint a ticket, alter
 * one thing about it or its check, and expect verification to refuse it. Time is passed in as a
 * number, so no result depends on the real clock.
 */
#include <gtest/gtest.h>

#include "server/tickets/Crypto.h"
#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"

namespace party::tickets {
namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef";
constexpr std::int64_t kNow = 1'800'000'000;

// A valid ticket with 60 seconds left at kNow, which the tests below vary one part at a time.
MatchTicket fourPlayers() {
  return {"m-1", "Room7", {"Ada", "Bob", "Cy", "Dee"}, kNow + 60};
}

TEST(MatchTicket, RoundTripsWhenSignedWithTheKey) {
  const auto ticket = verifyMatchTicket(mintMatchTicket(fourPlayers(), kKey), kKey, kNow);
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->match, "m-1");
  EXPECT_EQ(ticket->room, "Room7");
  EXPECT_EQ(ticket->players, (std::vector<std::string>{"Ada", "Bob", "Cy", "Dee"}));
}

TEST(MatchTicket, RefusesForgedOrStaleTickets) {
  const std::string good = mintMatchTicket(fourPlayers(), kKey);
  std::string flipped = good;
  // Swapping to A or B ensures that the character really changes while staying within the
  // Base64url alphabet, so the text still looks like a ticket.
  flipped[good.size() - 3] = flipped[good.size() - 3] == 'A' ? 'B' : 'A';
  // A second body signed with another key, glued to the first signature.
  const std::string other = mintMatchTicket({"m-1", "Room7", {"Eve", "Bob", "Cy", "Dee"}, kNow + 60}, "another key");
  const std::string swapped = other.substr(0, other.find('.')) + good.substr(good.find('.'));

  EXPECT_FALSE(verifyMatchTicket(good, "another key", kNow));
  EXPECT_FALSE(verifyMatchTicket(flipped, kKey, kNow));
  EXPECT_FALSE(verifyMatchTicket(swapped, kKey, kNow));
  // The expiry second itself is already too late: a ticket for kNow + 60 is good at kNow + 59 at
  // the latest.
  EXPECT_FALSE(verifyMatchTicket(good, kKey, kNow + 60)) << "expires at exp";
  EXPECT_FALSE(verifyMatchTicket("", kKey, kNow));
  EXPECT_FALSE(verifyMatchTicket("no-dot", kKey, kNow));
}

TEST(MatchTicket, NeedsFourDifferentPlayers) {
  // Too few, too many, and four names where "Ada" and "ada" count as the same player.
  const std::vector<std::vector<std::string>> bad = {
      {"Ada", "Bob", "Cy"}, {"Ada", "Bob", "Cy", "Dee", "Eve"}, {"Ada", "Bob", "Cy", "ada"}};
  for (const auto& players : bad) {
    MatchTicket t = fourPlayers();
    t.players = players;
    EXPECT_FALSE(verifyMatchTicket(mintMatchTicket(t, kKey), kKey, kNow)) << players.size() << " players";
  }
}

TEST(SignedToken, KindKeepsTokenSortsApart) {
  const auto identity = signToken({{"kind", "identity"}, {"user", "Ada"}, {"exp", kNow + 60}}, kKey);
  EXPECT_TRUE(verifyToken(identity, kKey, "identity", kNow));
  EXPECT_FALSE(verifyToken(identity, kKey, "match", kNow));
  // The same key and a live expiry do not make an identity token usable as a match ticket.
  EXPECT_FALSE(verifyMatchTicket(identity, kKey, kNow));
  // A token without an expiry is refused rather than treated as lasting forever.
  const auto noExpiry = signToken({{"kind", "identity"}, {"user", "Ada"}}, kKey);
  EXPECT_FALSE(verifyToken(noExpiry, kKey, "identity", kNow));
}

TEST(Crypto, Base64UrlRoundTripsAndRefusesOddSpellings) {
  // Lengths 0 to 3 cover each possible remainder of a three-byte group. The explicit length 3
  // keeps the zero byte, which would otherwise end the string.
  for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                            std::string("\xff\x00\xfe", 3), randomBytes(33)}) {
    EXPECT_EQ(fromBase64Url(toBase64Url(bytes)), bytes);
  }
  // The 16 bits split into 62, 63 and, padded with two zero bits, 60, which are "-", "_" and "8"
  // in the URL alphabet.
  EXPECT_EQ(toBase64Url("\xfb\xff"), "-_8");
  EXPECT_FALSE(fromBase64Url("Zm9v=")) << "no padding";
  EXPECT_FALSE(fromBase64Url("Zh")) << "non-zero leftover bits";
  // One character carries 6 bits, too few for a byte.
  EXPECT_FALSE(fromBase64Url("A"));
}

TEST(Crypto, DigestsMatchKnownValues) {
  EXPECT_EQ(toHex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(toHex(hmacSha256("key", "The quick brown fox jumps over the lazy dog")),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
  EXPECT_TRUE(constantTimeEqual("same", "same"));
  EXPECT_FALSE(constantTimeEqual("same", "sane"));
  EXPECT_FALSE(constantTimeEqual("same", "same!"));
  EXPECT_NE(randomBytes(16), randomBytes(16));
}

}  // namespace
}  // namespace party::tickets
