/*
 * Checks codes and field values that arrive off the wire. decode() in Wire.h passes a message's
 * fields through Decoder, whose methods mark the shared Reader as failed on a bad value and return
 * normally. decode() tests the Reader once at the end, so a half-filled message is dropped there.
 */
#include "platform/net/wire/Wire.h"

#include <cmath>

namespace party::wire {

std::string_view toString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "none";
    case DisconnectCause::ClientDisconnect:
      return "client disconnected";
    case DisconnectCause::ServerShutdown:
      return "server shut down";
    case DisconnectCause::Timeout:
      return "timed out";
    case DisconnectCause::ConnectFailed:
      return "could not connect";
    case DisconnectCause::ProtocolError:
      return "protocol error";
    case DisconnectCause::RateLimited:
      return "rate limit exceeded";
    case DisconnectCause::VersionMismatch:
      return "protocol version mismatch";
    case DisconnectCause::ServerFull:
      return "server full";
    case DisconnectCause::HostGone:
      return "the room's host stopped";
  }
  return "unknown";
}

DisconnectCause causeFromCode(std::uint32_t code) {
  // Needs the causes to run without gaps from 0 to HostGone: 9 gives HostGone, 10 gives None. A
  // cause added after HostGone must move this bound.
  return code <= static_cast<std::uint32_t>(DisconnectCause::HostGone) ? static_cast<DisconnectCause>(code)
                                                                       : DisconnectCause::None;
}

bool knownKind(std::uint8_t code) {
  switch (code) {
// One case per table entry, so two kinds sharing a code fail to compile.
#define PARTY_WIRE_CASE(name, c) case c:
    PARTY_WIRE_MESSAGES(PARTY_WIRE_CASE)
#undef PARTY_WIRE_CASE
    return true;
    default:
      return false;
  }
}

std::string_view kindName(Kind kind) {
  switch (kind) {
#define PARTY_WIRE_NAME(name, c) \
  case Kind::name:               \
    return #name;
    PARTY_WIRE_MESSAGES(PARTY_WIRE_NAME)
#undef PARTY_WIRE_NAME
  }
  return "?";
}

Channel channelOf(Kind kind) {
  // A new tick kind must be named here too, or it goes out as Reliable.
  return kind == Kind::TickUp || kind == Kind::TickDown ? Channel::Ticks : Channel::Reliable;
}

std::optional<Kind> peekKind(ByteView packet) {
  if (packet.empty() || !knownKind(packet[0])) return std::nullopt;
  return static_cast<Kind>(packet[0]);
}

namespace detail {

void Decoder::count(std::uint32_t& x, std::uint32_t lo, std::uint32_t hi) {
  const std::uint64_t v = r.varint();
  // Compared in 64 bits before narrowing: for the range 1 to 16, 4294967297 would otherwise be cut
  // to 1 and pass.
  if (v < lo || v > hi) return r.fail();
  x = static_cast<std::uint32_t>(v);
}

void Decoder::i32(std::int32_t& x) {
  const std::int64_t v = r.svarint();
  if (v < INT32_MIN || v > INT32_MAX) return r.fail();
  x = static_cast<std::int32_t>(v);
}

void Decoder::flag(bool& x) {
  const std::uint8_t b = r.u8();
  if (b > 1) return r.fail();
  x = b == 1;
}

void Decoder::vec3(Vec3f& a) {
  for (float& f : a)
    if (f = r.f32(); !std::isfinite(f)) return r.fail();
}

void Decoder::quat(Quatf& a) {
  for (float& f : a)
    if (f = r.f32(); !std::isfinite(f)) return r.fail();
}

void Decoder::rest(Bytes& b) {
  // Consumes all that is left, so this must be a message's last field.
  const ByteView v = r.raw(r.remaining());
  b.assign(v.begin(), v.end());
}

}  // namespace detail
}  // namespace party::wire
