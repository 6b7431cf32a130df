/*
 * Defines the --levels option and the checks on the list as a whole, which the per-value range
 * cannot express. checkLevels has to run after parsing, once the list is complete.
 */
#include "apps/LevelsOption.h"

#include <set>

namespace party::cli {

void addLevelsOption(CLI::App& command, std::vector<int>& levels) {
  command.add_option("--levels", levels, "Levels of the rounds in this order, e.g. 0,2,7 (each 0..8, once)")
      ->delimiter(',')
      ->check(CLI::Range(0, 8));
}

void checkLevels(const std::vector<int>& levels) {
  if (levels.size() > 3) throw CLI::ValidationError("--levels", "a match has three rounds: name at most three levels");
  // The set drops duplicates: 0,2,2 gives 2 against 3 and is refused. An empty list passes.
  if (std::set<int>(levels.begin(), levels.end()).size() != levels.size())
    throw CLI::ValidationError("--levels", "a level is played once a match: name each level once");
}

}  // namespace party::cli
