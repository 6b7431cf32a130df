/*
 * Registers the component with the interface service while enabled and removes it when disabled.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/UiService.h"

namespace party {

void EventSystem::OnEnable() {
  if (UiService* ui = uiOf(*this)) ui->add(*this);
}

void EventSystem::OnDisable() {
  if (UiService* ui = uiOf(*this)) ui->remove(*this);
}

}  // namespace party
