/*
 * Drives whole clients through rooms that are entered by a short typed code. The helpers boil a
 * create or a join down to one string, the room's code or the recorded event, so that a test can
 * compare it directly. A client's recorder keeps its events across joins and reconnects, so the
 * tests look past a mark or compare running totals. One scenario is shared by an in-memory and a
 * UDP harness, and the last test checks the reading of typed codes without any network.
 */
#include <gtest/gtest.h>

#include "platform/net/RoomCode.h"
#include "tests/platform/net/NetHarness.h"

namespace party::test {
namespace {

using wire::ErrorCode;

std::string failed(const char* what, ErrorCode code) {
  return std::string(what) + ":" + std::to_string(static_cast<int>(code));
}

// Connects only when the client is not connected yet, so the helpers can call it before each
// request.
bool ready(NetHarness& h, NetTestClient& c) {
  if (!c.net->isConnected() && c.net->connect() != NetStatus::Sent) return false;
  return h.stepUntil([&] { return c.net->isConnectedAndReady(); }, 3000);
}

// The client's code in its own room, or empty when the create failed.
std::string createPrivate(NetHarness& h, NetTestClient& c) {
  if (!ready(h, c) || c.net->createPrivateRoom() != NetStatus::Sent) return {};
  // A refusal with code 2 ends the wait early. Any other failure runs to the limit and gives an
  // empty string as well, because the client is then not in a room.
  h.stepUntil([&] { return c.net->inRoom() || c.recorder.count("createFailed:2") > 0; }, 3000);
  return c.net->inRoom() ? c.net->roomName() : std::string{};
}

// Joins by a typed code; the refusal's event ("joinFailed:N") or "joined".
std::string joinByCode(NetHarness& h, NetTestClient& c, const std::string& typed) {
  if (!ready(h, c)) return "not connected";
  const auto code = normalizeRoomCode(typed);
  if (!code) return "not a code";
  // Only events after this mark can be the answer. The fifth client in friendsFillAPrivateRoom
  // joins by code twice, and without the mark its second try would return the first refusal again.
  const std::size_t mark = c.recorder.events.size();
  if (c.net->joinRoom(*code) != NetStatus::Sent) return "not sent";
  auto answered = [&] {
    for (std::size_t i = mark; i < c.recorder.events.size(); ++i)
      if (c.recorder.events[i] == "joined" || c.recorder.events[i].starts_with("joinFailed")) return true;
    return false;
  };
  if (!h.stepUntil(answered, 3000)) return "no answer";
  for (std::size_t i = mark; i < c.recorder.events.size(); ++i)
    if (c.recorder.events[i] == "joined" || c.recorder.events[i].starts_with("joinFailed")) return c.recorder.events[i];
  return {};
}

// Lowers every second letter and adds spaces, to type a code the way a person might: "ACDEFGH"
// becomes " aC dEfGh". The code needs at least two letters, since substr(2) throws on a shorter
// one.
std::string mixedCase(std::string code) {
  for (std::size_t i = 0; i < code.size(); i += 2) code[i] = static_cast<char>(std::tolower(code[i]));
  return " " + code.substr(0, 2) + " " + code.substr(2);
}

// Needs five clients: the first creates the room, the next three fill it, and the last is the
// outsider who is refused for a wrong code, at random and for a full room. It returns void because
// the ASSERT macros leave the function with a plain return.
void friendsFillAPrivateRoom(NetHarness& h) {
  const std::string code = createPrivate(h, h[0]);
  ASSERT_EQ(code.size(), kRoomCodeLength);
  EXPECT_EQ(code.find_first_not_of(kRoomCodeLetters), std::string::npos) << code;

  // The drawn code could by chance be the wrong code used here, so a second one stands ready for
  // that case.
  EXPECT_EQ(joinByCode(h, h[4], "QQQQQQQ" == code ? "WWWWWWW" : "QQQQQQQ"), failed("joinFailed", ErrorCode::RoomGone))
      << "a wrong code";
  ASSERT_TRUE(ready(h, h[4]));
  ASSERT_EQ(h[4].net->joinRandomRoom(), NetStatus::Sent);
  ASSERT_TRUE(
      h.stepUntil([&] { return h[4].recorder.count(failed("randomFailed", ErrorCode::NoRoomAvailable)) == 1; }, 3000))
      << "a private room takes no random join";

  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(joinByCode(h, h[k], mixedCase(code)), "joined") << mixedCase(code);
    EXPECT_EQ(h[k].net->roomName(), code);
    EXPECT_EQ(h[k].net->localPlayer().number, static_cast<std::uint32_t>(k + 1));
  }
  ASSERT_TRUE(h.stepUntil([&] { return h[0].net->playerCount() == 4; }, 3000));
  EXPECT_EQ(joinByCode(h, h[4], code), failed("joinFailed", ErrorCode::RoomFull));
  EXPECT_FALSE(h[4].net->inRoom());
}

TEST(PrivateRooms, FriendsJoinByCodeInMemory) {
  NetHarness h(5);
  friendsFillAPrivateRoom(h);
}

TEST(PrivateRooms, FriendsJoinByCodeOverUdp) {
  NetHarness h(NetHarness::Udp{}, 5);
  friendsFillAPrivateRoom(h);
}

TEST(PrivateRooms, AStartedRoomTurnsFriendsAwayAndAnOpenedOneTakesStrangers) {
  NetHarness h(4);
  const std::string started = createPrivate(h, h[0]);
  ASSERT_FALSE(started.empty());
  ASSERT_EQ(joinByCode(h, h[1], started), "joined");
  ASSERT_EQ(h[0].net->closeRoom(), NetStatus::Sent);  // the match starts
  h.step(3);
  EXPECT_EQ(joinByCode(h, h[2], started), failed("joinFailed", ErrorCode::RoomClosed));

  const std::string opened = createPrivate(h, h[3]);
  ASSERT_FALSE(opened.empty());
  ASSERT_EQ(h[3].net->showRoom(), NetStatus::Sent);
  h.step(3);
  // The started room is closed, so the opened one is the only room a random join can land in.
  ASSERT_TRUE(h.enterRoom(h[2]));
  EXPECT_EQ(h[2].net->roomName(), opened) << "open to others: a random join comes in";
}

TEST(PrivateRooms, ATakenCodeIsDrawnAgain) {
  // Starts without clients so that codeSeed is set before the first one is added.
  NetHarness h(0);
  std::vector<std::string> codes;
  // Every client draws the same codes in the same order: each must step past the ones taken.
  h.codeSeed = 42;
  for (int k = 0; k < 3; ++k) {
    NetTestClient& c = h.addClient();
    codes.push_back(createPrivate(h, c));
    ASSERT_FALSE(codes.back().empty()) << "client " << k;
  }
  // std::unique only finds equal neighbours, so the codes have to be sorted first.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end()) << "two rooms never share a code";
}

TEST(PrivateRooms, GuessingCodesIsCutShort) {
  NetHarness h(1);
  ASSERT_TRUE(ready(h, h[0]));
  std::mt19937_64 rng(3);
  int refused = 0;
  // No room exists in this harness, so each drawn code is a wrong one. The loop ends when the
  // server drops the client; 30 is only an upper bound.
  for (int k = 0; k < 30 && h[0].net->isConnected(); ++k) {
    EXPECT_EQ(h[0].net->joinRoom(drawRoomCode(rng)), NetStatus::Sent);
    h.step(2);
    refused = h[0].recorder.count(failed("joinFailed", ErrorCode::RoomGone));
  }
  EXPECT_EQ(refused, 10) << "ten wrong codes a minute are answered";
  EXPECT_TRUE(h[0].recorder.saw("disconnected:" + std::string(wire::toString(wire::DisconnectCause::RateLimited))));

  // A new connection starts with a full bucket; once it is empty, six seconds buy one more guess.
  ASSERT_TRUE(ready(h, h[0]));
  for (int k = 0; k < 10; ++k) EXPECT_EQ(h[0].net->joinRoom(drawRoomCode(rng)), NetStatus::Sent);
  // The recorder still holds the ten refusals from the first connection, so ten more make 20 and
  // the single later guess makes 21.
  ASSERT_TRUE(h.stepUntil([&] { return h[0].recorder.count(failed("joinFailed", ErrorCode::RoomGone)) == 20; }, 600));
  // At 60 steps a second this is 370 steps, slightly more than the six seconds one guess costs.
  h.step(6 * 60 + 10);
  EXPECT_EQ(h[0].net->joinRoom(drawRoomCode(rng)), NetStatus::Sent);
  EXPECT_TRUE(h.stepUntil([&] { return h[0].recorder.count(failed("joinFailed", ErrorCode::RoomGone)) == 21; }, 600));
}

TEST(RoomCodes, TypedCodesAreReadInAnyCaseAndLookAlikesAreNotCodes) {
  struct Case {
    const char* typed;
    const char* code;
  } cases[] = {{"acdefgh", "ACDEFGH"}, {" Xy  Wvu AC ", "XYWVUAC"}, {"ACD EFGH", "ACDEFGH"},
               {"ACDEFG", ""},         {"ACDEFGHJ", ""},           {"ACD0FGH", ""},
               {"ACDOFGH", ""},        {"acdifgh", ""},            {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(normalizeRoomCode(c.typed).value_or(""), c.code) << '"' << c.typed << '"';
}

}  // namespace
}  // namespace party::test
