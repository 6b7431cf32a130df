/*
 * Hands its object to Navigation on each enable, and does nothing without an app or a Navigation.
 */
#include "content/levels/LevelSurface.h"

#include "platform/app/App.h"
#include "platform/navigation/Navigation.h"

namespace party::content {

void LevelSurface::OnEnable() {
  if (!scene().hasApp()) return;
  if (Navigation* navigation = app().find<Navigation>()) navigation->prepare(object());
}

}  // namespace party::content
