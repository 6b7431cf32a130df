/*
 * Turns what happens during play into records and writes them to a file in compressed blocks. Each
 * public method builds a payload and passes it to record, which appends it to pending_; endFrame
 * closes the frame and from time to time calls flush, which packs pending_ into one block with its
 * length and checksum. After a failed write or after close, further records are dropped silently,
 * so callers need no checks of their own.
 */
#include "platform/replay/RecordingWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "platform/replay/RecordCodes.h"
#include "platform/replay/Recording.h"

namespace party::replay {

namespace {
// Both limits are tested in endFrame only, so apart from the last block at close, a block ends on
// a whole frame.
constexpr std::uint64_t kFlushFrames = 60;
constexpr std::size_t kFlushBytes = 64 * 1024;

// Low byte first on any machine: 528, or 0x210, becomes 10 02 00 00 (hex), which u32At in the
// reader puts together again.
void putU32(wire::Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

Result<std::unique_ptr<RecordingWriter>> RecordingWriter::create(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return Failure{"cannot write " + file.string() + ": " + std::strerror(errno)};
  auto zip = std::make_unique<z_stream_s>();
  // Raw deflate, one stream for the whole file: each block ends on a sync flush, so every whole
  // block can be unpacked without what follows.
  if (deflateInit2(zip.get(), 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    // No writer owns the file yet, so it is closed by hand here; once the writer exists, its
    // destructor does that.
    std::fclose(f);
    return Failure{"cannot start the compressor"};
  }
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<RecordingWriter> w(new RecordingWriter(f, std::move(zip)));
  // The header goes out uncompressed, so the reader can check the magic and version before it
  // unpacks anything.
  wire::Bytes header(kMagic, kMagic + sizeof kMagic);
  header.push_back(static_cast<std::uint8_t>(kVersion & 0xff));
  header.push_back(static_cast<std::uint8_t>(kVersion >> 8));
  // A failed header write does not fail create: the caller gets a writer that drops its records
  // and gives the reason in error().
  if (std::fwrite(header.data(), 1, header.size(), f) != header.size()) w->fail(std::strerror(errno));
  w->written_ = header.size();
  return w;
}

RecordingWriter::RecordingWriter(std::FILE* file, std::unique_ptr<z_stream_s> zip)
    : file_(file), zip_(std::move(zip)) {}

RecordingWriter::~RecordingWriter() {
  // Has to come first, as the last flush still needs both the compressor and the file.
  close();
  deflateEnd(zip_.get());
  std::fclose(file_);
}

void RecordingWriter::fail(std::string why) {
  // The first reason is kept, since later failures may only follow from it.
  if (error_.empty()) error_ = "the recording stopped: " + why;
}

// Lays down the kind, the payload's length and the payload. The length is what lets a reader step
// over a kind it does not know.
void RecordingWriter::record(std::uint8_t kind, wire::ByteView payload) {
  if (closed_ || !error_.empty()) return;
  wire::Writer w(pending_);
  w.u8(kind);
  w.varint(payload.size());
  w.raw(payload);
}

void RecordingWriter::record(std::uint8_t kind, std::string_view payload) {
  record(kind, wire::ByteView(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
}

void RecordingWriter::setup(std::string_view json) { record(std::uint8_t(RecordKind::Setup), json); }
void RecordingWriter::save(wire::ByteView bytes) { record(std::uint8_t(RecordKind::Save), bytes); }

std::uint32_t RecordingWriter::connect(std::string_view address) {
  record(std::uint8_t(RecordKind::Connect), address);
  // Counts on even when the record was dropped, so links keep distinct numbers after a failed
  // write.
  return links_++;
}

void RecordingWriter::poll(std::uint32_t link, const std::vector<wire::NetEvent>& events, std::size_t from) {
  // A poll that brought nothing leaves no record, which keeps idle frames small.
  if (from >= events.size()) return;
  wire::Bytes payload;
  wire::Writer w(payload);
  w.varint(link);
  w.varint(events.size() - from);
  for (std::size_t i = from; i < events.size(); ++i) {
    const wire::NetEvent& e = events[i];
    w.u8(eventCode(e.type));
    w.u8(static_cast<std::uint8_t>(e.channel));
    w.varint(static_cast<std::uint32_t>(e.cause));
    w.varint(e.data.size());
    w.raw(e.data);
  }
  record(std::uint8_t(RecordKind::Poll), payload);
}

void RecordingWriter::roundTrip(std::uint32_t link, double ms) {
  wire::Bytes payload;
  wire::Writer w(payload);
  w.varint(link);
  w.f32(static_cast<float>(ms));
  record(std::uint8_t(RecordKind::RoundTrip), payload);
}

void RecordingWriter::answer(const HttpAnswer& a) {
  wire::Bytes payload;
  wire::Writer w(payload);
  w.varint(a.channel);
  w.varint(a.request);
  w.svarint(a.status);
  w.raw(wire::ByteView(reinterpret_cast<const std::uint8_t*>(a.body.data()), a.body.size()));
  record(std::uint8_t(RecordKind::HttpAnswer), payload);
}

void RecordingWriter::input(const Input::Event& e) {
  const std::optional<std::uint8_t> key = keyCode(e.key);
  if (!key) return;  // a key this version has no code for is not the player's to replay
  wire::Bytes payload;
  wire::Writer w(payload);
  w.u8(inputCode(e.kind));
  w.svarint(e.finger);
  w.f32(e.value.x);
  w.f32(e.value.y);
  w.u8(*key);
  w.text(e.name);
  record(std::uint8_t(RecordKind::Input), payload);
}

void RecordingWriter::text(std::string_view typed) { record(std::uint8_t(RecordKind::Text), typed); }
void RecordingWriter::action(std::string_view json) { record(std::uint8_t(RecordKind::Action), json); }

void RecordingWriter::result(std::string_view json) {
  record(std::uint8_t(RecordKind::Result), json);
  sinceFlush_ = kFlushFrames;  // a result is worth a write of its own at the frame's end
}

// The Frame record has to be the frame's last, because the reader assigns to it everything since
// the previous one.
void RecordingWriter::endFrame(float delta) {
  wire::Bytes payload;
  wire::Writer(payload).f32(delta);
  record(std::uint8_t(RecordKind::Frame), payload);
  ++frames_;
  // After a result, sinceFlush_ stands at 60 and becomes 61 here, so the flush comes at the end of
  // that same frame.
  if (++sinceFlush_ >= kFlushFrames || pending_.size() >= kFlushBytes) flush();
}

void RecordingWriter::close() {
  if (closed_) return;
  // The end mark and the flush come before closed_ is set, as both do nothing once it is. A second
  // close returns at once, so the destructor may follow an explicit one.
  record(std::uint8_t(RecordKind::End), wire::ByteView{});
  flush();
  closed_ = true;
}

void RecordingWriter::flush() {
  sinceFlush_ = 0;
  if (closed_ || !error_.empty() || pending_.empty()) return;
  wire::Bytes packed;
  zip_->next_in = pending_.data();
  zip_->avail_in = static_cast<uInt>(pending_.size());
  // Until the compressor leaves room to spare: then everything it holds is out.
  do {
    const std::size_t at = packed.size();
    // Adds room for each pass: 10000 pending bytes give 6024. The resize after deflate cuts off
    // the unused part, so the next pass continues right behind the last byte.
    packed.resize(at + pending_.size() / 2 + 1024);
    zip_->next_out = packed.data() + at;
    zip_->avail_out = static_cast<uInt>(packed.size() - at);
    // Z_BUF_ERROR is let through: it can come when the previous pass filled its room exactly and
    // nothing is left to put out.
    if (deflate(zip_.get(), Z_SYNC_FLUSH) == Z_STREAM_ERROR) return fail("the compressor failed");
    packed.resize(packed.size() - zip_->avail_out);
  } while (zip_->avail_out == 0 || zip_->avail_in != 0);
  // Cleared only now, because the compressor was reading straight from this memory.
  pending_.clear();
  wire::Bytes block;
  putU32(block, static_cast<std::uint32_t>(packed.size()));
  // Taken over the packed bytes, as the reader checks them before unpacking.
  putU32(block, static_cast<std::uint32_t>(crc32(0L, packed.data(), static_cast<uInt>(packed.size()))));
  block.insert(block.end(), packed.begin(), packed.end());
  // The fflush hands the block to the system, so it outlives a kill of the game. A short write or
  // failed flush stops the recording, and written_ does not count that block.
  if (std::fwrite(block.data(), 1, block.size(), file_) != block.size() || std::fflush(file_) != 0)
    return fail(std::strerror(errno));
  written_ += block.size();
}

}  // namespace party::replay
