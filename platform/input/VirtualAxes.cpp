/*
 * Keeps named axis values whose writers prove ownership with a serial number. Registering a name
 * gives it a fresh serial, so set() and release() ignore handles from earlier registrations, while
 * readers need just the name.
 */
#include "platform/input/VirtualAxes.h"

#include <algorithm>

namespace party {

StickAxes StickAxes::ofSlot(int slot) {
  return {"Horizontal" + std::to_string(slot), "Vertical" + std::to_string(slot)};
}

// If handle 1 holds a name and it is registered again as 2, the value restarts at 0 and handle 1
// goes stale.
AxisHandle VirtualAxes::registerAxis(std::string name) {
  const std::uint64_t serial = nextSerial_++;
  axes_[name] = Axis{serial, 0.0f};
  return AxisHandle{std::move(name), serial};
}

bool VirtualAxes::holds(const AxisHandle& handle) const {
  auto it = axes_.find(handle.name);
  return handle && it != axes_.end() && it->second.serial == handle.serial;
}

void VirtualAxes::set(const AxisHandle& handle, float value) {
  // Out-of-range input is clamped: 1.5 is stored as 1.
  if (holds(handle)) axes_.find(handle.name)->second.value = std::clamp(value, -1.0f, 1.0f);
}

void VirtualAxes::unregisterAxis(std::string_view name) {
  if (auto it = axes_.find(name); it != axes_.end()) axes_.erase(it);
}

void VirtualAxes::release(const AxisHandle& handle) {
  if (holds(handle)) unregisterAxis(handle.name);
}

bool VirtualAxes::registered(std::string_view name) const {
  return axes_.find(name) != axes_.end();
}

float VirtualAxes::value(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

}  // namespace party
