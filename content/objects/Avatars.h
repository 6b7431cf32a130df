#pragma once

namespace party {
class Scene;
}

namespace party::content {

inline constexpr int kSkins = 28;

// "Pg" + slot + skin for the four slots and every skin, and the bots "Bot2".."Bot4".
void addAvatarTemplates(Scene& scene);

}  // namespace party::content
