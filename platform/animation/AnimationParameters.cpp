/*
 * Stores bools, floats and triggers alike as numbers in one map, each entry's type fixed when it
 * is created. Setters go through slot(), which adds a missing entry; getters go through find(),
 * which does not, so reading an unknown name leaves the map unchanged. A bool also has a shown
 * weight, which trails its value until slideShown() or snapShown() brings it there.
 */
#include "platform/animation/AnimationParameters.h"

#include <algorithm>

#include "platform/animation/Damping.h"
#include "platform/base/Check.h"

namespace party {

void AnimationParameters::declare(const std::string& name, ParameterType type, float initial) {
  Value& v = slot(name, type);
  v.value = type == ParameterType::Float ? initial : (initial != 0.0f ? 1.0f : 0.0f);
  // A bool declared true starts fully shown, with no fade in. Declaring a name again overwrites
  // its value.
  v.shown = type == ParameterType::Bool ? v.value : 0.0f;
}

AnimationParameters::Value& AnimationParameters::slot(std::string_view name, ParameterType type) {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = values_.find(name);
  if (it == values_.end()) {
    it = values_.emplace(std::string(name), Value{}).first;
    it->second.type = type;
  }
  check(it->second.type == type, "an animation parameter is used with two types");
  return it->second;
}

const AnimationParameters::Value* AnimationParameters::find(std::string_view name, ParameterType type) const {
  auto it = values_.find(name);
  if (it == values_.end()) return nullptr;
  check(it->second.type == type, "an animation parameter is used with two types");
  return &it->second;
}

void AnimationParameters::setBool(std::string_view name, bool value) {
  slot(name, ParameterType::Bool).value = value ? 1.0f : 0.0f;
}

bool AnimationParameters::getBool(std::string_view name) const {
  const Value* v = find(name, ParameterType::Bool);
  return v && v->value != 0.0f;
}

void AnimationParameters::setFloat(std::string_view name, float value) {
  Value& v = slot(name, ParameterType::Float);
  v.value = value;
  // A direct set ends any damped motion; a leftover velocity would push the next damped call off
  // from the new value.
  v.velocity = 0.0f;
}

void AnimationParameters::setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  Value& v = slot(name, ParameterType::Float);
  // The velocity is updated in place, so calls on successive frames continue one smooth motion.
  v.value = dampToward(v.value, target, v.velocity, dampTime, deltaTime);
}

float AnimationParameters::getFloat(std::string_view name) const {
  const Value* v = find(name, ParameterType::Float);
  return v ? v->value : 0.0f;
}

void AnimationParameters::setTrigger(std::string_view name) {
  slot(name, ParameterType::Trigger).value = 1.0f;
}

void AnimationParameters::resetTrigger(std::string_view name) {
  slot(name, ParameterType::Trigger).value = 0.0f;
}

bool AnimationParameters::triggerSet(std::string_view name) const {
  const Value* v = find(name, ParameterType::Trigger);
  return v && v->value != 0.0f;
}

float AnimationParameters::shown(std::string_view name) const {
  const Value* v = find(name, ParameterType::Bool);
  return v ? v->shown : 0.0f;
}

void AnimationParameters::slideShown(float step) {
  // The min and max stop the weight on its value: going from 0 to 1 in steps of 0.4 gives 0.4,
  // 0.8, then 1. A bool flipped midway turns back from where it is.
  for (auto& [name, v] : values_)
    if (v.type == ParameterType::Bool)
      v.shown = v.value > v.shown ? std::min(v.value, v.shown + step) : std::max(v.value, v.shown - step);
}

void AnimationParameters::snapShown() {
  for (auto& [name, v] : values_)
    if (v.type == ParameterType::Bool) v.shown = v.value;
}

}  // namespace party
