/*
 * Replaces small files atomically, clears leftovers of interrupted writes and reads files up to a
 * size limit. A write goes to a mkstemp file in the target's own folder, which is then renamed
 * over the target; the suffix used there is also how stale files are recognised later. System
 * errors come back as a Failure with the errno text, and FileDescriptor holds the descriptors, so
 * early returns close them.
 */
#include "platform/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace party {
namespace {

// Reads errno, so it belongs straight after the failed call. In a return statement the message is
// built before a local FileDescriptor closes, so that close cannot change the error reported.
Failure osFailure(const std::string& what, const std::filesystem::path& path) {
  return Failure{what + " " + path.string() + ": " + std::error_code(errno, std::generic_category()).message()};
}

Failure tooLarge(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  return Failure{path.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
}

// Closes on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Close reports late write errors on some file systems, so its result counts.
  bool close() {
    const int fd = fd_;
    // Forgotten before closing, or the destructor would close the same number again, which may by
    // then belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// One write may take only part: if 4096 of 10000 bytes go, the loop carries on with the remaining
// 5904. A result of 0 counts as failure, so it cannot spin forever.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// mkstemp fills in the X's of tempName in place, which is how the caller learns what to unlink on
// failure. The fsync must come before the rename, or after a crash the target's name could stand
// for data that never reached the disk.
Status writeAndFlush(const std::filesystem::path& path, std::string& tempName, std::span<const std::uint8_t> bytes) {
  // A name of its own, so two writers of one folder never share a half-written file.
  FileDescriptor fd(::mkstemp(tempName.data()));
  if (fd.get() < 0) return osFailure("cannot create", tempName);
  if (!writeAll(fd.get(), bytes)) return osFailure("cannot write", tempName);
  if (::fsync(fd.get()) != 0) return osFailure("cannot flush", tempName);
  if (!fd.close()) return osFailure("cannot close", tempName);
  if (::rename(tempName.c_str(), path.c_str()) != 0) return osFailure("cannot replace", path);
  return Done{};
}

}  // namespace

// mkstemp demands the six X's at the end. removeStaleTemporaries counts on them and on the five
// characters before them, so its numbers must change with this text.
constexpr std::string_view kTempSuffix = ".tmp-XXXXXX";

Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::string tempName = path.string() + std::string(kTempSuffix);
  Status written = writeAndFlush(path, tempName, bytes);
  if (!written) {
    ::unlink(tempName.c_str());  // the old file stays as it was
    return written;
  }
  // The rename lives in the folder: flush it too, or a power cut may bring back the old name.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // This failure undoes nothing: path already holds the new bytes.
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) return osFailure("the new file is in place but cannot flush", folder);
  return Done{};
}

int removeStaleTemporaries(const std::filesystem::path& path, std::filesystem::file_time_type::duration minAge) {
  namespace fs = std::filesystem;
  // For save.dat the prefix is save.dat.tmp-, 13 characters, so only names of 19 characters that
  // begin with it match.
  const std::string prefix = path.filename().string() + std::string(kTempSuffix.substr(0, 5));
  const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const auto cutoff = fs::file_time_type::clock::now() - minAge;
  std::error_code ec;
  int removed = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    // Exactly the names mkstemp made from ours, and plain files only.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    // The symlink test is needed because is_regular_file follows links.
    if (e.is_symlink(ec) || !e.is_regular_file(ec) || e.last_write_time(ec) > cutoff) continue;
    removed += fs::remove(e.path(), ec) ? 1 : 0;
  }
  return removed;
}

Result<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return osFailure("cannot open", path);
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) return osFailure("cannot inspect", path);
  if (!S_ISREG(info.st_mode)) return Failure{path.string() + " is not a regular file"};
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge(path, maxBytes);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[4096];
  // Reads to the end of the file instead of trusting st_size. With maxBytes 5000, reads of 4096
  // and 904 pass, while 4096 and 905 make 5001 and fail.
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return osFailure("cannot read", path);
    if (n == 0) break;
    // The file may have grown since fstat.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge(path, maxBytes);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace party
