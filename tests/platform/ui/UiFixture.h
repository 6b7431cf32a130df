#pragma once
#include "platform/animation/AnimationSystem.h"
#include "platform/input/Input.h"
#include "platform/input/RecordedInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// An App with input, the silent renderer (1280 x 720) and the interface, a canvas at the
// reference size and an event system; mouse scripts play through `mouse`.
class UiFixture : public AppFixture {
 protected:
  UiFixture() {
    input = &app().add<Input>();
    renderer = &app().add<Renderer>();
    ui = &app().add<UiService>(*renderer, *input);
    app().add<AnimationSystem>();
    input->addSource(mouse);
    canvasObject = &scene().create("Canvas");
    canvas = &canvasObject->add<Canvas>();
    scene().create("EventSystem").add<EventSystem>();
  }

  // An image of this size whose centre sits at this point of the canvas (top-left origin).
  SceneObject& box(const std::string& name, glm::vec2 centre, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene().create(name, parent ? parent : canvasObject);
    o.add<UIRect>(glm::vec2(0.0f), centre, size);
    o.add<UIImage>(colors::white);
    return o;
  }

  // Plays the mouse script to its end.
  void play() {
    while (!mouse.finished()) frames(1);
  }

  Input* input = nullptr;
  Renderer* renderer = nullptr;
  UiService* ui = nullptr;
  RecordedInput mouse;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace party::test
