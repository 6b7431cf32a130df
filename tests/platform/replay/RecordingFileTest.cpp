/*
 * Writes recordings with the real writer, parses them back, and checks the reason the parser gives
 * for each damaged file. One sample recording serves both the round trip and the damage cases,
 * which cut or change a copy of its bytes. Files the writer would not produce are built from a
 * ten-byte header and one compressed, checksummed block of records. The offsets in the damage
 * cases depend on that layout, so a change of format has to be carried into them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"
#include "tests/support/AppFixture.h"

namespace party::replay {
namespace {

wire::Bytes fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return wire::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

wire::NetEvent received(wire::Channel channel, wire::Bytes data) {
  wire::NetEvent e;
  e.channel = channel;
  e.data = std::move(data);
  return e;
}

// Two frames of everything a client takes in, and the end mark.
wire::Bytes sample(const test::TempDir& dir, bool close = true) {
  const auto file = dir.path() / "sample.rec";
  auto w = RecordingWriter::create(file).value();
  w->setup(R"({"name":"play"})");
  w->save(wire::Bytes{1, 2, 3});
  const std::uint32_t link = w->connect("127.0.0.1:7350");
  wire::NetEvent connected;
  connected.type = wire::NetEvent::Type::Connected;
  // The last argument is the index in the list where this poll's own events begin. Here it is 0,
  // so both events are recorded; the later poll passes 1, so its first event, the {5}, is left
  // out.
  w->poll(link, {connected, received(wire::Channel::Reliable, {9, 8, 7})}, 0);
  w->input({Input::Event::Kind::Down, 0, {640.0f, 360.0f}, Key::Up, {}});
  w->text("ab\b");
  w->endFrame(0.016f);
  w->action(R"({"do":"play"})");
  wire::NetEvent gone;
  gone.type = wire::NetEvent::Type::Disconnected;
  gone.cause = wire::DisconnectCause::Timeout;
  w->poll(link, {received(wire::Channel::Reliable, {5}), received(wire::Channel::Ticks, {4, 4}), gone}, 1);
  w->roundTrip(link, 42.5);
  w->input({Input::Event::Kind::KeyDown, 0, {}, Key::Back, "Escape"});
  w->result(R"({"totals":[1,2,3,4]})");
  w->endFrame(0.02f);
  // Closing comes before the bytes are read because it writes the end mark. The result above
  // already sent both frames out as block 1, so the end mark lands in block 2, which the "cut in
  // the last block" case relies on.
  if (close) w->close();
  return fileBytes(file);
}

TEST(RecordingFile, WhatIsWrittenReadsBackFrameByFrame) {
  test::TempDir dir;
  const Result<Recording> read = parseRecording(sample(dir));
  ASSERT_TRUE(read) << read.error();
  const Recording& r = read.value();
  EXPECT_EQ(r.setup, R"({"name":"play"})");
  EXPECT_EQ(r.save, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(r.links, std::vector<std::string>{"127.0.0.1:7350"});
  EXPECT_TRUE(r.ended);
  ASSERT_EQ(r.frames.size(), 2u);

  const RecordedFrame& first = r.frames[0];
  EXPECT_FLOAT_EQ(first.delta, 0.016f);
  ASSERT_EQ(first.polls.size(), 1u);
  ASSERT_EQ(first.polls[0].events.size(), 2u);
  EXPECT_EQ(first.polls[0].events[0].type, wire::NetEvent::Type::Connected);
  EXPECT_EQ(first.polls[0].events[1].data, (wire::Bytes{9, 8, 7}));
  ASSERT_EQ(first.input.size(), 1u);
  EXPECT_EQ(first.input[0].kind, Input::Event::Kind::Down);
  EXPECT_EQ(first.input[0].value, glm::vec2(640.0f, 360.0f));
  EXPECT_EQ(first.typed, "ab\b");
  EXPECT_TRUE(first.actionsBefore.empty());

  const RecordedFrame& second = r.frames[1];
  EXPECT_EQ(second.actionsBefore, std::vector<std::string>{R"({"do":"play"})"});
  ASSERT_EQ(second.polls.size(), 1u);
  // Events from the poll's own start only: the first one was already in the client's list.
  ASSERT_EQ(second.polls[0].events.size(), 2u);
  EXPECT_EQ(second.polls[0].events[0].channel, wire::Channel::Ticks);
  EXPECT_EQ(second.polls[0].events[1].cause, wire::DisconnectCause::Timeout);
  ASSERT_EQ(second.roundTrips.size(), 1u);
  EXPECT_DOUBLE_EQ(second.roundTrips[0].ms, 42.5);
  EXPECT_EQ(second.input[0].key, Key::Back);
  EXPECT_EQ(second.input[0].name, "Escape");
  EXPECT_EQ(second.results, std::vector<std::string>{R"({"totals":[1,2,3,4]})"});
}

TEST(RecordingFile, AGameKilledAfterAFlushLeavesAPlayablePrefixWithoutItsEndMark) {
  test::TempDir dir;
  // A result makes its frame leave at once; the writer is never closed, as in a killed game.
  const auto file = dir.path() / "killed.rec";
  auto w = RecordingWriter::create(file).value();
  w->setup("{}");
  w->result("{}");
  w->endFrame(0.016f);
  w->endFrame(0.016f);  // still in memory when the game dies
  // Read while the writer is still open, so the bytes are just what has reached the file: the
  // first frame and not the second.
  const Result<Recording> read = parseRecording(fileBytes(file));
  ASSERT_TRUE(read) << read.error();
  EXPECT_FALSE(read.value().ended);
  EXPECT_EQ(read.value().frames.size(), 1u);
  w->close();
}

// A block of records as the writer packs them, for files it would never write.
wire::Bytes block(const wire::Bytes& records) {
  z_stream zip{};
  // Window bits of -15 give a raw deflate stream without zlib's own header and trailer.
  deflateInit2(&zip, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // Deflate can make tiny inputs larger; the 64 spare bytes let the single deflate call below
  // finish these short records.
  wire::Bytes packed(records.size() + 64);
  zip.next_in = const_cast<Bytef*>(records.data());
  zip.avail_in = static_cast<uInt>(records.size());
  zip.next_out = packed.data();
  zip.avail_out = static_cast<uInt>(packed.size());
  // A sync flush ends the output on a byte boundary without finishing the stream, so the records
  // decode in full though no final deflate block follows.
  deflate(&zip, Z_SYNC_FLUSH);
  packed.resize(packed.size() - zip.avail_out);
  deflateEnd(&zip);
  wire::Bytes out;
  const auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(static_cast<std::uint32_t>(packed.size()));
  // The checksum covers the packed bytes, not the records, so damage can be noticed before
  // anything is inflated.
  u32(static_cast<std::uint32_t>(crc32(0L, packed.data(), static_cast<uInt>(packed.size()))));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

wire::Bytes withRecords(const wire::Bytes& records) {
  // Eight bytes of signature, then the version in two bytes, low byte first. The block's size
  // therefore sits at offsets 10 to 13, its checksum at 14 to 17 and its packed data from 18 on.
  wire::Bytes file{'P', 'A', 'R', 'T', 'Y', 'R', 'E', 'C', 1, 0};
  const wire::Bytes b = block(records);
  file.insert(file.end(), b.begin(), b.end());
  return file;
}

TEST(RecordingFile, BadFilesAreRefusedWithTheirReason) {
  test::TempDir dir;
  const wire::Bytes good = sample(dir);
  const auto changed = [&good](std::size_t at, std::uint8_t value) {
    wire::Bytes b = good;
    b[at] = value;
    return b;
  };
  const auto cut = [&good](std::size_t size) { return wire::Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
  // A record is a kind, a length and that many payload bytes: here kind 1, length 2, then {}.
  // Records are counted from 1, so whatever plus adds begins at record 2.
  const wire::Bytes setup{1, 2, '{', '}'};
  const auto plus = [&setup](wire::Bytes more) {
    wire::Bytes r = setup;
    r.insert(r.end(), more.begin(), more.end());
    return r;
  };
  // Byte 9 is the high half of the version, so setting it to 1 gives 1 + 256 = 257. A cut at 14
  // leaves a block size without its checksum, and one at 25 leaves 7 packed bytes. In the
  // hand-made records, {10, 4, 0, 0} promises four bytes but holds two, and 0, 0, 0xc0, 0x7f is a
  // little-endian float NaN.
  const struct {
    const char* what;
    wire::Bytes file;
    std::string reason;
  } cases[] = {
      {"empty", {}, "this is not a recording of this game"},
      {"another start", changed(0, 'X'), "this is not a recording of this game"},
      {"a later version", changed(8, 2), "this recording is version 2; this game reads version 1"},
      {"a version far off", changed(9, 1), "this recording is version 257; this game reads version 1"},
      {"cut in the version", cut(9), "the recording is cut short in its header"},
      {"cut in a block header", cut(14), "the recording is cut short in block 1 (its header is incomplete)"},
      {"cut in a block", cut(25), "the recording is cut short in block 1 (it needs"},
      {"cut in the last block", cut(good.size() - 1), "the recording is cut short in block 2 (it needs"},
      {"a flipped byte", changed(20, good[20] ^ 0x40),
       "the recording is damaged: block 1 does not match its checksum"},
      {"a flipped checksum", changed(14, good[14] ^ 1), "the recording is damaged: block 1 does not match its checksum"},
      {"no setup", withRecords({11, 0}), "the recording is damaged: it has no setup record"},
      {"a record cut short", withRecords(plus({10, 4, 0, 0})), "the recording is cut short in record 2"},
      {"a frame time that is no number", withRecords(plus({10, 4, 0, 0, 0xc0, 0x7f})),
       "the recording is damaged: record 2 (kind 10) is malformed"},
      {"a poll of a link never made", withRecords(plus({4, 2, 3, 0})),
       "the recording is damaged: record 2 (kind 4) is malformed"},
      {"an unknown input code", withRecords(plus({6, 12, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})),
       "the recording is damaged: record 2 (kind 6) is malformed"},
      {"a second setup", withRecords(plus(setup)), "the recording is damaged: record 2 (kind 1) is malformed"},
      {"a record after the end", withRecords(plus({11, 0, 7, 0})),
       "the recording is damaged: record 3 follows the end mark"},
  };
  for (const auto& c : cases) {
    const Result<Recording> read = parseRecording(c.file);
    ASSERT_FALSE(read) << c.what;
    // Searching backwards from position 0 tests for a prefix, so a reason ending in "(it needs"
    // leaves the byte counts after it open.
    EXPECT_EQ(read.error().rfind(c.reason, 0), 0u) << c.what << ": " << read.error();
  }
  // A kind this version does not know is passed over.
  EXPECT_TRUE(parseRecording(withRecords(plus({200, 2, 1, 2}))));
}

TEST(RecordingFile, AMissingFileSaysSo) {
  const Result<Recording> read = readRecording("/nonexistent/match.rec");
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find("cannot read /nonexistent/match.rec"), std::string::npos);
}

}  // namespace
}  // namespace party::replay
