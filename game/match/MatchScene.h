#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIText.h"

// Small scene steps the match phases share. Level content (cameras, variants, spawn points) may
// be absent from a scene and is then left alone; a level number from the stream may be out of
// range and then names nothing.
namespace party::match {

template <class T>
T at(const std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return T{};
  return list[static_cast<std::size_t>(index)];
}

inline void setActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}

// An interface object the round needs, by name: the scene must hold it.
inline SceneObject& named(Scene& scene, std::string_view name) {
  SceneObject* o = scene.find(name);
  if (!o) check(false, "the scene holds the round's interface object " + std::string(name));
  return *o;
}

template <class T>
T& part(SceneObject& o) {
  T* c = o.getInChildren<T>();
  check(c != nullptr, "an interface object lacks its image or text");
  return *c;
}

// The image (or raw image) on the named object itself, not a text beside it.
inline void enableImage(Scene& scene, std::string_view name, bool enabled) {
  for (Graphic* g : named(scene, name).getAll<Graphic>())
    if (!dynamic_cast<UIText*>(g)) return g->setEnabled(enabled);
  check(false, "an interface object lacks its image");
}

inline std::string slotName(const char* prefix, int slot) { return prefix + std::to_string(slot); }

}  // namespace party::match
