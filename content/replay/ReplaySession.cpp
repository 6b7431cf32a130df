/*
 * Rebuilds a game client from a recording, in a scratch folder, and drives it one recorded frame
 * at a time. The transport, the clock and the input source share one cursor, which says which
 * frame is being played. Each step runs that frame's outside actions, hands over its HTTP replies,
 * runs the client's frame and only then moves the cursor on. Going back means building the client
 * again and playing forward from frame zero. Finished matches are compared as JSON to find where
 * the two runs part.
 */
#include "content/replay/ReplaySession.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/client/MatchRecord.h"
#include "content/client/StatusLine.h"
#include "game/match/Multiplayer.h"
#include "platform/net/KeptSeatStore.h"
#include "platform/replay/Playback.h"
#include "platform/replay/RecordedHttp.h"
#include "platform/replay/RecordingTransport.h"
#include "platform/window/WindowService.h"

namespace party::content {

namespace {

// mkdtemp fills in the six X's in place and creates the folder, so replays sharing a parent get
// separate ones. The error codes are not read: a given parent that could not be made makes mkdtemp
// fail, which gives nullopt.
std::optional<std::filesystem::path> freshFolder(std::filesystem::path parent) {
  std::error_code e;
  if (parent.empty()) parent = std::filesystem::temp_directory_path(e);
  std::filesystem::create_directories(parent, e);
  std::string pattern = (parent / "party-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return std::filesystem::path(pattern);
}

// The path of the first value where two JSON documents differ, with both values.
std::optional<std::string> firstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
  // Descends only when both sides are the same kind of container, adding to the path on the way: a
  // difference inside the second match starts with "matches[1]".
  if (a.type() == b.type() && (a.is_object() || a.is_array())) {
    if (a.is_array()) {
      for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (auto d = firstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]")) return d;
      // Lengths come after the shared entries, so a wrong value in an early match is named before
      // a missing match.
      if (a.size() != b.size())
        return at + ": recorded " + std::to_string(a.size()) + " entries, replayed " + std::to_string(b.size());
      return std::nullopt;
    }
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key)) return at + "." + key + ": recorded " + value.dump() + ", replayed nothing";
      if (auto d = firstDifference(value, b.at(key), at + "." + key)) return d;
    }
    return std::nullopt;
  }
  if (a == b) return std::nullopt;
  return at + ": recorded " + a.dump() + ", replayed " + b.dump();
}

}  // namespace

// The setup is parsed before the folder is made, so a recording with an unusable setup leaves
// nothing on disk. The constructor only stores its arguments; build() makes the client before the
// caller gets the session.
Result<std::unique_ptr<ReplaySession>> ReplaySession::open(replay::Recording recording, Options options) {
  Result<ClientSetup> setup = ClientSetup::fromJson(recording.setup);
  if (!setup) return Failure{setup.error()};
  const std::optional<std::filesystem::path> dir = freshFolder(options.scratchParent);
  if (!dir) return Failure{"cannot make a folder to replay in under " + options.scratchParent.string()};
  std::unique_ptr<ReplaySession> s(
      new ReplaySession(std::move(recording), std::move(setup).value(), options, *dir));
  s->build();
  return s;
}

ReplaySession::ReplaySession(replay::Recording recording, ClientSetup setup, Options options,
                             std::filesystem::path dir)
    : recording_(std::move(recording)), setup_(std::move(setup)), options_(options), dir_(std::move(dir)) {}

