#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace party::wire {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Little-endian writer; integers as LEB128 varints (signed ones zigzagged first).
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void varint(std::uint64_t v);
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void f32(float v);
  void text(std::string_view s);  // varint length, then the bytes
  void raw(ByteView bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  std::size_t size() const { return out_.size(); }

 private:
  Bytes& out_;
};

// Bounds-checked reader: the first failure sticks, every later read returns zero values, and
// ok() tells whether everything read so far was there and well formed.
class Reader {
 public:
  explicit Reader(ByteView data) : data_(data) {}
  std::uint8_t u8();
  std::uint64_t varint();
  std::int64_t svarint();
  float f32();
  // A text of at most maxBytes bytes that is valid UTF-8 without control characters.
  std::string text(std::size_t maxBytes);
  ByteView raw(std::size_t n);
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == data_.size(); }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

 private:
  ByteView data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

bool validUtf8(std::string_view s);

}  // namespace party::wire
