#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace party {

// The two axes of one stick, by name: "Horizontal1"/"Vertical1" for slot 1.
struct StickAxes {
  std::string horizontal;
  std::string vertical;

  static StickAxes ofSlot(int slot);
};

// Who registered an axis; a stale one writes and releases nothing.
struct AxisHandle {
  std::string name;
  std::uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
};

// Named axes (-1..1) that on-screen controls publish and game code reads by name.
class VirtualAxes {
 public:
  // Registering a name that is taken hands it to the newcomer, so a joystick built for a new
  // match works even when the old one was never withdrawn.
  AxisHandle registerAxis(std::string name);
  void set(const AxisHandle& handle, float value);
  // Withdraws the name whoever holds it; unknown names are ignored.
  void unregisterAxis(std::string_view name);
  // Withdraws the name only if this handle still holds it.
  void release(const AxisHandle& handle);
  bool holds(const AxisHandle& handle) const;

  bool registered(std::string_view name) const;
  // 0 for a name nobody has registered.
  float value(std::string_view name) const;
  glm::vec2 value(const StickAxes& stick) const { return {value(stick.horizontal), value(stick.vertical)}; }

 private:
  struct Axis {
    std::uint64_t serial;
    float value;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, Axis, Hash, std::equal_to<>> axes_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace party
