/*
 * Compares the panel's open state with that of the frame before and saves once when it goes from
 * open to closed.
 */
#include "content/screens/SaveOnClose.h"

#include "platform/ui/Panel.h"

namespace party::content {

void SaveOnClose::OnAfterFrame() {
  const Panel* panel = object().get<Panel>();
  const bool open = panel && panel->controller && panel->controller->getBool(panel->parameter);
  if (wasOpen_ && !open && match) match->Salva();
  wasOpen_ = open;
}

}  // namespace party::content
