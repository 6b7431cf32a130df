/*
 * Reads the panel's shown weight from its controller, by parameter name.
 */
#include "platform/ui/Panel.h"

namespace party {

float Panel::shown() const {
  return controller ? controller->shown(parameter) : 0.0f;
}

}  // namespace party
