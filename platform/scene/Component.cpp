/*
 * Reaches the scene, app and registry through the owning object, so these calls need an attached
 * component. Enable switches pass through the scene, which sends OnEnable or OnDisable.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"

namespace party {

Scene& Component::scene() const { return object_->scene(); }
App& Component::app() const { return object_->scene().app(); }
const Registry& Component::registry() const { return object_->registry(); }

bool Component::isLive() const {
  return created_ && enabled_ && !removed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || removed_) return;
  enabled_ = enabled;
  object_->scene().updateLiveState(*this);
}

}  // namespace party
