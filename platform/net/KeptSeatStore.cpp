#include "platform/net/KeptSeatStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace party {

std::optional<KeptSeat> KeptSeatStore::load(std::int64_t unixNow, std::int64_t maxAgeSeconds,
                                            std::int64_t* savedAt) const {
  std::ifstream in(file_);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto room = doc.find("room"), ticket = doc.find("ticket"), seat = doc.find("seat"), at = doc.find("saved");
  if (room == doc.end() || ticket == doc.end() || seat == doc.end() || at == doc.end() || !room->is_string() ||
      !ticket->is_string() || !seat->is_number_integer() || !at->is_number_integer())
    return std::nullopt;
  const std::int64_t saved = at->get<std::int64_t>();
  if (saved > unixNow || unixNow - saved > maxAgeSeconds) return std::nullopt;
  if (savedAt) *savedAt = saved;
  const auto name = doc.find("name");
  return KeptSeat{room->get<std::string>(), ticket->get<std::string>(), seat->get<int>(),
                  name != doc.end() && name->is_string() ? name->get<std::string>() : std::string()};
}

bool KeptSeatStore::save(const KeptSeat& seat, std::int64_t unixNow) const {
  const nlohmann::json doc{
      {"room", seat.room}, {"ticket", seat.ticket}, {"seat", seat.seat}, {"name", seat.nickname}, {"saved", unixNow}};
  const std::string text = doc.dump(2) + "\n";
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::filesystem::path temp = file_.string() + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (written) std::filesystem::rename(temp, file_, ec);
  return written && !ec;
}

void KeptSeatStore::clear() const {
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

}  // namespace party
