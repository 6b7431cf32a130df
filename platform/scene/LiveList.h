#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace party {

// Live components in attach order, kept current as they come alive and go, so a frame's walk
// costs what is live rather than everything the scene holds. A walk may run while its hooks add
// or drop members: each member present at its turn is visited once, in order, and nothing
// attached after the walk began.
class LiveList {
 public:
  void insert(Component& c);
  void erase(Component& c);

  // Visits the members attached before the given attach order.
  template <class Fn>
  void forEach(std::uint64_t before, Fn&& fn) {
    std::uint64_t next = 0;  // the attach order the walk has reached
    std::uint64_t seen = version_;
    for (std::size_t i = 0;; ++i) {
      if (seen != version_) {
        i = position(next);
        seen = version_;
      }
      if (i >= items_.size() || items_[i]->order_ >= before) return;
      Component& c = *items_[i];
      next = c.order_ + 1;
      fn(c);
    }
  }

 private:
  std::size_t position(std::uint64_t order) const;

  std::vector<Component*> items_;
  std::uint64_t version_ = 0;  // bumped on every change, so a walk finds its place again
};

}  // namespace party
