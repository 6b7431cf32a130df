/*
 * Looks the template up by name on each use and compares serials, so a handle with serial 3 fails
 * once the name holds serial 4. The scene is kept as a plain pointer and must outlive the handle.
 */
#include "platform/scene/TemplateRef.h"

#include "platform/scene/Scene.h"

namespace party {

TemplateRef::operator bool() const {
  if (!scene_) return false;
  auto it = scene_->templates_.find(name_);
  return it != scene_->templates_.end() && it->second.serial == serial_;
}

SceneObject* TemplateRef::spawn(const Vec3& position, const Quat& rotation, SceneObject* parent) const {
  if (!scene_) return nullptr;
  auto it = scene_->templates_.find(name_);
  if (it == scene_->templates_.end() || it->second.serial != serial_) {
    scene_->log("cannot spawn removed template \"" + name_ + "\"");
    return nullptr;
  }
  return scene_->spawnFrom(name_, it->second.builder, position, rotation, parent);
}

}  // namespace party
