/*
 * Words slider values for captions and lets a button rebind one direction's key. The caption asks
 * its callback for the words again each frame, so it follows the slider without being told of a
 * change. A key choice goes through stages: a press starts the wait, the next frame arms it, and a
 * key seen in a later frame is set, refused or, for Escape, dropped.
 */
#include "content/screens/SettingsControls.h"

#include <cmath>

#include "game/match/NumberFormat.h"
#include "game/menus/KeyBindingsFile.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"

namespace party::content {

void SliderCaption::OnFrame() {
  if (slider && words)
    if (auto* text = object().get<UIText>()) text->text = words(slider->value());
}

std::string musicWords(float value) {
  return "Music " + format0(value);
}

std::string effectsWords(float value) {
  return "Sound effects " + format0(value);
}

std::string frameRateWords(float value) {
  return value == 0.0f ? "30 fps" : "60 fps";
}

std::string pingWords(float value) {
  return value == 1.0f ? "Ping on" : "Ping off";
}

std::string qualityWords(const std::vector<std::string>& levelNames, float value) {
  // Rounds first, so 1.9999 finds level 2. The sign is tested before the cast, because -1 as a
  // size_t would be huge.
  const long level = std::lround(value);
  if (level >= 0 && static_cast<std::size_t>(level) < levelNames.size())
    return "Graphics " + levelNames[static_cast<std::size_t>(level)];
  return "Graphics " + format0(value);
}

void KeyChoice::press() {
  waiting_ = true;
  if (wayBack) wayBack->setEnabled(false);
  armed_ = false;
  if (notice) notice->text.clear();
}

void KeyChoice::OnFrame() {
  Input* input = app().find<Input>();
  if (!input) return;
  if (waiting_ && armed_ && !input->pressedKeyName().empty()) take(input->pressedKeyName());
  // Arms only at the end of a frame spent waiting, so a key that pressed the button is not taken
  // in that same frame.
  armed_ = waiting_;
  if (caption)
    caption->text =
        std::string(chosenKeyName(direction)) + " " + (waiting_ ? "..." : input->bindings().chosen(direction));
}

void KeyChoice::take(const std::string& name) {
  waiting_ = false;
  if (wayBack) wayBack->setEnabled(true);
  Input& input = *app().find<Input>();
  // Escape gives up and must not also close the panel.
  if (name == "Escape") {
    input.consume(Key::Pause);
    return;
  }
  // The wait is already over here: after a refusal the button must be pressed again.
  if (!input.bindings().choose(direction, name)) {
    if (notice) notice->text = name + " keeps its own job: choose another key";
    return;
  }
  if (const Status saved = saveKeyBindings(keyBindingsPath(app().device().configDir()), input.bindings()); !saved)
    app().log().info("key bindings not saved: {}", saved.error());
}

}  // namespace party::content
