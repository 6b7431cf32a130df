#pragma once
#include <cstddef>

namespace party {

// The game's keys. The directions come first: they are the ones a player may rebind.
enum class Key { Up, Down, Left, Right, Back, Confirm, Next, Previous };
inline constexpr std::size_t kKeyCount = 8;
inline constexpr std::size_t kDirections = 4;

}  // namespace party
