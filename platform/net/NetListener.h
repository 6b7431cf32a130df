#pragma once
#include <cstdint>
#include <string>

#include "platform/net/wire/Wire.h"

namespace party {

struct NetPlayer {
  std::uint32_t number = 0;  // from 1 in join order; 0: nobody
  std::string nickname;
};

// The connection callbacks, all delivered on the App's thread from NetClient's network step (and
// onDisconnected also from disconnect()). Register with NetClient::addListener and remove the
// listener when it goes (a component in OnRemove; a removed component is skipped in any case).
class NetListener {
 public:
  virtual ~NetListener() = default;
  virtual void onConnectedToMaster() {}
  virtual void onJoinedLobby() {}
  virtual void onJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void onCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void onJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void onJoinedRoom() {}
  virtual void onDisconnected(wire::DisconnectCause /*cause*/) {}
  virtual void onPlayerEntered(const NetPlayer& /*player*/) {}
  // The player and every object it spawned are gone from the room.
  virtual void onPlayerLeft(int /*playerNumber*/) {}
  // After onPlayerLeft of the old master; the scene's views now belong to the new one.
  virtual void onMasterSwitched(int /*newMasterNumber*/) {}
  // The room server gave this client the ticket of its seat (NetClient::keptSeat()).
  virtual void onSeatKept() {}
  // Before onPlayerLeft: the player lost its line and its seat waits for it a while.
  virtual void onSeatHeld(int /*playerNumber*/) {}
  // A held seat's wait ran out: its player is gone for good.
  virtual void onSeatLost(int /*playerNumber*/) {}
  virtual void onRejoinFailed(int /*code*/, const std::string& /*message*/) {}
  // On the master: the verified player has a seat held in a match under way (found by its identity,
  // whatever this device keeps).
  virtual void onSeatWaiting(const std::string& /*room*/, int /*seat*/) {}
};

}  // namespace party
