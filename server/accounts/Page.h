#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/accounts/Store.h"

namespace party::accounts {

std::string escapeHtml(std::string_view text);

// The public leaderboard: the top entries and, when a name was searched, that player's row.
struct PageView {
  std::vector<Entry> top;
  std::optional<std::string> searched;
  std::optional<Entry> found;
};
std::string renderPage(const PageView& view);

}  // namespace party::accounts
