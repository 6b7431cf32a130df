#pragma once
#include <cstddef>

namespace party {

// The game's keys. The directions and the punch come first: they are the ones a player may
// rebind. Back is the device's back key (the gamepad's B and Back); Pause is Escape and the
// gamepad's Start, which closes a panel and, in a match, opens the pause panel.
enum class Key { Up, Down, Left, Right, Punch, Back, Confirm, Next, Previous, Pause };
inline constexpr std::size_t kKeyCount = 10;
inline constexpr std::size_t kChosenKeys = 5;

}  // namespace party
