#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace party::nrbf {

// A bounds-checked cursor over little-endian data. The first failure sticks with its reason;
// every later read returns zero and consumes nothing, so callers test ok() in their loops.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t u8();
  // n bytes (at most 8), little-endian, zero-extended.
  std::uint64_t fixed(std::size_t n);
  std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed(4))); }
  // A 7-bit variable-length byte count, then that many bytes.
  std::string lengthPrefixed();
  // One character in UTF-8: one to four bytes.
  std::string utf8Char();

  void fail(const std::string& reason);
  bool ok() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return ok() ? data_.size() - pos_ : 0; }

 private:
  bool take(std::size_t n);

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string reason_;
};

}  // namespace party::nrbf
