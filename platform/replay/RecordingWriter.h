#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/input/Input.h"
#include "platform/net/wire/MemoryNetwork.h"
#include "platform/replay/Recording.h"

struct z_stream_s;

namespace party::replay {

// Writes a recording as it goes (format in docs/replay.md): records gather in memory and leave
// compressed, about once a second and whenever a result comes, so a killed game leaves every
// whole second it played. A write that fails stops the recording; error() says why.
class RecordingWriter {
 public:
  static Result<std::unique_ptr<RecordingWriter>> create(const std::filesystem::path& file);
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  void setup(std::string_view json);
  void save(wire::ByteView bytes);
  // The link's number, from 0 in connect order.
  std::uint32_t connect(std::string_view address);
  void poll(std::uint32_t link, const std::vector<wire::NetEvent>& events, std::size_t from);
  void roundTrip(std::uint32_t link, double ms);
  void answer(const HttpAnswer& a);
  void input(const Input::Event& e);
  void text(std::string_view typed);
  // Done to the client from outside, before its next frame.
  void action(std::string_view json);
  void result(std::string_view json);
  // Closes the frame's records; every second's worth leaves for the file.
  void endFrame(float delta);
  // The end mark, then everything to the file. Nothing is written after.
  void close();

  std::uint64_t bytesWritten() const { return written_; }
  std::uint64_t frames() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  RecordingWriter(std::FILE* file, std::unique_ptr<z_stream_s> zip);
  void record(std::uint8_t kind, wire::ByteView payload);
  void record(std::uint8_t kind, std::string_view payload);
  void flush();
  void fail(std::string why);

  std::FILE* file_;
  std::unique_ptr<z_stream_s> zip_;
  wire::Bytes pending_;
  std::uint32_t links_ = 0;
  std::uint64_t frames_ = 0, sinceFlush_ = 0, written_ = 0;
  bool closed_ = false;
  std::string error_;
};

}  // namespace party::replay
