#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/match/Slot.h"
#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;
class SceneObject;
struct NetPlayer;

// Seats kept for players whose line dropped, and the way back to one. A held seat is played by a
// bot, "NAME (bot)", until its player is back or the wait runs out. The controller holds one and
// hands it the room's news about kept seats; it works on the controller's seats and interface.
class RejoinDuty {
 public:
  explicit RejoinDuty(Multiplayer& match) : m_(match) {}
  RejoinDuty(const RejoinDuty&) = delete;
  RejoinDuty& operator=(const RejoinDuty&) = delete;

  bool seatHeld(int slot) const { return standIns_[Slot(slot).index()].held; }
  // The seat as kept in the data folder, read again.
  void loadKeptSeat();
  bool keepsSeat() const { return !keptRoom_.empty(); }
  bool canRejoin() const;
  bool rejoinPending() const;
  void rejoinMatch();
  // On joining a room: true when it is the one rejoinMatch asked for, its kept seat taken again.
  bool joinedIfAsked();
  void lineDroppedInMatch();
  void forgetKeptSeat();
  // The owner's phase as its stream gave it.
  void ownerPhase(int phase) { ownerPhase_ = phase; }
  // Every frame.
  void follow();

  void onSeatKept();
  void onSeatHeld(int playerNumber);
  void onSeatLost(int playerNumber);
  void onPlayerEntered(const NetPlayer& player);
  void onRejoinFailed(int code, const std::string& message);
  void onSeatWaiting(const std::string& room, int seat);
  bool seatedElsewhere(int code);

 private:
  void refreshKeptSeat();
  void saveKeptSeat();
  void tellOnMenu(const std::string& text);
  void standInGone(int slot);
  SceneObject* seatAvatar(int slot, bool bot) const;
  void standInFor(int slot);
  void settleStandIn(int slot, SceneObject& avatar);
  void labelStandIn(int slot, SceneObject& avatar);
  void joinedKeptSeat();
  void findSeats();
  void resumeMatch(int phase);
  void returnToSeat();

  Multiplayer& m_;
  struct StandIn {
    bool held = false;       // its player's line dropped: a bot plays the seat meanwhile
    bool returning = false;  // its player is back: the bot goes once the player's avatar is here
    bool settled = false;    // the bot was put where the phase wants it
    std::string name;
    Vec3 at{0.0f};
    Quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::array<StandIn, 4> standIns_{};  // by slot - 1
  enum class Return { None, Asked, Joined, Placing };
  Return return_ = Return::None;
  std::int64_t retryAt_ = 0;  // Unix seconds: ask again then, the old line not yet seen gone
  int keptSlot_ = 0;
  int ownerPhase_ = -1;    // the owner's phase from its stream, -1 until one came
  bool rejoined_ = false;  // this match was joined again on a kept seat
  // The seat this game holds in a match under way, as kept in its data folder.
  std::string keptRoom_, keptTicket_, keptName_;
  std::int64_t keptSaved_ = 0;
};

}  // namespace party
