#pragma once
#include <string>

#include "platform/render/Color.h"

namespace party {

// A local notification as the player sees it.
struct Notification {
  std::string title;
  std::string text;
  std::string largeIcon;  // icon names from the desktop's theme, or image paths
  std::string smallIcon;
  Color iconColor = colors::white;
};

}  // namespace party
