#pragma once
// The seats of matches under way, kept for their players: each seated player gets a ticket when its
// match begins, and a player whose line drops has its seat waiting for it a while, for that ticket
// or the same verified identity.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace party::rooms {

class HeldSeats {
 public:
  explicit HeldSeats(std::uint64_t holdMs) : holdMs_(holdMs) {}

  // The seat's ticket, the same for the whole match; user is the verified identity, empty for none.
  const std::string& issue(const std::string& room, std::uint32_t number, const std::string& user);
  // The player chose to leave: its seat is not kept.
  void giveUp(const std::string& room, std::uint32_t number);
  // True when the seat now waits for its player (never with a wait of 0).
  bool hold(const std::string& room, std::uint32_t number, std::uint64_t nowMs);
  bool held(const std::string& room, std::uint32_t number) const;
  // The verified identity the seat was issued to; empty for none, or no such seat.
  std::string userOf(const std::string& room, std::uint32_t number) const;

  enum class Take { Taken, NoSuchSeat, InUse };
  struct Taking {
    Take outcome = Take::NoSuchSeat;
    std::uint32_t number = 0;
  };
  // The seat this ticket (or, with no ticket, this verified user) takes back in the room.
  Taking take(const std::string& room, const std::string& ticket, const std::string& user);
  struct Lost {
    std::string room;
    std::uint32_t number = 0;
    std::string user;
  };
  // Seats whose wait ran out, gone for good from here on.
  std::vector<Lost> lapse(std::uint64_t nowMs);
  // Every seat of the room goes; the identities they were issued to.
  std::vector<std::string> forgetRoom(const std::string& room);

 private:
  struct Seat {
    std::string ticket;
    std::string user;
    bool away = false, givenUp = false;
    std::uint64_t untilMs = 0;
  };
  using Key = std::pair<std::string, std::uint32_t>;
  bool matches(const Seat& seat, const std::string& ticket, const std::string& user) const;

  std::uint64_t holdMs_;
  std::map<Key, Seat> seats_;
};

}  // namespace party::rooms