// The client is released before its folder is removed, so it is gone by the time its files are
// deleted.
ReplaySession::~ReplaySession() {
  client_ = {};
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Serves both the first start and each restart. The old client goes first, before the data folder
// is emptied and before the input source added to it is replaced below. Nothing written by an
// earlier run carries over.
void ReplaySession::build() {
  client_ = {};
  std::error_code ignored;
  std::filesystem::remove_all(dir_ / "data", ignored);
  std::filesystem::create_directories(dir_ / "data", ignored);
  // The stream closes at the end of this block, so the save is fully on disk before the client is
  // built.
  if (!recording_.save.empty()) {
    std::ofstream save(dir_ / "data" / "salvataggio", std::ios::binary);
    save.write(reinterpret_cast<const char*>(recording_.save.data()), static_cast<std::streamsize>(recording_.save.size()));
  }
  cursor_ = std::make_shared<replay::ReplayCursor>();
  // A plain pointer into this session, which holds because a session is neither copied nor moved.
  cursor_->recording = &recording_;
  ClientPlace place;
  place.transport = replay::makeReplayTransport(cursor_);
  place.dataDir = dir_ / "data";
  place.headless = options_.headless;
  place.printLog = options_.printLog;
  place.clock = std::make_shared<replay::ReplayClock>(cursor_);
  http_ = std::make_shared<replay::HttpReplay>();
  // The connect function passed in is ignored: replies come from http_, which step() feeds.
  place.http = [http = http_](HttpConnect) { return http->connect(); };
  ClientSetup setup = setup_;
  setup.alwaysReachable = true;  // the network it saw is in the recording
  client_ = buildClient(setup, std::move(place));
  Input& in = client_.app->get<Input>();
  // The window's own events are the viewer's now; the game hears only the recorded hands.
  if (auto* window = client_.app->find<WindowService>()) in.removeSource(*window);
  input_ = std::make_unique<replay::ReplayInput>(cursor_);
  in.addSource(*input_);
}

void ReplaySession::restart() { build(); }

std::size_t ReplaySession::frame() const { return cursor_->frame; }

// Text that does not parse, or is not an object, leaves the action empty and ends in the log line;
// parsing throws nothing here.
void ReplaySession::act(const std::string& action) {
  const nlohmann::json j = nlohmann::json::parse(action, nullptr, false);
  const std::string what = j.is_object() ? j.value("do", "") : "";
  if (what == "play") {
    match().CercaGiocatori();
  } else if (what == "create") {
    (void)match().playWithFriends(Multiplayer::Friends::Create);
  } else if (what == "join") {
    (void)match().playWithFriends(Multiplayer::Friends::Join, j.value("code", ""));
  } else if (what == "seat") {
    // The recorded game started with a seat to go back to; the recorded server takes any ticket.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const KeptSeat seat{j.value("room", ""), std::string(wire::kTicketLength, '0'), j.value("seat", 0),
                        j.value("name", "")};
    if (KeptSeatStore(dir_ / "data" / "seat.json").save(seat, now.count())) match().loadKeptSeat();
  } else {
    client_.app->log().info("replay: an action this game does not know: {}", action);
  }
}

// The cursor moves last, so everything that shares it sees the same frame while the client runs.
// At the end nothing is run.
bool ReplaySession::step() {
  const replay::RecordedFrame* f = cursor_->current();
  if (!f) return false;
  for (const std::string& action : f->actionsBefore) act(action);
  http_->deliver(*f, *client_.app);
  client_.app->frame();
  ++cursor_->frame;
  return true;
}

// Takes the whole recording in frame order, however far the replay has got.
std::vector<std::string> ReplaySession::recordedResults() const {
  std::vector<std::string> out;
  for (const replay::RecordedFrame& f : recording_.frames) out.insert(out.end(), f.results.begin(), f.results.end());
  return out;
}

// Read from the current client, so a restart drops the matches replayed before it.
std::vector<std::string> ReplaySession::replayedResults() const {
  std::vector<std::string> out;
  if (const auto* record = client_.match->object().get<MatchRecord>())
    for (const MatchRecord::MatchResult& r : record->finished()) out.push_back(matchJson(r));
  return out;
}

// Meant for after the last step: until then, matches not yet replayed count as a difference in
// length.
std::optional<std::string> ReplaySession::difference() const {
  nlohmann::json recorded = nlohmann::json::array(), replayed = nlohmann::json::array();
  for (const std::string& r : recordedResults()) recorded.push_back(nlohmann::json::parse(r, nullptr, false));
  for (const std::string& r : replayedResults()) replayed.push_back(nlohmann::json::parse(r, nullptr, false));
  return firstDifference(recorded, replayed, "matches");
}

}  // namespace party::content
