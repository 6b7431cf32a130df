#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VirtualJoystick.h"

struct ImDrawList;

namespace party {

// One laid-out interface object.
struct UiNode {
  SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Rect rect;           // canvas units
  float scale = 1.0f;  // pixels per canvas unit
  float alpha = 1.0f;  // panels fading in or out
  bool interactive = true;
  Rect pixels() const { return Rect{rect.min * scale, rect.size * scale}; }
};

// The interface: lays out every live canvas, routes touches to press handlers at the input
// step (so the physics step already sees this frame's joystick), and draws over the 3D image.
// It needs no silent form: the silent renderer never asks it to draw.
class UiService : public Service, public Overlay {
 public:
  UiService(Renderer& renderer, Input& input);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  // Lays everything out anew: canvases by sort order, each one's objects parent first.
  const std::vector<UiNode>& layout();
  // From the last layout; null for objects not drawn (inactive, hidden, outside any canvas).
  const UiNode* nodeOf(const SceneObject& object) const;
  // Lays out and gives the object's rectangle in window pixels.
  std::optional<Rect> screenRect(const SceneObject& object);

  void pollInput() override;
  const ImDrawList* buildOverlay(Font& font) override;

  // The player's interface scale, multiplying every canvas's own; held in 0.75..1.5.
  static constexpr float kMinInterfaceScale = 0.75f;
  static constexpr float kMaxInterfaceScale = 1.5f;
  float interfaceScale() const { return interfaceScale_; }
  void setInterfaceScale(float scale);

  void add(Canvas& c) { canvases_.push_back(&c); }
  void remove(Canvas& c);
  void add(EventSystem& e) { eventSystems_.push_back(&e); }
  void remove(EventSystem& e);
  void add(VirtualJoystick& j) { joysticks_.push_back(&j); }
  void remove(VirtualJoystick& j);

  // What the keyboard or gamepad has focused; null while nothing is.
  const SceneObject* focused() const { return focus_.focused(); }
  void setFocus(Component& control) { focus_.set(control); }

 private:
  struct Capture {
    Ref<Component> handler;
    PointerHandler* events = nullptr;
  };
  void visit(SceneObject& o, const Canvas& canvas, Rect parent, float scale, float alpha, bool interactive);
  void route();
  void updateHover();
  std::optional<Capture> hit(glm::vec2 pixels);
  PointerEvent eventFor(const Capture& c, const Touch& t) const;

  Renderer& renderer_;
  Input& input_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> eventSystems_;
  std::vector<Ref<VirtualJoystick>> joysticks_;
  std::vector<UiNode> nodes_;
  std::unordered_map<const SceneObject*, std::size_t> index_;
  std::unordered_map<int, Capture> captures_;  // by finger
  std::optional<Capture> hovered_;
  float interfaceScale_ = 1.0f;
  KeyboardFocus focus_;
  std::unique_ptr<ImDrawList> drawList_;
};

// The interface of the App the component lives in, if it has one.
UiService* uiOf(const Component& c);

}  // namespace party
