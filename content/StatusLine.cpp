/*
 * Gathers one client's match state into an ordered JSON object, whose keys keep the order written
 * here, and dumps it as text on one line.
 */
#include "content/StatusLine.h"

#include <nlohmann/json.hpp>

#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {

std::string statusLine(Multiplayer& m, int client) {
  Scene& s = m.scene();
  int avatars = 0;
  // Counts objects, not slots: two objects with the same tag add two.
  for (const char* tag : {"Pg1", "Pg2", "Pg3", "Pg4"}) avatars += static_cast<int>(s.findAllWithTag(tag).size());
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  // A missing text still adds an empty string, so each name keeps its position in the array.
  for (const auto& t : m.NomiPgT) names.push_back(t ? t->text : "");
  const nlohmann::ordered_json line{{"client", client},
                                    {"phase", m.phaseName()},
                                    {"NumGiocatore", m.NumGiocatore},
                                    {"seats", {m.Pg1, m.Pg2, m.Pg3, m.Pg4}},
                                    {"bots", {m.Bot2, m.Bot3, m.Bot4}},
                                    {"avatars", avatars},
                                    {"owner", m.VistaRete && m.VistaRete->isMine()},
                                    {"TempoSelLivello", m.TempoSelLivello},
                                    {"names", names}};
  return line.dump();
}

}  // namespace party::content
