#pragma once
// One room on a game server: its members by player number, its master client and its spawn cache.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/wire/Wire.h"
#include "server/rooms/Directory.h"

namespace party::rooms {

struct Member {
  wire::PeerId peer = 0;
  std::uint32_t number = 0;
  std::string nickname;
  bool host = false;  // the server's own game: master, no seat
};

struct CachedSpawn {
  std::uint32_t owner = 0;
  wire::Spawn spawn;
};

class Room {
 public:
  Room(std::string name, RoomOptions options) : name_(std::move(name)), options_(options) {}

  const std::string& name() const { return name_; }
  const RoomOptions& options() const { return options_; }
  // True when this closes the room for the first time: its match begins with the members seated.
  bool setFlags(bool open, bool visible);
  bool full() const { return playerCount() >= options_.maxPlayers; }
  // Members other than the host.
  std::uint32_t playerCount() const;

  // A hosted room waits for the host that presents this ticket; until then it has no master.
  void expectHost(std::string ticket) { hostTicket_ = std::move(ticket); }
  bool hosted() const { return !hostTicket_.empty(); }
  const std::string& hostTicket() const { return hostTicket_; }
  // The host's number, 0 while it is not in.
  std::uint32_t hostNumber() const;
  // Who sat where as the match began (verified users, empty for the unverified), and whether the
  // host's result has been signed: one per room, however often it closes.
  std::vector<std::string> seatedUsers;
  bool resultSigned = false;

  // Numbers start at 1 and grow in join order; a number is never given twice in a room.
  Member& add(wire::PeerId peer, std::string nickname, bool host = false);
  // A player back on its held seat, under its own number again.
  Member& readmit(wire::PeerId peer, std::string nickname, std::uint32_t number);
  // Takes the member out with every object it owns.
  void removeMember(std::uint32_t number);
  const std::vector<Member>& members() const { return members_; }  // by number
  Member* member(std::uint32_t number);
  // The host in a hosted room (0 until it is in); else the lowest player number present when the
  // master left (0 when empty): a player back on its held seat does not take the match back from
  // whoever runs it now.
  std::uint32_t masterNumber() const;
  // Seated when the room was first closed: its match has begun.
  bool matchBegun() const { return !seated_.empty(); }
  // A player's seat, from 1: its place among the players seated when the room was first closed, or
  // in the player list while it never was; 0 for a player who joined after the seating, and for
  // the host.
  std::uint32_t seatOf(std::uint32_t number) const;

  // Who may write a view: its spawner, or the master client for the scene's views; 0 for nobody.
  std::uint32_t ownerOf(std::uint32_t viewId) const;
  bool cacheSpawn(std::uint32_t owner, const wire::Spawn& spawn);  // false when the id is taken
  bool uncache(std::uint32_t viewId);
  const std::vector<CachedSpawn>& spawns() const { return spawns_; }
  std::size_t spawnsOf(std::uint32_t owner) const;

  wire::RoomJoined joinedMessage(std::uint32_t number) const;

  // Acknowledged ticks: receiver has taken in sender's tick of that send time.
  void ack(std::uint32_t sender, std::uint32_t receiver, std::uint64_t sendMs);
  // The newest tick of sender that every other member has acknowledged, 0 when there is none: the
  // baseline sender may encode against.
  std::uint64_t confirmed(std::uint32_t sender) const;
  // The confirmation last told to sender, to tell it only when it moves.
  std::uint64_t& toldConfirmed(std::uint32_t sender) { return told_[sender]; }

 private:
  std::string name_;
  RoomOptions options_;
  std::string hostTicket_;
  std::uint32_t nextNumber_ = 1;
  std::uint32_t master_ = 0;
  std::vector<Member> members_;
  std::vector<CachedSpawn> spawns_;  // in spawn order, for late joiners
  std::vector<std::uint32_t> seated_;  // by number, from the first close on
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::deque<std::uint64_t>>
      acks_;  // (sender, receiver): newest last
  std::map<std::uint32_t, std::uint64_t> told_;
};

}  // namespace party::rooms
