#pragma once
#include <functional>
#include <string>

#include "platform/input/Keys.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIText.h"

namespace party::content {

// A slider's caption that says its value or state ("Music 7", "60 fps").
class SliderCaption : public Component {
 public:
  Ref<Slider> slider;
  std::function<std::string(float)> words;

  void OnFrame() override;
};

// What the settings say for each slider's value.
std::string musicWords(float value);
std::string effectsWords(float value);
std::string frameRateWords(float value);
std::string pingWords(float value);
// The level's name from the device's list; the number when the list has no such level.
std::string qualityWords(const std::vector<std::string>& levelNames, float value);

// A settings button that chooses the key of one direction: pressed, it waits for the next key,
// which it gives the direction and writes to the keys file; Escape gives up waiting.
class KeyChoice : public Component {
 public:
  Key direction = Key::Up;
  Ref<UIText> caption;
  Ref<UIText> notice;      // says why a key was refused
  Ref<Component> wayBack;  // the panel's, off while waiting so that Escape only gives up

  void press();
  bool waiting() const { return waiting_; }
  void OnFrame() override;

 private:
  void take(const std::string& name);

  bool waiting_ = false;
  bool armed_ = false;  // the press that started the wait is not the key chosen
};

}  // namespace party::content
