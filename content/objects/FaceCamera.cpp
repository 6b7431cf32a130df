#include "content/objects/FaceCamera.h"

#include "platform/app/App.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// Text reads from its -z side and cameras look along their +z: the same turn as the camera's.
void FaceCamera::OnAfterFrame() {
  const Renderer* renderer = app().find<Renderer>();
  const Camera* camera = renderer ? renderer->mainCamera() : nullptr;
  if (camera) object().transform().setRotation(camera->object().transform().rotation());
}

}  // namespace party::content
