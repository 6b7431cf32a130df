#pragma once
// A client's recording as read back: the setup it was made with, then frame by frame what the
// client took in (frame time, network events, the player's input) and what it reached.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/net/wire/MemoryNetwork.h"

namespace party::replay {

inline constexpr std::uint16_t kVersion = 1;

struct LinkPoll {
  std::uint32_t link = 0;  // in the order the client connected, from 0
  std::vector<wire::NetEvent> events;
};
struct RoundTrip {
  std::uint32_t link = 0;
  double ms = 0.0;
};

struct HttpAnswer {
  std::uint32_t channel = 0;  // in the order the client's services opened them, from 0
  std::uint64_t request = 0;  // on that channel, from 0
  int status = 0;
  std::string body;  // JSON
};

struct RecordedFrame {
  float delta = 0.0f;
  std::vector<std::string> actionsBefore;  // done to the client from outside, before this frame
  std::vector<Input::Event> input;
  std::string typed;
  std::vector<LinkPoll> polls;
  std::vector<RoundTrip> roundTrips;  // a link's estimate from this frame on
  std::vector<HttpAnswer> answers;    // accounts server replies taken in at this frame's start
  std::vector<std::string> results;   // what the client reached in this frame
};

struct Recording {
  std::string setup;  // how the client was made (JSON)
  std::vector<std::uint8_t> save;  // the save file it started from; empty: none
  std::vector<std::string> links;  // the addresses it connected to, in order
  std::vector<RecordedFrame> frames;
  bool ended = false;  // closed by the game, not cut off by a kill
};

}  // namespace party::replay
