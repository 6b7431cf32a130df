/*
 * Holds a maze drawn as text and finds its solution by breadth-first search. The rows are views,
 * so the text they point at must outlive the maze.
 */
#include "content/levels/Maze.h"

#include <deque>

#include "platform/base/Check.h"

namespace party::content {

Maze::Maze(std::vector<std::string_view> rows) : rows_(std::move(rows)) {
  check(!rows_.empty(), "a maze needs rows");
  for (std::string_view r : rows_) check(r.size() == rows_.front().size(), "maze rows must be equally long");
}

std::vector<Maze::Cell> Maze::cellsOf(char kind) const {
  std::vector<Cell> out;
  for (int r = 0; r < rows(); ++r)
    for (int c = 0; c < cols(); ++c)
      if (at({r, c}) == kind) out.push_back({r, c});
  return out;
}

std::vector<Maze::Cell> Maze::solution() const {
  const auto index = [this](Cell c) { return static_cast<std::size_t>(c.row * cols() + c.col); };
  // Each reached cell keeps the index of the one before it: with 10 columns (2, 3) is 23, and 23 /
  // 10 and 23 % 10 give it back.
  std::vector<int> from(static_cast<std::size_t>(rows() * cols()), -2);  // -2 unseen, -1 a start
  std::deque<Cell> open;
  for (Cell s : cellsOf('S')) {
    from[index(s)] = -1;
    open.push_back(s);
  }
  while (!open.empty()) {
    const Cell c = open.front();
    open.pop_front();
    // Cells leave the queue in order of distance from the nearest start, so the first finish met
    // ends a shortest walk.
    if (at(c) == 'F') {
      std::vector<Cell> path{c};
      for (int i = from[index(c)]; i >= 0; i = from[static_cast<std::size_t>(i)])
        path.insert(path.begin(), {i / cols(), i % cols()});
      return path;
    }
    for (Cell n : {Cell{c.row + 1, c.col}, Cell{c.row - 1, c.col}, Cell{c.row, c.col + 1}, Cell{c.row, c.col - 1}}) {
      // The bounds tests must come before at(n), which indexes unchecked.
      if (n.row < 0 || n.row >= rows() || n.col < 0 || n.col >= cols() || at(n) == '#' || from[index(n)] != -2)
        continue;
      from[index(n)] = static_cast<int>(index(c));
      open.push_back(n);
    }
  }
  return {};
}

}  // namespace party::content
