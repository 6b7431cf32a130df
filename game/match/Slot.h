#pragma once
#include <array>
#include <cstddef>

#include "platform/base/Check.h"

namespace party {

// A player's slot in the match, 1 to 4 in join order.
class Slot {
 public:
  explicit Slot(int number) : number_(number) { check(number >= 1 && number <= 4, "slot out of 1..4"); }
  constexpr int number() const { return number_; }
  // 0 to 3: the slot's place in a list written in slot order (the wire's, the save's).
  constexpr std::size_t index() const { return static_cast<std::size_t>(number_ - 1); }
  friend constexpr bool operator==(Slot, Slot) = default;

 private:
  int number_;
};

inline const std::array<Slot, 4> kSlots{Slot(1), Slot(2), Slot(3), Slot(4)};

// One value per slot.
template <class T>
struct PerSlot {
  std::array<T, 4> values{};

  constexpr T& operator[](Slot s) { return values[s.index()]; }
  constexpr const T& operator[](Slot s) const { return values[s.index()]; }
  auto begin() { return values.begin(); }
  auto end() { return values.end(); }
  auto begin() const { return values.begin(); }
  auto end() const { return values.end(); }
  friend bool operator==(const PerSlot&, const PerSlot&) = default;
  friend bool operator==(const PerSlot& a, const std::array<T, 4>& b) { return a.values == b; }
};

}  // namespace party
