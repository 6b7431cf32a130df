#pragma once
#include <string>

namespace party {
class Scene;
}

namespace party::content {

inline constexpr int kSkins = 28;

// The template of slot's avatar in a skin, and of slot's bot.
std::string playerTemplate(int slot, int skin);
std::string botTemplate(int slot);

// "Pg" + slot + skin for the four slots and every skin, and the bots "Bot1".."Bot4".
void addAvatarTemplates(Scene& scene);

}  // namespace party::content
