/*
 * Registers the object with Navigation and invalidates it on every enable, doing nothing without
 * an app or Navigation.
 */
#include "content/levels/LevelSurface.h"

#include "platform/app/App.h"
#include "platform/navigation/Navigation.h"

namespace party::content {

void LevelSurface::OnEnable() {
  if (!scene().hasApp()) return;
  if (Navigation* navigation = app().find<Navigation>()) {
    navigation->addSurface(object());
    navigation->invalidate(object());
  }
}

}  // namespace party::content
