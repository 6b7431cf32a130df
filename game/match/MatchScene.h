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

// An interface object the round uses, by name, or null: the joystick goes with the local avatar,
// so after a leave or a lost connection the round's steps find nothing and do nothing.
inline SceneObject* named(Scene& scene, std::string_view name) { return scene.find(name); }

template <class T>
T* part(SceneObject* o) {
  return o ? o->getInChildren<T>() : nullptr;
}

inline void enableText(Scene& scene, std::string_view name, bool enabled) {
  if (UIText* t = part<UIText>(named(scene, name))) t->setEnabled(enabled);
}

// The image (or raw image) on the named object itself, not a text beside it.
inline void enableImage(Scene& scene, std::string_view name, bool enabled) {
  SceneObject* o = named(scene, name);
  if (!o) return;
  for (Graphic* g : o->getAll<Graphic>())
    if (!dynamic_cast<UIText*>(g)) return g->setEnabled(enabled);
}

inline std::string slotName(const char* prefix, int slot) { return prefix + std::to_string(slot); }

}  // namespace party::match
