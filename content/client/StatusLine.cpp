/*
 * Gathers a match's live state and its finished matches into one line of JSON. Live values come
 * from the Multiplayer controller, finished ones from the MatchRecord on the same object. Both
 * public functions share one converter, so a match looks the same alone as it does inside the
 * status line. Ordered JSON keeps the keys in the order written here.
 */
#include "content/client/StatusLine.h"

#include <nlohmann/json.hpp>

#include "content/client/MatchRecord.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

// The record's slot and rejoined are not written, so a reader of the JSON cannot tell a partial
// record from a full one by a flag.
nlohmann::ordered_json toJson(const MatchRecord::MatchResult& r) {
  nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
  for (const MatchRecord::RoundResult& round : r.rounds)
    rounds.push_back({{"level", round.level}, {"scores", round.scores}, {"points", round.points}});
  return {{"rounds", rounds},
          {"totals", r.totals},
          {"placements", r.placements},
          {"Posizione", r.Posizione},
          {"SoldiPartita", r.SoldiPartita},
          {"SoldiTotali", r.SoldiTotali},
          {"names", r.names},
          {"owner", r.owner}};
}

nlohmann::ordered_json matchesJson(const Multiplayer& m) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  const auto* record = m.object().get<MatchRecord>();
  // A client without a record reports an empty list, so "matches" is present either way.
  if (!record) return list;
  for (const MatchRecord::MatchResult& r : record->finished()) list.push_back(toJson(r));
  return list;
}

}  // namespace

std::string matchJson(const MatchRecord::MatchResult& result) {
  return toJson(result).dump();
}

std::string statusLine(Multiplayer& m, int client) {
  Scene& s = m.scene();
  int avatars = 0;
  // Counts the objects in the scene that carry a player tag, not the taken seats, so the two
  // numbers may differ.
  for (const char* tag : {"Pg1", "Pg2", "Pg3", "Pg4"}) avatars += static_cast<int>(s.findAllWithTag(tag).size());
  // Seats bots fill; a bot standing in for a player whose line dropped shows under "held".
  const auto filled = [&m](int slot) { return m.seats().Bot[Slot(slot)] && !m.seatHeld(slot); };
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  // A missing label gives an empty string instead of being skipped, which keeps each name at its
  // own position.
  for (const auto& t : m.interface().NomiPgT) names.push_back(t ? t->text : "");
  // "bots" starts at slot 2 and "held" at slot 1, so the first entry of "bots" lines up with the
  // second of "held". A dropped player's seat in slot 3 shows false in "bots" and true in "held".
  const nlohmann::ordered_json line{{"client", client},
                                    {"phase", m.phaseName()},
                                    {"NumGiocatore", m.seats().NumGiocatore},
                                    {"seats", m.seats().Pg.values},
                                    {"bots", {filled(2), filled(3), filled(4)}},
                                    {"held", {m.seatHeld(1), m.seatHeld(2), m.seatHeld(3), m.seatHeld(4)}},
                                    {"avatars", avatars},
                                    {"owner", m.matchOwner()},
                                    {"TempoSelLivello", m.state().TempoSelLivello},
                                    {"names", names},
                                    {"LvRound", {m.state().LvRound1, m.state().LvRound2, m.state().LvRound3}},
                                    {"matches", matchesJson(m)}};
  // dump() without an indent escapes line breaks inside names, so the result stays on one line.
  return line.dump();
}

}  // namespace party::content
