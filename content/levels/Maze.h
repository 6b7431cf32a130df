#pragma once
#include <string_view>
#include <vector>

namespace party::content {

// A labyrinth drawn in text, first row the far end: '#' wall, '.' floor, 'S' start area,
// 'F' finish.
class Maze {
 public:
  struct Cell {
    int row = 0, col = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  explicit Maze(std::vector<std::string_view> rows);
  int rows() const { return static_cast<int>(rows_.size()); }
  int cols() const { return static_cast<int>(rows_.front().size()); }
  char at(Cell c) const { return rows_[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)]; }
  std::vector<Cell> cellsOf(char kind) const;
  // The shortest walk over floor cells from the start area to the finish, both ends included;
  // empty when the finish cannot be reached.
  std::vector<Cell> solution() const;

 private:
  std::vector<std::string_view> rows_;
};

}  // namespace party::content
