/*
 * Disables the purely visual components under the interface's canvas, walking its whole tree and
 * leaving objects and other components in place.
 */
#include "content/client/HostScreen.h"

#include "content/screens/DrawScreen.h"
#include "content/screens/MatchEndScreen.h"
#include "content/screens/MenuScreens.h"
#include "content/screens/SettingsControls.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {
template <class... Touch>
void switchOff(SceneObject& o) {
  (..., [&] {
    // The fold around this runs the loop once per listed type, on this object before its children.
    for (Touch* t : o.getAll<Touch>()) t->setEnabled(false);
  }());
  for (const Ref<SceneObject>& child : o.children())
    if (child) switchOff<Touch...>(*child);
}
}  // namespace

void leaveOutScreenTouches(Scene& scene) {
  if (SceneObject* canvas = scene.find("Canvas"))
    switchOff<DrawIcon, SeatIndicator, MedalColour, SliderCaption, KeyChoice>(*canvas);
}

}  // namespace party::content
