#pragma once
#include <memory>

#include "game/match/AvatarControls.h"

namespace party {

// The rounds' hold on the avatars: the local player's movement and its follow camera.
std::unique_ptr<AvatarControls> makeAvatarControls();

}  // namespace party
