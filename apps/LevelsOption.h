#pragma once
#include <vector>

#include <CLI/CLI.hpp>

namespace party::cli {

// --levels A,B,C: the levels of the rounds in this order, to practise them.
void addLevelsOption(CLI::App& command, std::vector<int>& levels);
// Each level once and at most three, or a usage error naming the option.
void checkLevels(const std::vector<int>& levels);

}  // namespace party::cli
