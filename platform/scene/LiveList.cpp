/*
 * Keeps a vector of component pointers sorted by attach order, so finding a member's place is a
 * binary search.
 */
#include "platform/scene/LiveList.h"

#include <algorithm>

namespace party {

// Gives the first item at or after the order: with orders 2, 5 and 9, asking for 6 gives index 2,
// and 10 gives 3, the end.
std::size_t LiveList::position(std::uint64_t order) const {
  const auto it =
      std::lower_bound(items_.begin(), items_.end(), order, [](const Component* c, std::uint64_t o) { return c->order_ < o; });
  return static_cast<std::size_t>(it - items_.begin());
}

void LiveList::insert(Component& c) {
  const std::size_t at = position(c.order_);
  check(at == items_.size() || items_[at] != &c, "a component listed twice as live");
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &c);
  ++version_;
}

void LiveList::erase(Component& c) {
  const std::size_t at = position(c.order_);
  check(at < items_.size() && items_[at] == &c, "a component dropped from a live list it was not on");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  ++version_;
}

}  // namespace party
