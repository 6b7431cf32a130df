/*
 * Fills the options that a command line left unset from a file of settings. addConfig registers a
 * hook that runs once the subcommand's own arguments are parsed and before its main callback.
 * There applyConfig passes each value through the option's own checks and conversion, so it lands
 * in the same variable a typed value would.
 */
#include <fstream>
#include <memory>
#include <string>

#include "apps/Commands.h"

namespace party::cli {

namespace {
std::string trimmed(const std::string& s) {
  // Counting \r as blank lets files with Windows line ends work.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string unquoted(const std::string& s) {
  // The size test keeps a lone quote character from matching itself as a pair.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// Every setting of the file whose option the command line left unset; an unknown name or a bad
// value stops the command with the file and line.
void applyConfig(CLI::App& sub, const std::string& file) {
  std::ifstream in(file);
  if (!in) throw CLI::FileError::Missing(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    const std::string where = file + ":" + std::to_string(number);
    if (equals == std::string::npos) throw CLI::ValidationError(where, "expected name = value");
    const std::string name = trimmed(line.substr(0, equals));
    CLI::Option* option = name == "config" ? nullptr : sub.get_option_no_throw("--" + name);
    if (!option) throw CLI::ValidationError(where, "no setting is called \"" + name + "\"");
    // A value added from the file counts too, so of two lines with the same name the first wins.
    if (option->count() > 0) continue;
    try {
      // The split is at the first '=', so a value may contain more of them. add_result only stores
      // the text; run_callback checks and converts it here, where a failed check can still be tied
      // to its line.
      option->add_result(unquoted(trimmed(line.substr(equals + 1))));
      option->run_callback();
    } catch (const CLI::ValidationError& e) {
      throw CLI::ValidationError(where, e.what());
    }
  }
}
}  // namespace

void addConfig(CLI::App& sub) {
  auto file = std::make_shared<std::string>();
  sub.add_option("--config", *file,
                 "Read settings from this file: `name = value` lines, named as the options are (port = 7350); "
                 "options given here win")
      ->check(CLI::ExistingFile);
  sub.parse_complete_callback([&sub, file] {
    if (!file->empty()) applyConfig(sub, *file);
  });
}

}  // namespace party::cli
