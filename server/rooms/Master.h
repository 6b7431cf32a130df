#pragma once
// The master endpoint: greeting, lobby and matchmaking. A join or a create is answered with the
// address of the game server that holds the room and a ticket for the seat.
#include <deque>
#include <string>
#include <unordered_map>

#include "server/rooms/Directory.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/RateBuckets.h"

namespace party::rooms {

class Master final : public Endpoint {
 public:
  Master(Link& link, Directory& directory, ServerClock clock, Limits limits, LogSink log);
  void update() override;
  // Without them players stay unverified here: no seat is found by identity.
  void setTicketKeys(TicketKeys keys) { keys_ = std::move(keys); }

 private:
  void handle(PeerId peer, Session& session, wire::Kind kind, ByteView data) override;
  void peerGone(PeerId peer, Session& session) override;
  void createRoom(PeerId peer, const wire::CreateRoom& request);
  void joinRoom(PeerId peer, const wire::JoinRoom& request);
  void joinRandom(PeerId peer);
  void rejoin(PeerId peer, const wire::Rejoin& request);
  // A verified player with a seat in a match under way gets no second one (MasterSeats.cpp).
  bool seatedElsewhere(PeerId peer, wire::Kind operation);
  void offerHeldSeat(PeerId peer, const std::string& user);
  // True when the peer was answered: placed, or refused for another reason than no free seat.
  bool placeRandom(PeerId peer);
  bool othersHoldReservations(PeerId peer);
  void serveWaiting();
  void sendPlacement(PeerId peer, wire::Kind operation, const Placement& placement);
  // False (and the peer told) when it holds its share of reservations not yet lapsed.
  bool mayReserve(PeerId peer, wire::Kind operation);
  void forgetLapsed(std::deque<std::uint64_t>& made) const;

  Directory& directory_;
  TicketKeys keys_;
  std::unordered_map<PeerId, std::deque<std::uint64_t>> reserved_;  // when each was made, oldest first
  // The same by address: it outlives the peer, so reconnecting does not start a fresh share.
  std::unordered_map<std::string, std::deque<std::uint64_t>> reservedFrom_;
  std::uint64_t lastSweepMs_ = 0;
  // Random joins that found every free seat reserved, in the order they came: reservations lapse
  // soon, and the seats they free go to these before anyone who asks later.
  struct Waiting {
    PeerId peer;
    std::uint64_t untilMs;
  };
  std::deque<Waiting> waiting_;
  // Names that are not there, by address and for the whole master: room codes are not to be
  // swept by reconnecting or from many addresses.
  RateBuckets wrongFrom_, wrongInAll_;
};

}  // namespace party::rooms
