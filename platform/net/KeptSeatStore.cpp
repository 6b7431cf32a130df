/*
 * Keeps one seat as a small JSON object on disk. Saving stamps it with the caller's time, and
 * loading gives it back only when the needed fields have the right types and the stamp is recent
 * enough. Nothing is cached between calls, so a load reads the disk anew.
 */
#include "platform/net/KeptSeatStore.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/Files.h"

namespace party {

std::optional<KeptSeat> KeptSeatStore::load(std::int64_t unixNow, std::int64_t maxAgeSeconds,
                                            std::int64_t* savedAt) const {
  // A kept seat is a few dozen bytes; anything far larger is not one.
  const auto bytes = readSmallFile(file_, 4096);
  if (!bytes) return std::nullopt;
  // With exceptions off, broken JSON yields a discarded value, which the object check then turns
  // into no seat.
  const auto doc = nlohmann::json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto room = doc.find("room"), ticket = doc.find("ticket"), seat = doc.find("seat"), at = doc.find("saved");
  if (room == doc.end() || ticket == doc.end() || seat == doc.end() || at == doc.end() || !room->is_string() ||
      !ticket->is_string() || !seat->is_number_integer() || !at->is_number_integer())
    return std::nullopt;
  const std::int64_t saved = at->get<std::int64_t>();
  // A stamp from the future is refused too. With unixNow 1000 and maxAgeSeconds 600, a seat saved
  // at 400 is still returned, one saved at 399 or 1001 is not.
  if (saved > unixNow || unixNow - saved > maxAgeSeconds) return std::nullopt;
  if (savedAt) *savedAt = saved;
  // The name is optional: missing or not a string, it comes back empty and the seat still counts.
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
  // Owner-only, as every file the atomic writer makes: the ticket takes the seat back.
  return static_cast<bool>(
      writeFileAtomically(file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
}

void KeptSeatStore::clear() const {
  std::error_code ec;
  // A file already gone is no error, so clearing twice does no harm.
  std::filesystem::remove(file_, ec);
}

}  // namespace party
