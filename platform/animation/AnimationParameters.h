#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace party {

enum class ParameterType { Bool, Float, Trigger };

// The named values an animation controller is driven by. Setting a name that was never
// declared creates it with that type; reading an unknown name gives false or 0. Using one
// name with two types is a programmer error.
class AnimationParameters {
 public:
  void declare(const std::string& name, ParameterType type, float initial = 0.0f);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  void setFloat(std::string_view name, float value);
  // Moves the value toward target, settling in about dampTime seconds.
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;

  // A trigger stays set until a transition uses it or it is reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool triggerSet(std::string_view name) const;

  // A 0..1 weight per bool, sliding toward the bool's value: what a panel uses to show itself.
  float shown(std::string_view name) const;
  void slideShown(float step);
  void snapShown();

 private:
  struct Value {
    ParameterType type = ParameterType::Float;
    float value = 0.0f;
    float velocity = 0.0f;  // of damped floats
    float shown = 0.0f;     // of bools
  };
  Value& slot(std::string_view name, ParameterType type);
  const Value* find(std::string_view name, ParameterType type) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace party
