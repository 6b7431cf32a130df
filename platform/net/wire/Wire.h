#pragma once
// The room service's wire format, shared by the server and the client: limits, channels, the one table of
// message kinds, and each message's fields declared once (the same list encodes and decodes it).
// docs/protocol.md describes the same table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/wire/Bytes.h"

namespace party::wire {

constexpr std::uint32_t kProtocolVersion = 4;

using PeerId = std::uint32_t;  // a server's number for one connection

enum class Channel : std::uint8_t { Reliable = 0, Ticks = 1 };  // ordered reliable / unreliable sequenced
constexpr std::size_t kChannelCount = 2;

constexpr std::size_t kMaxNickname = 32;  // bytes of UTF-8
constexpr std::size_t kMaxRoomName = 64;
constexpr std::size_t kMaxTemplate = 64;
constexpr std::size_t kMaxAddress = 80;
constexpr std::size_t kTicketLength = 32;  // hex of 16 random bytes: a seat ticket cannot be guessed
// A placement's ticket: as above, or one signed by the master.
constexpr std::size_t kMaxSeatTicket = 640;
constexpr std::size_t kMaxText = 128;      // failure messages
constexpr std::size_t kMaxSignedText = 900;  // identity tokens and match tickets
constexpr std::size_t kMaxMessage = 1024;  // one reliable message
constexpr std::size_t kMaxTick = 1200;     // one tick packet, below a datagram
constexpr std::uint32_t kMaxPlayers = 16;  // the most a room may be created for
constexpr std::uint32_t kMaxValuesPerView = 64;
// Views spawned by player p have ids p * kViewsPerPlayer + 1 .. p * kViewsPerPlayer + 999; ids below
// kViewsPerPlayer are the scene's own views, owned by the room's master client.
constexpr std::uint32_t kViewsPerPlayer = 1000;
constexpr std::uint32_t kMaxViewId = 1u << 24;
// A hosted room's host takes this number, beyond any player's: the players keep 1, 2, 3... in join
// order, as in a room without one.
constexpr std::uint32_t kHostNumber = 16000;

inline std::uint32_t viewOwnerRange(std::uint32_t viewId) {
  return viewId / kViewsPerPlayer;
}
inline bool isSceneView(std::uint32_t viewId) {
  return viewId > 0 && viewId < kViewsPerPlayer;
}

// Why a connection ended; travels as the transport's disconnect code.
enum class DisconnectCause : std::uint32_t {
  None = 0,
  ClientDisconnect = 1,  // the client asked
  ServerShutdown = 2,
  Timeout = 3,        // the peer stopped answering
  ConnectFailed = 4,  // no server at that address
  ProtocolError = 5,  // a message the server could not accept
  RateLimited = 6,    // too many messages or bytes per second
  VersionMismatch = 7,
  ServerFull = 8,
  HostGone = 9,  // the room's host stopped: its match cannot go on
};
std::string_view toString(DisconnectCause cause);
DisconnectCause causeFromCode(std::uint32_t code);

// Failure codes of OperationFailed.
enum class ErrorCode : std::int32_t {
  NoRoomAvailable = 1,  // join random: no visible, open room with a free seat
  NameTaken = 2,
  RoomFull = 3,
  RoomClosed = 4,
  RoomGone = 5,
  InvalidArguments = 6,
  NotAllowed = 7,       // the operation does not fit the connection's state
  Unavailable = 8,      // the room directory cannot be reached: try again later
  SeatedElsewhere = 9,  // the verified player has a seat in a match under way (played or held)
};

using Vec3f = std::array<float, 3>;
using Quatf = std::array<float, 4>;  // w, x, y, z

// clang-format off
#define PARTY_WIRE_MESSAGES(X)                                                                                  \
  /* client to server, reliable */                                                                              \
  X(Hello, 1)                                                                                                   \
  X(Ping, 2)                                                                                                    \
  X(JoinLobby, 3) X(LeaveLobby, 4) X(JoinRandom, 5) X(CreateRoom, 6) X(EnterRoom, 7) X(SetNickname, 8)          \
      X(SetRoomFlags, 9) X(Spawn, 10) X(Remove, 11) X(Identify, 12) X(JoinRoom, 13) X(MatchOver, 14)            \
      X(Rejoin, 15) X(ReturnToSeat, 16) X(GiveUpSeat, 17)                                                       \
      /* server to client, reliable */                                                                          \
      X(Welcome, 32) X(Pong, 33) X(LobbyJoined, 34) X(LobbyLeft, 35) X(OperationFailed, 36) X(GoToRoom, 37)     \
          X(RoomJoined, 38) X(PlayerEntered, 39) X(PlayerLeft, 40) X(MasterSwitched, 41) X(NicknameChanged, 42) \
              X(RoomFlags, 43) X(Spawned, 44) X(Removed, 45) X(MatchTicketIssued, 46) X(SeatKept, 47)           \
                  X(SeatHeld, 48) X(SeatLost, 49) X(SeatWaiting, 50)                                            \
      /* state-stream ticks, unreliable sequenced */                                                            \
      X(TickUp, 64) X(TickDown, 65)
// clang-format on

enum class Kind : std::uint8_t {
#define PARTY_WIRE_KIND(name, code) name = code,
  PARTY_WIRE_MESSAGES(PARTY_WIRE_KIND)
#undef PARTY_WIRE_KIND
};
bool knownKind(std::uint8_t code);
std::string_view kindName(Kind kind);
Channel channelOf(Kind kind);

// Each message: its kind and fields(v), the field list in wire order. v.count(x, lo, hi) is a varint in
// [lo, hi]; v.i32 a zigzag varint; v.flag one byte 0 or 1; v.text(s, max) a bounded UTF-8 text;
// v.vec3/v.quat finite floats; v.rest the remaining bytes.
struct Hello {
  static constexpr Kind kKind = Kind::Hello;
  std::uint32_t version = kProtocolVersion;
  std::string nickname;
  template <class V>
  void fields(V& v) {
    v.count(version, 0, UINT32_MAX);
    v.text(nickname, kMaxNickname);
  }
};
struct Ping {
  static constexpr Kind kKind = Kind::Ping;
  std::uint32_t clientMs = 0;  // echoed back
  template <class V>
  void fields(V& v) {
    v.count(clientMs, 0, UINT32_MAX);
  }
};
struct JoinLobby {
  static constexpr Kind kKind = Kind::JoinLobby;
  template <class V>
  void fields(V&) {}
};
struct LeaveLobby {
  static constexpr Kind kKind = Kind::LeaveLobby;
  template <class V>
  void fields(V&) {}
};
struct JoinRandom {
  static constexpr Kind kKind = Kind::JoinRandom;
  template <class V>
  void fields(V&) {}
};
struct CreateRoom {
  static constexpr Kind kKind = Kind::CreateRoom;
  std::string name;
  bool visible = true;
  bool open = true;
  std::uint32_t maxPlayers = 4;
  template <class V>
  void fields(V& v) {
    v.text(name, kMaxRoomName);
    v.flag(visible);
    v.flag(open);
    v.count(maxPlayers, 1, kMaxPlayers);
  }
};
struct JoinRoom {  // by name, visible or not: how friends meet in a room with a code
  static constexpr Kind kKind = Kind::JoinRoom;
  std::string name;
  template <class V>
  void fields(V& v) {
    v.text(name, kMaxRoomName);
  }
};
struct EnterRoom {  // to the game server named by GoToRoom
  static constexpr Kind kKind = Kind::EnterRoom;
  std::string ticket;
  template <class V>
  void fields(V& v) {
    v.text(ticket, kMaxSeatTicket);
  }
};
struct Identify {  // to the game server: the accounts server's proof of who plays
  static constexpr Kind kKind = Kind::Identify;
  std::string token;
  template <class V>
  void fields(V& v) {
    v.text(token, kMaxSignedText);
  }
};
struct SetNickname {
  static constexpr Kind kKind = Kind::SetNickname;
  std::string nickname;
  template <class V>
  void fields(V& v) {
    v.text(nickname, kMaxNickname);
  }
};
struct SetRoomFlags {
  static constexpr Kind kKind = Kind::SetRoomFlags;
  bool open = true;
  bool visible = true;
  template <class V>
  void fields(V& v) {
    v.flag(open);
    v.flag(visible);
  }
};
struct Spawn {
  static constexpr Kind kKind = Kind::Spawn;
  std::uint32_t viewId = 0;
  std::string templateName;
  Vec3f position{};
  Quatf rotation{1, 0, 0, 0};
  template <class V>
  void fields(V& v) {
    v.count(viewId, 1, kMaxViewId);
    v.text(templateName, kMaxTemplate);
    v.vec3(position);
    v.quat(rotation);
  }
};
struct Remove {
  static constexpr Kind kKind = Kind::Remove;
  std::uint32_t viewId = 0;
  template <class V>
  void fields(V& v) {
    v.count(viewId, 1, kMaxViewId);
  }
};

struct MatchOver {  // from a room's host, after its last round: the seats that came first
  static constexpr Kind kKind = Kind::MatchOver;
  std::uint32_t firstSeats = 0;  // bit k - 1 for seat k
  template <class V>
  void fields(V& v) {
    v.count(firstSeats, 1, 15);
  }
};
struct Rejoin {  // to the master: where the room of a kept seat lives
  static constexpr Kind kKind = Kind::Rejoin;
  std::string room;
  template <class V>
  void fields(V& v) {
    v.text(room, kMaxRoomName);
  }
};
struct ReturnToSeat {  // to the game server named by GoToRoom, in place of EnterRoom
  static constexpr Kind kKind = Kind::ReturnToSeat;
  std::string room;
  std::string ticket;  // the seat's, from SeatKept
  template <class V>
  void fields(V& v) {
    v.text(room, kMaxRoomName);
    v.text(ticket, kTicketLength);
  }
};
struct GiveUpSeat {  // the player leaves on purpose: its seat is not kept
  static constexpr Kind kKind = Kind::GiveUpSeat;
  template <class V>
  void fields(V&) {}
};

struct Welcome {
  static constexpr Kind kKind = Kind::Welcome;
  std::uint32_t version = kProtocolVersion;
  std::uint64_t serverMs = 0;
  template <class V>
  void fields(V& v) {
    v.count(version, 0, UINT32_MAX);
    v.u64(serverMs);
  }
};
struct Pong {
  static constexpr Kind kKind = Kind::Pong;
  std::uint32_t clientMs = 0;
  std::uint64_t serverMs = 0;
  template <class V>
  void fields(V& v) {
    v.count(clientMs, 0, UINT32_MAX);
    v.u64(serverMs);
  }
};
struct LobbyJoined {
  static constexpr Kind kKind = Kind::LobbyJoined;
  template <class V>
  void fields(V&) {}
};
struct LobbyLeft {
  static constexpr Kind kKind = Kind::LobbyLeft;
  template <class V>
  void fields(V&) {}
};
struct OperationFailed {
  static constexpr Kind kKind = Kind::OperationFailed;
  std::uint32_t operation = 0;  // the Kind that failed
  std::int32_t code = 0;        // an ErrorCode
  std::string message;
  template <class V>
  void fields(V& v) {
    v.count(operation, 0, 255);
    v.i32(code);
    v.text(message, kMaxText);
  }
};
struct GoToRoom {  // answer to JoinRandom and CreateRoom: where the room lives
  static constexpr Kind kKind = Kind::GoToRoom;
  std::uint32_t operation = 0;
  std::string address;  // "HOST:PORT", or ":PORT" for the master's host
  std::string room;
  std::string ticket;
  template <class V>
  void fields(V& v) {
    v.count(operation, 0, 255);
    v.text(address, kMaxAddress);
    v.text(room, kMaxRoomName);
    v.text(ticket, kMaxSeatTicket);
  }
};
struct PlayerInfo {
  std::uint32_t number = 0;
  std::string nickname;
  bool host = false;  // the server's own game, master of the room; no seat
  template <class V>
  void fields(V& v) {
    v.count(number, 1, UINT32_MAX);
    v.text(nickname, kMaxNickname);
    v.flag(host);
  }
};
struct RoomJoined {
  static constexpr Kind kKind = Kind::RoomJoined;
  std::string room;
  std::uint32_t yourNumber = 0;
  std::uint32_t masterNumber = 0;  // 0: a hosted room whose host is not in yet
  bool visible = true;
  bool open = true;
  std::uint32_t maxPlayers = 4;
  std::vector<PlayerInfo> players;  // by player number
  template <class V>
  void fields(V& v) {
    v.text(room, kMaxRoomName);
    v.count(yourNumber, 1, UINT32_MAX);
    v.count(masterNumber, 0, UINT32_MAX);
    v.flag(visible);
    v.flag(open);
    v.count(maxPlayers, 1, kMaxPlayers);
    v.list(players, kMaxPlayers);
  }
};
struct PlayerEntered {
  static constexpr Kind kKind = Kind::PlayerEntered;
  PlayerInfo player;
  template <class V>
  void fields(V& v) {
    player.fields(v);
  }
};
struct PlayerLeft {  // the player's objects are gone with it
  static constexpr Kind kKind = Kind::PlayerLeft;
  std::uint32_t number = 0;
  template <class V>
  void fields(V& v) {
    v.count(number, 1, UINT32_MAX);
  }
};
struct MasterSwitched {
  static constexpr Kind kKind = Kind::MasterSwitched;
  std::uint32_t number = 0;
  template <class V>
  void fields(V& v) {
    v.count(number, 1, UINT32_MAX);
  }
};
struct NicknameChanged {
  static constexpr Kind kKind = Kind::NicknameChanged;
  PlayerInfo player;
  template <class V>
  void fields(V& v) {
    player.fields(v);
  }
};
// The room closed with four verified players: their proof of the match. In a hosted room, to the
// host alone, the signed result of the match it reported.
struct MatchTicketIssued {
  static constexpr Kind kKind = Kind::MatchTicketIssued;
  std::string ticket;
  template <class V>
  void fields(V& v) {
    v.text(ticket, kMaxSignedText);
  }
};
struct SeatKept {  // the match began (or the player came back): the secret that takes this seat back
  static constexpr Kind kKind = Kind::SeatKept;
  std::string ticket;
  std::uint32_t seat = 0;  // from 1
  template <class V>
  void fields(V& v) {
    v.text(ticket, kTicketLength);
    v.count(seat, 1, kMaxPlayers);
  }
};
struct SeatHeld {  // sent before PlayerLeft: the player lost its line and its seat waits for it
  static constexpr Kind kKind = Kind::SeatHeld;
  std::uint32_t number = 0;
  template <class V>
  void fields(V& v) {
    v.count(number, 1, UINT32_MAX);
  }
};
struct SeatLost {  // a held seat's wait is over: the player is gone for good
  static constexpr Kind kKind = Kind::SeatLost;
  std::uint32_t number = 0;
  template <class V>
  void fields(V& v) {
    v.count(number, 1, UINT32_MAX);
  }
};
struct SeatWaiting {  // from the master: the verified player's seat in a match under way is held for it
  static constexpr Kind kKind = Kind::SeatWaiting;
  std::string room;
  std::uint32_t seat = 0;  // from 1
  template <class V>
  void fields(V& v) {
    v.text(room, kMaxRoomName);
    v.count(seat, 1, kMaxPlayers);
  }
};
struct RoomFlags {
  static constexpr Kind kKind = Kind::RoomFlags;
  bool open = true;
  bool visible = true;
  template <class V>
  void fields(V& v) {
    v.flag(open);
    v.flag(visible);
  }
};
struct Spawned {
  static constexpr Kind kKind = Kind::Spawned;
  std::uint32_t owner = 0;
  Spawn spawn;
  template <class V>
  void fields(V& v) {
    v.count(owner, 1, UINT32_MAX);
    spawn.fields(v);
  }
};
struct Removed {
  static constexpr Kind kKind = Kind::Removed;
  std::uint32_t viewId = 0;
  template <class V>
  void fields(V& v) {
    v.count(viewId, 1, kMaxViewId);
  }
};

// Ticks. Up: the send time, then the sender's view entries (TickCodec.h) to the end of the packet.
// Down: one or more sections, one per sender, each the sender, its send time and its entries
// (length first); the server puts the ticks of a room's other players into one packet where it can.
struct TickUp {
  static constexpr Kind kKind = Kind::TickUp;
  std::uint64_t sendMs = 0;  // service clock; also orders a sender's ticks
  Bytes entries;
  template <class V>
  void fields(V& v) {
    v.u64(sendMs);
    v.rest(entries);
  }
};
struct TickDown {
  static constexpr Kind kKind = Kind::TickDown;
  Bytes sections;  // see appendSection / readSections in TickCodec.h
  template <class V>
  void fields(V& v) {
    v.rest(sections);
  }
};

namespace detail {
struct Encoder {
  Writer w;
  void count(const std::uint32_t& x, std::uint32_t, std::uint32_t) { w.varint(x); }
  void u64(const std::uint64_t& x) { w.varint(x); }
  void i32(const std::int32_t& x) { w.svarint(x); }
  void flag(const bool& x) { w.u8(x ? 1 : 0); }
  void text(const std::string& s, std::size_t) { w.text(s); }
  void vec3(const Vec3f& a) {
    for (float f : a) w.f32(f);
  }
  void quat(const Quatf& a) {
    for (float f : a) w.f32(f);
  }
  void rest(const Bytes& b) { w.raw(b); }
  template <class T>
  void list(std::vector<T>& items, std::size_t) {
    w.varint(items.size());
    for (auto& item : items) item.fields(*this);
  }
};
struct Decoder {
  Reader& r;
  void count(std::uint32_t& x, std::uint32_t lo, std::uint32_t hi);
  void u64(std::uint64_t& x) { x = r.varint(); }
  void i32(std::int32_t& x);
  void flag(bool& x);
  void text(std::string& s, std::size_t max) { s = r.text(max); }
  void vec3(Vec3f& a);
  void quat(Quatf& a);
  void rest(Bytes& b);
  template <class T>
  void list(std::vector<T>& items, std::size_t max) {
    const std::uint64_t n = r.varint();
    if (n > max) return r.fail();
    items.resize(static_cast<std::size_t>(n));
    for (auto& item : items) item.fields(*this);
  }
};
}  // namespace detail

// Kind byte, then the fields.
template <class M>
Bytes encode(const M& message) {
  Bytes out;
  out.push_back(static_cast<std::uint8_t>(M::kKind));
  detail::Encoder e{Writer(out)};
  const_cast<M&>(message).fields(e);  // the encoder only reads
  return out;
}

// The kind of a packet, when its first byte is a known kind.
std::optional<Kind> peekKind(ByteView packet);

// The whole packet as M, or nothing when it is of another kind, short, long, or has a field out of range.
template <class M>
std::optional<M> decode(ByteView packet) {
  Reader r(packet);
  if (r.u8() != static_cast<std::uint8_t>(M::kKind)) return std::nullopt;
  M m;
  detail::Decoder d{r};
  m.fields(d);
  if (!r.ok() || !r.atEnd()) return std::nullopt;
  return m;
}

}  // namespace party::wire
