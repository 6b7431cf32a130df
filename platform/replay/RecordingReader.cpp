/*
 * Turns a recording file back into a Recording, or into a Failure that says where it went wrong.
 * The bytes pass through three stages: the plain header is checked, the compressed blocks are
 * verified and unpacked into one stream, and Parser cuts that stream into records. Parser gathers
 * records in a current frame and closes it when a Frame record comes. The field order in each
 * record has to mirror RecordingWriter, as nothing in the payload names its fields.
 */
#include "platform/replay/RecordingReader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/net/wire/Wire.h"
#include "platform/replay/RecordCodes.h"

namespace party::replay {

namespace {

// Far above an evening's play; a bomb of a file is refused before it fills the memory.
constexpr std::size_t kMaxUnpacked = 256u << 20;

// Low byte first, as putU32 in the writer lays it down: the bytes 10 02 00 00 (hex) give 0x210, or
// 528. The caller makes sure that four bytes are there.
std::uint32_t u32At(wire::ByteView b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
  return v;
}

Failure damaged(const std::string& what) { return Failure{"the recording is damaged: " + what}; }

// The blocks unpacked into one stream of records.
Result<wire::Bytes> unpack(wire::ByteView file) {
  // One decompressor serves all blocks, since a later block may refer back to data from an earlier
  // one. The -15 means raw deflate with a 32 KB window and has to agree with the writer's setting.
  z_stream zip{};
  if (inflateInit2(&zip, -15) != Z_OK) return Failure{"cannot start the decompressor"};
  wire::Bytes out;
  std::size_t at = kHeaderSize;
  std::optional<Failure> failure;
  // At the top of each round, at stands on a block header. Failures leave the loop instead of
  // returning, so that inflateEnd below still runs.
  for (int block = 1; at < file.size() && !failure; ++block) {
    const std::string name = "block " + std::to_string(block);
    if (file.size() - at < kBlockHeader) {
      failure = Failure{"the recording is cut short in " + name + " (its header is incomplete)"};
      break;
    }
    const std::uint32_t length = u32At(file, at), crc = u32At(file, at + 4);
    at += kBlockHeader;
    // Compared with what is left rather than by adding to at, so a huge length cannot overflow.
    // With 100 bytes left, a length of 500 is refused here, before subspan.
    if (length > file.size() - at) {
      failure = Failure{"the recording is cut short in " + name + " (it needs " + std::to_string(length) +
                        " bytes, " + std::to_string(file.size() - at) + " are left)"};
      break;
    }
    const wire::ByteView packed = file.subspan(at, length);
    at += length;
    // The checksum covers the compressed bytes, so a changed block is refused before the
    // decompressor sees it.
    if (crc32(0L, packed.data(), static_cast<uInt>(packed.size())) != crc) {
      failure = damaged(name + " does not match its checksum");
      break;
    }
    zip.next_in = const_cast<Bytef*>(packed.data());
    zip.avail_in = static_cast<uInt>(packed.size());
    // Unpacks in pieces of at most 16384 bytes and tests the total after each, so the output
    // passes the limit by one piece at most before the loop stops.
    while (zip.avail_in > 0 && !failure) {
      std::uint8_t chunk[16384];
      zip.next_out = chunk;
      zip.avail_out = sizeof chunk;
      const int r = inflate(&zip, Z_SYNC_FLUSH);
      out.insert(out.end(), chunk, chunk + (sizeof chunk - zip.avail_out));
      // Z_BUF_ERROR only means no progress was possible, which is acceptable once the input is
      // used up. Z_STREAM_END counts as damage too, because the writer ends its blocks with sync
      // flushes and never finishes the stream.
      if (r != Z_OK && !(r == Z_BUF_ERROR && zip.avail_in == 0)) failure = damaged(name + " does not unpack");
      if (out.size() > kMaxUnpacked) failure = Failure{"the recording unpacks to more than 256 MB"};
    }
  }
  inflateEnd(&zip);
  if (failure) return *failure;
  return out;
}

// Holds the state of one parse and serves for one run, as the result is moved out of rec_. Records
// gather in current_ and enter rec_.frames only with a Frame record, so those after the last Frame
// are not part of any frame.
class Parser {
 public:
  Result<Recording> run(wire::ByteView stream) {
    wire::Reader r(stream);
    for (std::size_t n = 1; !r.atEnd(); ++n) {
      const auto kind = static_cast<RecordKind>(r.u8());
      const std::uint64_t length = r.varint();
      // The length is tested before it is used to cut the payload, so a record cannot reach into
      // bytes beyond the stream.
      if (!r.ok() || length > r.remaining())
        return Failure{"the recording is cut short in record " + std::to_string(n)};
      wire::Reader payload(r.raw(static_cast<std::size_t>(length)));
      // Tested before take, so even a record of an unknown kind is refused after the end mark.
      if (ended_) return damaged("record " + std::to_string(n) + " follows the end mark");
      // A payload has to be used up exactly: too few bytes make the reader fail, and bytes left
      // over mean the fields were not what was expected.
      if (!take(kind, payload) || !payload.ok() || !payload.atEnd())
        return damaged("record " + std::to_string(n) + " (kind " + std::to_string(int(kind)) + ") is malformed");
    }
    // A setup is required but an end mark is not: a recording cut off by a kill still loads, with
    // ended false.
    if (!setup_) return damaged("it has no setup record");
    rec_.ended = ended_;
    return std::move(rec_);
  }

