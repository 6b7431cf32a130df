/*
 * Remembers, by room and player number, each seat's ticket, its identity and whether its player is
 * away. A seat enters through issue, hold starts its wait, and either take ends the wait or lapse
 * erases the seat. Callers pass the time in, in milliseconds.
 */
#include "server/rooms/HeldSeats.h"

#include "server/rooms/SeatTicket.h"
#include "server/tickets/Crypto.h"

namespace party::rooms {

const std::string& HeldSeats::issue(const std::string& room, std::uint32_t number, const std::string& user) {
  Seat& seat = seats_[{room, number}];
  // Made once per entry, so issuing again after a return hands back the same ticket. The returned
  // reference points into the map and dies with the entry.
  if (seat.ticket.empty()) seat.ticket = newSeatTicket();
  seat.user = user;
  seat.givenUp = false;
  return seat.ticket;
}

void HeldSeats::giveUp(const std::string& room, std::uint32_t number) {
  if (auto it = seats_.find({room, number}); it != seats_.end()) it->second.givenUp = true;
}

bool HeldSeats::hold(const std::string& room, std::uint32_t number, std::uint64_t nowMs) {
  auto it = seats_.find({room, number});
  if (it == seats_.end()) return false;
  // Erasing the entry also ends its ticket, so a later take finds no such seat.
  if (it->second.givenUp || holdMs_ == 0) {
    seats_.erase(it);
    return false;
  }
  it->second.away = true;
  // With a wait of 30000, a line lost at 10000 gives 40000, and lapse removes the seat from 40000
  // on, that moment included.
  it->second.untilMs = nowMs + holdMs_;
  return true;
}

bool HeldSeats::held(const std::string& room, std::uint32_t number) const {
  auto it = seats_.find({room, number});
  return it != seats_.end() && it->second.away;
}

std::string HeldSeats::userOf(const std::string& room, std::uint32_t number) const {
  auto it = seats_.find({room, number});
  return it == seats_.end() ? std::string() : it->second.user;
}

// Compared in constant time: the ticket is a password.
bool HeldSeats::matches(const Seat& seat, const std::string& ticket, const std::string& user) const {
  // A ticket, when given, decides alone: a wrong one is not made good by a matching identity.
  if (!ticket.empty()) return tickets::constantTimeEqual(seat.ticket, ticket);
  return !user.empty() && seat.user == user;
}

HeldSeats::Taking HeldSeats::take(const std::string& room, const std::string& ticket, const std::string& user) {
  for (auto& [key, seat] : seats_) {
    if (key.first != room || !matches(seat, ticket, user)) continue;
    // A seat still being played is reported, not taken over. Since take clears away, a second
    // return to the same seat ends here too.
    if (!seat.away) return {Take::InUse, key.second};
    seat.away = false;
    return {Take::Taken, key.second};
  }
  return {};
}

std::vector<HeldSeats::Lost> HeldSeats::lapse(std::uint64_t nowMs) {
  std::vector<Lost> gone;
  for (auto it = seats_.begin(); it != seats_.end();) {
    if (it->second.away && nowMs >= it->second.untilMs) {
      gone.push_back({it->first.first, it->first.second, it->second.user});
      it = seats_.erase(it);
    } else {
      ++it;
    }
  }
  return gone;
}

std::vector<std::string> HeldSeats::forgetRoom(const std::string& room) {
  std::vector<std::string> users;
  // Keys sort by room, then number, so the room's seats lie side by side from its lowest possible
  // key.
  for (auto it = seats_.lower_bound({room, 0}); it != seats_.end() && it->first.first == room;) {
    if (!it->second.user.empty()) users.push_back(it->second.user);
    it = seats_.erase(it);
  }
  return users;
}

}  // namespace party::rooms
