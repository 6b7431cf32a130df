#include "platform/net/NetClient.h"

namespace party {

using namespace party::wire;

NetStatus NetClient::rejoinRoom(const KeptSeat& seat) {
  if (state_ != State::OnMaster || !welcomed_) return NetStatus::NotReady;
  // No ticket: the seat is found by the verified identity (another device, or a lost seat file).
  const bool ticketed = seat.ticket.empty() ? !identityToken_.empty() : seat.ticket.size() == kTicketLength;
  if (seat.room.empty() || seat.room.size() > kMaxRoomName || !ticketed || seat.seat < 1) return NetStatus::Invalid;
  returning_ = seat;
  send(Rejoin{seat.room});
  return NetStatus::Sent;
}

// On the game server: a fresh seat takes the master's ticket, a kept one its own.
void NetClient::enterOrReturn() {
  if (rejoining() && placing_ == Kind::Rejoin) return send(ReturnToSeat{returning_.room, returning_.ticket});
  matchTicket_.clear();
  send(EnterRoom{ticket_});
}

void NetClient::onSeatKept(const SeatKept& m) {
  if (!inRoom()) return;
  kept_ = KeptSeat{room_.name, m.ticket, static_cast<int>(m.seat), nickname_};
  notify([](NetListener& l) { l.onSeatKept(); });
}

}  // namespace party
