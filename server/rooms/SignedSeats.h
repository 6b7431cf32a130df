#pragma once
// Seat tickets a game server checks on its own: the master signs what the seat is, so a player
// reaching the game server costs the shared directory nothing. The key is the room servers' own
// (from the keys file), so every process on one directory must hold the same one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/rooms/Directory.h"

namespace party::rooms {

struct SeatClaims {
  std::string id;  // the promise's own name in the directory
  std::string room;
  std::string address;  // of the game server it seats its player at, and only there
  bool create = false;
  RoomOptions options;
  std::uint64_t untilMs = 0;  // the promise's end (Unix ms); honoured up to kLapsedTicketKeptMs past it
};

std::string signSeat(const SeatClaims& claims, std::string_view key);
// The claims when the signature is right and the ticket is not past its lapsed time.
std::optional<SeatClaims> verifySeat(std::string_view ticket, std::string_view key, std::uint64_t nowMs);

// The key seat tickets are signed with, drawn from the match key so that a seat ticket can never
// pass for a match ticket, nor the other way.
std::string seatKeyFrom(std::string_view matchKey);

}  // namespace party::rooms
