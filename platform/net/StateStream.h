#pragma once
// One view's values in one tick. The owner writes them in order; the readers take them in the same
// order, each read naming the type it expects. A value of another type ends the read of the tick:
// that read and every later one return false and leave their target alone.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/wire/TickCodec.h"
#include "platform/scene/Transform.h"

namespace party {

class StateStream {
 public:
  static StateStream forWriting() { return StateStream(true, {}); }
  static StateStream forReading(std::span<const wire::Value> values) { return StateStream(false, values); }

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }

  void writeBool(bool v);
  void writeInt(std::int32_t v);
  void writeFloat(float v);
  void writeVec3(const Vec3& v);
  void writeQuat(const Quat& q);

  bool readBool(bool& out);
  bool readInt(std::int32_t& out);
  bool readFloat(float& out);
  bool readVec3(Vec3& out);
  bool readQuat(Quat& out);

  // The read met a missing value or one of another type.
  bool ended() const { return ended_; }
  const std::vector<wire::Value>& written() const { return written_; }

 private:
  StateStream(bool writing, std::span<const wire::Value> values) : writing_(writing), values_(values) {}
  void write(const wire::Value& v);
  const wire::Value* next(wire::ValueType type);

  bool writing_;
  std::span<const wire::Value> values_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::vector<wire::Value> written_;
};

// Which client sent a tick and when, on the service clock.
struct TickInfo {
  std::uint32_t sender = 0;
  double sentServerTime = 0.0;
};

// A component whose state travels in its object's stream. On the owner OnStreamTick gets a writing
// stream at the send rate; elsewhere a reading one for each tick that arrives.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnStreamTick(StateStream& stream, const TickInfo& info) = 0;
};

}  // namespace party
