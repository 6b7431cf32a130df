/*
 * Turns the cause of a disconnect into the sentence shown to the player, or into no value when
 * there is nothing to tell.
 */
#include "game/match/ConnectionNotice.h"

namespace party::match {

std::optional<std::string> connectionNotice(wire::DisconnectCause cause) {
  using wire::DisconnectCause;
  // There is no default case: a value that matches none of the causes listed drops out of the
  // switch to the general text at the end, so every path returns. A new cause gets that text until
  // it has a case of its own.
  switch (cause) {
    case DisconnectCause::None:
    // An empty optional, not an empty string, tells the caller to show no notice.
    case DisconnectCause::ClientDisconnect:
      return std::nullopt;
    case DisconnectCause::ConnectFailed:
      return "Cannot reach the game server. Check your network or the server address, then try again.";
    case DisconnectCause::Timeout:
      return "The game server stopped answering. Check your network, then try again.";
    case DisconnectCause::ServerFull:
      return "The game server is full. Wait a moment, then try again.";
    case DisconnectCause::VersionMismatch:
      return "This game does not match the server's version. Update the game to play online.";
    case DisconnectCause::ServerShutdown:
      return "The game server has shut down. Try again in a moment.";
    case DisconnectCause::ProtocolError:
      return "The game server could not understand this game. Update the game, then try again.";
    case DisconnectCause::HostGone:
      return "The server stopped hosting this match. Press Play for a new one.";
    case DisconnectCause::RateLimited:
      return "The game server dropped this game for sending too much. Try again in a moment.";
  }
  return "The connection to the game server was lost. Try again.";
}

}  // namespace party::match
