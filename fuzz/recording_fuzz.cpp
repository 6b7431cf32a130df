// Any bytes through the recording reader, twice: as a file, and packed into a well-formed block
// so that they reach the record parser past the checksum. It must refuse or read them, never
// crash or leak, and whatever it reads must hold only what the replay can play.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/replay/RecordingReader.h"

namespace {

std::vector<std::uint8_t> packed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file{'P', 'A', 'R', 'T', 'Y', 'R', 'E', 'C', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  z_stream zip{};
  deflateInit2(&zip, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&zip, static_cast<uLong>(size)) + 64);
  zip.next_in = const_cast<Bytef*>(data);
  zip.avail_in = static_cast<uInt>(size);
  zip.next_out = out.data();
  zip.avail_out = static_cast<uInt>(out.size());
  deflate(&zip, Z_SYNC_FLUSH);
  out.resize(out.size() - zip.avail_out);
  deflateEnd(&zip);
  const auto put = [&file](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(10, static_cast<std::uint32_t>(out.size()));
  put(14, static_cast<std::uint32_t>(crc32(0L, out.data(), static_cast<uInt>(out.size()))));
  file.insert(file.end(), out.begin(), out.end());
  return file;
}

void read(std::span<const std::uint8_t> bytes) {
  const party::Result<party::replay::Recording> r = party::replay::parseRecording(bytes);
  if (!r) return;
  for (const party::replay::RecordedFrame& f : r.value().frames)
    for (const party::replay::LinkPoll& p : f.polls)
      if (p.link >= r.value().links.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  read(std::span<const std::uint8_t>(data, size));
  read(packed(data, size));
  return 0;
}
