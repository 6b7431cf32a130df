#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Check.h"
#include "platform/scene/Handle.h"

namespace party {

class SceneObject;
class Component;

// Generational slots: a slot is killed at once (handles test as gone) and released later
// (memory freed, generation bumped), so a reused slot never revives an old handle.
template <class T>
class SlotTable {
 public:
  Handle insert(T* item) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.item = item;
    s.live = true;
    return {index, s.generation};
  }

  T* resolve(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.live && s.generation == h.generation ? s.item : nullptr;
  }

  void kill(Handle h) {
    check(resolve(h) != nullptr, "kill of a dead slot");
    slots_[h.index].live = false;
  }

  void release(Handle h) {
    Slot& s = slots_[h.index];
    check(!s.live && s.generation == h.generation, "release of a live or stale slot");
    s.item = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
  }

 private:
  struct Slot {
    T* item = nullptr;
    std::uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 is never used
  std::vector<std::uint32_t> free_;
};

struct Registry {
  SlotTable<SceneObject> objects;
  SlotTable<Component> components;
};

}  // namespace party
