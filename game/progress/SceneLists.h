#pragma once
// Switching scene objects held in lists by index, where an index past the list or an object
// that is gone is nothing to act on.
#include <cstddef>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

template <class T>
T* at(const std::vector<Ref<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

inline void setActiveAt(const std::vector<Ref<SceneObject>>& list, int index, bool active) {
  if (SceneObject* o = at(list, index)) o->setActive(active);
}

inline void deactivateAll(const std::vector<Ref<SceneObject>>& list) {
  for (const Ref<SceneObject>& o : list)
    if (o) o->setActive(false);
}

}  // namespace party
