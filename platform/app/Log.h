#pragma once
#include <deque>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace party {

// The debug log: every line is printed and also kept, so tests can look for the lines the game
// is expected to write.
class Log {
 public:
  explicit Log(std::string prefix = {}, bool print = true) : prefix_(std::move(prefix)), print_(print) {}

  void write(std::string_view line);
  template <class... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...));
  }

  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(std::string_view part) const;
  void setPrint(bool print) { print_ = print; }

 private:
  static constexpr std::size_t kKeep = 10000;
  std::string prefix_;
  bool print_;
  std::deque<std::string> lines_;
};

}  // namespace party
