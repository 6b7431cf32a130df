/*
 * Writes a client's setup as JSON, reads it back with checks, and builds a running client from it.
 * buildClient merges the setup with what belongs to the machine, has makeGameClient assemble the
 * app and its scene, then hangs the helper components on the match's own object. A new setup field
 * has to be added to the writer, the reader and buildClient alike, or a replayed client will
 * differ from the recorded one. The hosted room is deliberately absent from the JSON.
 */
#include "content/client/ClientSetup.h"

#include <nlohmann/json.hpp>

#include "content/client/Autoplay.h"
#include "content/client/FriendsCommand.h"
#include "content/client/HostScreen.h"
#include "content/client/MatchRecord.h"
#include "game/match/Multiplayer.h"

namespace party::content {

std::string ClientSetup::toJson() const {
  const nlohmann::ordered_json j{
      {"name", name},
      {"seed", seed},
      {"frameSeconds", frameSeconds},
      {"server", server},
      {"nickname", nickname},
      {"userName", userName},
      {"levels", levels},
      {"alwaysReachable", alwaysReachable},
      {"autoplay",
       {{"on", autoplay.on},
        {"matches", autoplay.matches},
        {"pressesPlay", autoplay.pressesPlay},
        {"quitsWhenDone", autoplay.quitsWhenDone}}},
      {"friends",
       {{"create", friends.create}, {"code", friends.code}, {"joins", friends.joins}, {"withBots", friends.withBots}}}};
  return j.dump();
}

Result<ClientSetup> ClientSetup::fromJson(const std::string& json) {
  // Exceptions are off here, so malformed text yields a discarded value; that is not an object
  // either, and the next check catches it together with a top-level array or number.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return Failure{"the recording's setup is not a JSON object"};
  // at() throws on a missing key and get() on a wrong type; both errors derive from the exception
  // caught below, so either becomes a Failure.
  try {
    ClientSetup s;
    s.name = j.at("name").get<std::string>();
    s.seed = j.at("seed").get<std::uint64_t>();
    s.frameSeconds = j.at("frameSeconds").get<float>();
    s.server = j.at("server").get<std::string>();
    s.nickname = j.at("nickname").get<std::string>();
    s.userName = j.at("userName").get<std::string>();
    s.levels = j.at("levels").get<std::vector<int>>();
    s.alwaysReachable = j.at("alwaysReachable").get<bool>();
    const auto& a = j.at("autoplay");
    s.autoplay = {a.at("on").get<bool>(), a.at("matches").get<int>(), a.at("pressesPlay").get<bool>(),
                  a.at("quitsWhenDone").get<bool>()};
    const auto& f = j.at("friends");
    // The default covers only a missing withBots: one of the wrong type still throws and fails the
    // whole setup.
    s.friends = {f.at("create").get<bool>(), f.at("code").get<std::string>(), f.at("joins").get<bool>(),
                 f.value("withBots", false)};  // older recordings lack it
    for (int level : s.levels)
      if (level < 0 || level > 8) return Failure{"the recording's setup names level " + std::to_string(level)};
    // The match count is checked even when autoplay is off, so a recorded 0 is refused either way.
    if (!(s.frameSeconds > 0.0f) || s.autoplay.matches < 1)
      return Failure{"the recording's setup has a frame time or a match count out of range"};
    return s;
  } catch (const nlohmann::json::exception& e) {
    return Failure{std::string("the recording's setup is incomplete: ") + e.what()};
  }
}

GameClient buildClient(const ClientSetup& setup, ClientPlace place) {
  GameClientOptions o;
  o.app.name = setup.name;
  o.app.seed = setup.seed;
  o.app.frameSeconds = setup.frameSeconds;
  o.app.realClock = place.realClock;
  o.app.clock = std::move(place.clock);
  o.app.dataDir = place.dataDir;
  o.app.configDir = place.configDir;
  o.app.printLog = place.printLog;
  o.net.server = setup.server;
  o.net.nickname = setup.nickname;
  o.net.transport = std::move(place.transport);
  o.headless = place.headless;
  o.captureAudio = place.captureAudio;
  o.accountsUrl = place.accountsUrl;
  o.window = place.window;
  o.http = std::move(place.http);
  o.userName = setup.userName;
  GameClient c = makeGameClient(std::move(o));
  if (setup.alwaysReachable) c.app->device().setReachableOverride(true);
  c.match->forceLevels(setup.levels);
  c.match->host(setup.host);
  // Asked only after host() has been given the room, and once the scene exists, since the touches
  // are looked up in it.
  if (c.match->hosting()) leaveOutScreenTouches(c.app->scene());
  SceneObject& manager = c.match->object();
  // The record finds the match through its own object, so it must sit beside the Multiplayer
  // component; FriendsCommand below relies on the same.
  manager.add<MatchRecord>();
  if (setup.autoplay.on) {
    auto& autoplay = manager.add<Autoplay>();
    autoplay.matches = setup.autoplay.matches;
    autoplay.pressesPlay = setup.autoplay.pressesPlay;
    autoplay.quitsWhenDone = setup.autoplay.quitsWhenDone;
  }
  // A code without joins still adds the helper, which then just fills the field; joins without a
  // code adds nothing. Its fields must be set before the first frame, because it acts on them
  // once.
  if (setup.friends.create || !setup.friends.code.empty()) {
    auto& friends = manager.add<FriendsCommand>();
    friends.create = setup.friends.create;
    friends.code = setup.friends.code;
    friends.joins = setup.friends.joins;
    friends.withBots = setup.friends.withBots;
  }
  return c;
}

}  // namespace party::content
