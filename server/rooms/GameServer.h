#pragma once
// A game-server shard: the rooms it holds, their members, spawns and stream ticks. Players arrive
// with a ticket from the master; every request is checked against what the sender may do.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/net/wire/TickCodec.h"
#include "server/rooms/Directory.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/HostLauncher.h"
#include "server/rooms/HeldSeats.h"
#include "server/rooms/MatchTickets.h"
#include "server/rooms/Room.h"
#include "server/rooms/SpawnPolicy.h"

namespace party::rooms {

class GameServer final : public Endpoint {
 public:
  GameServer(Link& link, Directory& directory, int shard, ServerClock clock, Limits limits, LogSink log);

  std::size_t roomCount() const { return rooms_.size(); }
  void setTicketKeys(TicketKeys keys) { keys_ = std::move(keys); }
  // Null: every spawn that passes the server's own checks goes through.
  void setSpawnPolicy(std::shared_ptr<const SpawnPolicy> policy) { spawnPolicy_ = std::move(policy); }
  // Set: every room made here is hosted by the game the launcher starts, which reaches this game
  // server at address. Null: the lowest-numbered player's game is the master.
  void setHostLauncher(std::shared_ptr<HostLauncher> launcher, std::string address) {
    hostLauncher_ = std::move(launcher), address_ = std::move(address);
  }
  // Also sends the ticks that have waited long enough.
  void update() override;

 private:
  struct Seat {
    Room* room = nullptr;
    std::uint32_t number = 0;
    std::optional<std::uint64_t> refusedSinceMs;  // since when none of its ticks went through
  };

  void handle(PeerId peer, Session& session, wire::Kind kind, ByteView data) override;
  void peerGone(PeerId peer, Session& session) override;

  void enter(PeerId peer, const wire::EnterRoom& request);
  void launchHost(Room& room);
  void seatHost(PeerId peer, Room& room);
  void hostGone(Room& room);
  void join(PeerId peer, Room& room, const Member& me);
  void seat(PeerId peer, std::uint64_t serial, Outcome<Ticket> redeemed);
  Room* roomFor(PeerId peer, const Ticket& ticket);
  void settle(const Ticket& ticket);
  void spawn(PeerId peer, const Seat& seat, const wire::Spawn& request);
  void remove(PeerId peer, const Seat& seat, const wire::Remove& request);
  void setFlags(PeerId peer, const Seat& seat, const wire::SetRoomFlags& request);
  void nickname(const Seat& seat, Session& session, const wire::SetNickname& request);
  // A room's match begins with four verified players: each gets the match ticket.
  void issueTicket(const Room& room);
  void matchOver(PeerId peer, const Seat& seat, const wire::MatchOver& report);
  void tick(PeerId peer, Seat& seat, ByteView data);
  // A peer owner whose every tick is refused holds the match as if it had gone quiet: after as
  // long as the server waits for a quiet one, it is dropped alike, and the match moves on.
  void tickRefused(PeerId peer, Seat& seat);
  // Held seats (GameServerSeats.cpp): their tickets when a match begins, the wait for a player
  // whose line dropped, and its way back.
  void issueSeatTickets(Room& room);
  const std::string& keepSeat(const Room& room, std::uint32_t number, const std::string& user);
  bool holdSeat(Room& room, std::uint32_t number);
  void returnToSeat(PeerId peer, Session& session, const wire::ReturnToSeat& request);
  void lapseHeldSeats();

  // To every member but one (0: to all).
  template <class M>
  void broadcast(Room& room, const M& message, std::uint32_t except = 0) {
    const wire::Bytes bytes = wire::encode(message);
    for (const Member& m : room.members())
      if (m.number != except) sendRaw(m.peer, wire::channelOf(M::kKind), bytes);
  }
  void publish(Room& room);
  void flushTicks(PeerId receiver);
  RoomCensus census() const;
  void tellConfirmed(Room& room, std::uint32_t sender);

  // Ticks on their way to one receiver: a TickDown being filled with one section per sender.
  struct Outbox {
    wire::Bytes packet;
    std::uint32_t sections = 0;
    std::uint64_t sinceMs = 0;
    std::uint64_t lastSendMs = 0;  // of the packet's last section
    std::chrono::steady_clock::time_point firstIn;  // of its first section, for the relay's latency
  };

  Directory& directory_;
  int shard_;
  TicketKeys keys_;
  std::shared_ptr<const SpawnPolicy> spawnPolicy_;
  std::shared_ptr<HostLauncher> hostLauncher_;
  std::string address_;
  std::unordered_map<std::string, std::string> hostTickets_;  // ticket -> the room it hosts
  HeldSeats held_{limits_.heldSeatMs};
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::unordered_map<PeerId, Seat> seats_;
  std::unordered_map<PeerId, std::uint64_t> entering_;  // tickets out for redemption, by serial
  std::uint64_t entries_ = 0;
  std::unordered_map<PeerId, Outbox> outboxes_;
  std::vector<PeerId> waiting_;  // receivers with an outbox not yet sent
  // Kept between ticks, so reading one allocates nothing once they have grown.
  wire::Bytes scratch_;
  wire::TickUpHeader tickHeader_;
  wire::ViewEntry tickEntry_;
};

}  // namespace party::rooms