 private:
  // Takes all that is left, since the record's own length already bounds the string.
  static std::string text(wire::Reader& r) {
    const wire::ByteView b = r.raw(r.remaining());
    return std::string(b.begin(), b.end());
  }

  // Returns false for values that break a rule. Reading past the payload is mostly left to run,
  // which tests the reader afterwards.
  bool take(RecordKind kind, wire::Reader& r) {
    switch (kind) {
      case RecordKind::Setup:
        if (setup_) return false;
        setup_ = true;
        rec_.setup = text(r);
        return true;
      case RecordKind::Save: {
        const wire::ByteView b = r.raw(r.remaining());
        rec_.save.assign(b.begin(), b.end());
        return true;
      }
      case RecordKind::Connect:
        // The position in links is the link's number, matching the count that
        // RecordingWriter::connect hands out; poll below checks against it.
        rec_.links.push_back(text(r));
        return true;
      case RecordKind::Poll:
        return poll(r);
      case RecordKind::RoundTrip: {
        const auto link = static_cast<std::uint32_t>(r.varint());
        const float ms = r.f32();
        current_.roundTrips.push_back({link, ms});
        return std::isfinite(ms);
      }
      case RecordKind::Input:
        return input(r);
      case RecordKind::Text:
        current_.typed += text(r);
        return true;
      case RecordKind::Action:
        current_.actionsBefore.push_back(text(r));
        return true;
      case RecordKind::Result:
        current_.results.push_back(text(r));
        return true;
      case RecordKind::Frame:
        // The writer puts the Frame record last, so what has gathered since the previous one
        // belongs to this frame.
        current_.delta = r.f32();
        if (!std::isfinite(current_.delta) || current_.delta < 0.0f) return false;
        rec_.frames.push_back(std::move(current_));
        // A moved-from frame has no dependable contents; without this reset, old records could
        // show up in the next frame.
        current_ = {};
        return true;
      case RecordKind::End:
        ended_ = true;
        return true;
      case RecordKind::HttpAnswer: {
        HttpAnswer a;
        a.channel = static_cast<std::uint32_t>(r.varint());
        a.request = r.varint();
        const std::int64_t status = r.svarint();
        a.body = text(r);
        a.status = static_cast<int>(status);
        current_.answers.push_back(std::move(a));
        // The range is tested on the 64-bit value, not on the int: 4294967496 could narrow to a
        // plausible 200 but is refused here.
        return status >= 0 && status < 1000;
      }
    }
    r.raw(r.remaining());  // a kind this version does not know: skipped, its length says how far
    return true;
  }

  bool poll(wire::Reader& r) {
    LinkPoll p;
    p.link = static_cast<std::uint32_t>(r.varint());
    const std::uint64_t count = r.varint();
    // The link needs an earlier Connect record. Each event takes more than one byte, so a count
    // above the bytes left cannot be true and is refused before the loop.
    if (p.link >= rec_.links.size() || count > r.remaining()) return false;
    for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
      wire::NetEvent e;
      const std::optional<wire::NetEvent::Type> type = eventType(r.u8());
      const std::uint8_t channel = r.u8();
      e.cause = static_cast<wire::DisconnectCause>(r.varint());
      const std::uint64_t size = r.varint();
      // Tested before the casts and the copy below, so only a known type and a channel below
      // kChannelCount enter the event.
      if (!type || channel >= wire::kChannelCount || size > r.remaining()) return false;
      e.type = *type;
      e.channel = static_cast<wire::Channel>(channel);
      const wire::ByteView data = r.raw(static_cast<std::size_t>(size));
      e.data.assign(data.begin(), data.end());
      p.events.push_back(std::move(e));
    }
    current_.polls.push_back(std::move(p));
    return true;
  }

  bool input(wire::Reader& r) {
    const std::optional<Input::Event::Kind> kind = inputKind(r.u8());
    const std::int64_t finger = r.svarint();
    const float x = r.f32(), y = r.f32();
    const std::optional<Key> key = keyOfCode(r.u8());
    std::string name = r.text(64);
    // The finger limits lie within a 32-bit int, so the cast below keeps the value. Infinite and
    // NaN positions are refused as well.
    if (!kind || !key || finger < -1000000000 || finger > 1000000000 || !std::isfinite(x) || !std::isfinite(y))
      return false;
    current_.input.push_back({*kind, static_cast<int>(finger), {x, y}, *key, std::move(name)});
    return true;
  }

  Recording rec_;
  RecordedFrame current_;
  bool setup_ = false, ended_ = false;
};

}  // namespace

Result<Recording> parseRecording(wire::ByteView file) {
  // The size is tested first because equal reads eight bytes from the file.
  if (file.size() < sizeof kMagic || !std::equal(kMagic, kMagic + sizeof kMagic, file.begin()))
    return Failure{"this is not a recording of this game"};
  if (file.size() < kHeaderSize) return Failure{"the recording is cut short in its header"};
  // Low byte first: bytes 01 00 give 1, and 01 02 would give 1 + 512 = 513. The version is settled
  // before unpacking, as another version may lay out the rest differently.
  const int version = file[8] | (file[9] << 8);
  if (version != kVersion)
    return Failure{"this recording is version " + std::to_string(version) + "; this game reads version " +
                   std::to_string(kVersion)};
  Result<wire::Bytes> stream = unpack(file);
  if (!stream) return Failure{stream.error()};
  return Parser{}.run(stream.value());
}

Result<Recording> readRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{"cannot read " + file.string() + ": " + std::strerror(errno)};
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  const wire::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseRecording(bytes);
}

}  // namespace party::replay
