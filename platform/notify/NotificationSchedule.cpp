/*
 * Holds pending notifications in memory and mirrors them to a JSON file, with one object per entry
 * under "scheduled". Loading replaces the entries in memory, saving rewrites the whole file from
 * them, and taking the due ones changes memory only, so the caller has to save afterwards or they
 * return at the next load.
 */
#include "platform/notify/NotificationSchedule.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace party {
namespace {

using Clock = std::chrono::system_clock;
using Json = nlohmann::json;

Json toJson(const ScheduledNotification& e) {
  const Notification& n = e.notification;
  // Whole milliseconds since the Unix epoch; finer digits are cut off. fromJson must read the same
  // unit and keys.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.due.time_since_epoch()).count();
  return {{"title", n.title},
          {"text", n.text},
          {"large_icon", n.largeIcon},
          {"small_icon", n.smallIcon},
          {"icon_color", {n.iconColor.r, n.iconColor.g, n.iconColor.b, n.iconColor.a}},
          {"due_ms", ms}};
}

ScheduledNotification fromJson(const Json& j) {
  ScheduledNotification e;
  Notification& n = e.notification;
  // at() throws on a missing key, so every field is required; load() catches it.
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  n.largeIcon = j.at("large_icon").get<std::string>();
  n.smallIcon = j.at("small_icon").get<std::string>();
  const auto& c = j.at("icon_color");
  n.iconColor = Color(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>());
  e.due = Clock::time_point(std::chrono::milliseconds(j.at("due_ms").get<std::int64_t>()));
  return e;
}

}  // namespace

std::optional<std::string> NotificationSchedule::load() {
  entries_.clear();
  std::ifstream in(file_);
  if (!in) return std::nullopt;
  try {
    const Json file = Json::parse(in);
    for (const Json& j : file.at("scheduled")) entries_.push_back(fromJson(j));
  } catch (const Json::exception& e) {
    // Entries read before the bad one are dropped too, so a load is all or nothing.
    entries_.clear();
    return file_.string() + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<std::string> NotificationSchedule::save() const {
  Json list = Json::array();
  for (const auto& e : entries_) list.push_back(toJson(e));
  // Written aside and renamed over, so a crash mid-write leaves the old schedule whole.
  const std::filesystem::path temp = file_.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << Json{{"scheduled", list}}.dump(1) << '\n';
    // Flushing here brings out a write error while the old file is still untouched.
    if (!out.flush()) return "could not write " + temp.string();
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) return "could not replace " + file_.string() + ": " + ec.message();
  return std::nullopt;
}

std::vector<Notification> NotificationSchedule::takeDue(Clock::time_point now) {
  // Stable, so entries due at the same moment keep their order. With now = 10 and dues 12, 5, 10,
  // the sort gives 5, 10, 12; 5 and 10 are taken and 12 stays.
  std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  const auto firstLater = std::find_if(entries_.begin(), entries_.end(), [now](const auto& e) { return e.due > now; });
  std::vector<Notification> due;
  for (auto it = entries_.begin(); it != firstLater; ++it) due.push_back(std::move(it->notification));
  entries_.erase(entries_.begin(), firstLater);
  return due;
}

}  // namespace party
