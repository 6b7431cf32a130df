/*
 * Holds the protocol page and the wire code to the same list of messages. One function reads the
 * page's table, the other asks the wire code about every possible kind, and both give a map from
 * code to name that can be compared directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/net/wire/Wire.h"

namespace party::test {
namespace {

// The rows "| kind | name | ..." of the page's message table.
std::map<int, std::string> documentedMessages() {
  std::ifstream in(PARTY_PROTOCOL_DOC);
  EXPECT_TRUE(in) << "cannot read " << PARTY_PROTOCOL_DOC;
  // Takes a row such as "| 64 | Name |" as code 64 with that name. The table's heading and divider
  // rows have no number in the first column and so do not match.
  const std::regex row(R"(^\| (\d+) \| (\w+) \|)");
  std::map<int, std::string> out;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // Every second-level heading switches the table on or off, so numbered rows in other sections
    // are not taken for messages.
    if (line.starts_with("## ")) inTable = line == "## Messages";
    std::smatch m;
    if (inTable && std::regex_search(line, m, row)) out[std::stoi(m[1])] = m[2];
  }
  return out;
}

std::map<int, std::string> wireMessages() {
  std::map<int, std::string> out;
  // A kind is one byte, so this loop covers every value it can have.
  for (int code = 0; code < 256; ++code)
    if (wire::knownKind(static_cast<std::uint8_t>(code)))
      out[code] = std::string(wire::kindName(static_cast<wire::Kind>(code)));
  return out;
}

TEST(ProtocolDoc, ListsExactlyTheMessagesOfTheWireTable) {
  const auto documented = documentedMessages();
  const auto wire = wireMessages();
  // Two empty maps would be equal, so this keeps the comparison from passing with nothing in it.
  ASSERT_FALSE(wire.empty());
  EXPECT_EQ(documented, wire);
}

// Compares two truths, so it fails both for a kind below 64 on the tick channel and for one from
// 64 up on another.
TEST(ProtocolDoc, TicksAreTheKindsFrom64AndTheOnlyOnesOnTheTickChannel) {
  for (const auto& [code, name] : wireMessages())
    EXPECT_EQ(wire::channelOf(static_cast<wire::Kind>(code)) == wire::Channel::Ticks, code >= 64) << name;
}

}  // namespace
}  // namespace party::test
