/*
 * Lays the interface out into a flat list of nodes, parents before children, and uses that one
 * list to find what a press or the mouse hits, to move the keyboard focus and to paint. Each input
 * step rebuilds the list when there are touches, navigation keys or a pointer to serve, then
 * routes touches, steps the focus, updates hover and lets joysticks read the result. A finger
 * stays tied to the handler it first pressed until its release. Drawing lays out again, so
 * pointers into the list last only until the next layout.
 */
#include "platform/ui/UiService.h"

#include <algorithm>
#include <array>

#include <imgui.h>

#include "platform/app/App.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/VirtualJoystick.h"

namespace party {

UiService::UiService(Renderer& renderer, Input& input) : renderer_(renderer), input_(input) {
  renderer_.setOverlay(this);
}

UiService::~UiService() {
  // Another overlay may have been installed since; that one is left in place.
  if (renderer_.overlay() == this) renderer_.setOverlay(nullptr);
}

namespace {
template <class T>
void eraseRef(std::vector<Ref<T>>& list, T* item) {
  // References that have gone empty are swept out in the same pass.
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}
}  // namespace

void UiService::remove(Canvas& c) {
  eraseRef(canvases_, &c);
}
void UiService::remove(EventSystem& e) {
  eraseRef(eventSystems_, &e);
}
void UiService::remove(VirtualJoystick& j) {
  eraseRef(joysticks_, &j);
}

const std::vector<UiNode>& UiService::layout() {
  nodes_.clear();
  index_.clear();
  std::vector<Canvas*> order;
  for (const auto& c : canvases_)
    if (c && c->isLive()) order.push_back(c.get());
  // Canvases with equal sortOrder keep the order they were added in, so the later one lies on top.
  std::stable_sort(order.begin(), order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  const glm::vec2 screen(renderer_.screenSize());
  for (Canvas* c : order) {
    const float scale = c->scaleFor(screen) * interfaceScale_;
    // The root gets the whole window in canvas units: 1280x720 pixels at scale 2 become 640x360.
    visit(c->object(), *c, Rect{{0.0f, 0.0f}, screen / scale}, scale, 1.0f, true);
  }
  return nodes_;
}

void UiService::visit(SceneObject& o, const Canvas& canvas, Rect rect, float scale, float alpha, bool interactive) {
  if (!o.activeInHierarchy()) return;
  const bool root = &o == &canvas.object();
  if (!root) {
    if (o.get<Canvas>()) return;  // a canvas of its own, laid out separately
    if (const TouchOnly* t = o.get<TouchOnly>(); t && t->enabled() && input_.hands() != Input::Hands::Pointer) return;
    if (const UIRect* r = o.get<UIRect>()) rect = r->place(rect);
  }
  // Panels nest: alphas multiply (0.5 inside 0.5 gives 0.25), and a fully shown panel inside one
  // still sliding takes no presses. A hidden panel drops its whole subtree from the list. With
  // slide (0, 100) and shown 0.25, the contents sit 75 units below their resting place.
  if (const Panel* p = o.get<Panel>(); p && p->enabled()) {
    if (p->shown() <= 0.0f) return;
    alpha *= p->alpha();
    rect.min += p->offset();
    interactive = interactive && p->interactive();
  }
  if (const FitBox* f = o.get<FitBox>(); f && f->enabled()) {
    // Same pixels, larger units: the contents keep their design layout and shrink with it.
    const float k = f->shrinkFor(rect.size);
    scale *= k;
    // Dividing by k cancels the smaller scale. With k 0.5, a width of 200 units at scale 2 becomes
    // 400 units at scale 1, still 400 pixels.
    rect = Rect{rect.min / k, rect.size / k};
  }
  // Must precede the push: the current size is the slot the node is about to take.
  index_[&o] = nodes_.size();
  nodes_.push_back(UiNode{&o, &canvas, rect, scale, alpha, interactive});
  for (const auto& child : o.children())
    if (child) visit(*child, canvas, rect, scale, alpha, interactive);
}

const UiNode* UiService::nodeOf(const SceneObject& object) const {
  auto it = index_.find(&object);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

std::optional<Rect> UiService::screenRect(const SceneObject& object) {
  layout();
  if (const UiNode* n = nodeOf(object)) return n->pixels();
  return std::nullopt;
}

void UiService::setInterfaceScale(float scale) {
  interfaceScale_ = std::clamp(scale, kMinInterfaceScale, kMaxInterfaceScale);
}

void UiService::pollInput() {
  const bool routing = std::any_of(eventSystems_.begin(), eventSystems_.end(),
                                   [](const Ref<EventSystem>& e) { return e && e->isLive(); });
  constexpr std::array kNavigation{Key::Up,   Key::Down, Key::Left,     Key::Right, Key::Back,
                                   Key::Pause, Key::Confirm, Key::Next, Key::Previous};
  const bool navigating =
      std::any_of(kNavigation.begin(), kNavigation.end(), [this](Key k) { return input_.keyPressed(k); });
  if (!routing) {
    // A finger still down is ignored from here on, until it presses anew.
    captures_.clear();
  } else if (!input_.touches().empty() || navigating) {
    layout();
    route();
    const bool stickShown = std::any_of(joysticks_.begin(), joysticks_.end(),
                                        [](const Ref<VirtualJoystick>& j) { return j && j->isLive(); });
    focus_.step(nodes_, input_, !stickShown);
  }
  if (routing && input_.pointer()) {
    // With touches present the list was already rebuilt above.
    if (input_.touches().empty()) layout();
    updateHover();
  } else if (hovered_) {
    if (hovered_->handler) hovered_->events->pointerHover(false);
    hovered_.reset();
  }
  // Walks a copy, so joysticks added or removed during an update cannot invalidate the loop. This
  // runs even when no event system is live.
  for (const auto& j : std::vector(joysticks_))
    if (j && j->isLive()) j->update();
}

namespace {
// The first match in component order wins. owner is written only on success, and gives the caller
// a Component to track by Ref beside the bare handler pointer.
PointerHandler* liveHandler(const SceneObject& o, Component** owner) {
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isLive() && h->acceptsPresses()) {
      *owner = c.get();
      return h;
    }
  return nullptr;
}

bool takesPresses(const SceneObject& o) {
  Component* owner = nullptr;
  if (liveHandler(o, &owner)) return true;
  for (const Graphic* g : o.getAll<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}
}  // namespace

// The topmost object that takes presses decides; its nearest handler, on it or above it
// within its canvas, gets the press. A target with no handler swallows it.
std::optional<UiService::Capture> UiService::hit(glm::vec2 pixels) {
  // Backwards through drawing order, so children are tried before their parents and upper canvases
  // before lower ones.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    // Nodes differ in scale, so the point is converted for each: pixel 300 at scale 1.5 is unit
    // 200.
    if (!it->interactive || !it->rect.contains(pixels / it->scale) || !takesPresses(*it->object)) continue;
    for (SceneObject* o = it->object; o; o = o->parent()) {
      Component* owner = nullptr;
      if (PointerHandler* h = liveHandler(*o, &owner)) return Capture{Ref<Component>(owner), h};
      if (o == &it->canvas->object()) break;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

PointerEvent UiService::eventFor(const Capture& c, const Touch& t) const {
  PointerEvent e;
  e.finger = t.finger;
  const UiNode* n = nodeOf(c.handler->object());
  const float scale = n ? n->scale : 1.0f;
  e.position = t.position / scale;
  if (n) e.rect = n->rect;
  return e;
}

void UiService::route() {
  for (const Touch& t : input_.touches()) {
    if (t.phase == TouchPhase::Began) {
      // If the new press hits nothing, an old capture must not receive this finger's drags.
      captures_.erase(t.finger);
      if (auto c = hit(t.position)) {
        captures_[t.finger] = *c;
        c->events->pointerDown(eventFor(*c, t));
      }
      continue;
    }
    auto it = captures_.find(t.finger);
    if (it == captures_.end()) continue;
    // A copy, because the release below erases the map entry before calling the handler.
    const Capture c = it->second;
    // events is a bare pointer, usable only while the Ref beside it still holds its component.
    if (!c.handler) {
      captures_.erase(it);
      continue;
    }
    const PointerEvent e = eventFor(c, t);
    switch (t.phase) {
      case TouchPhase::Moved:
        c.events->pointerDrag(e);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        captures_.erase(it);
        // Without a node the event's rectangle is empty at the origin and would still contain a
        // release at exactly (0, 0), hence the nodeOf test.
        c.events->pointerUp(e,
                            t.phase == TouchPhase::Ended && nodeOf(c.handler->object()) && e.rect.contains(e.position));
        break;
      default:
        break;
    }
  }
}

void UiService::updateHover() {
  std::optional<Capture> over = hit(*input_.pointer());
  const auto same = [](const std::optional<Capture>& a, const std::optional<Capture>& b) {
    return a.has_value() == b.has_value() && (!a || a->handler.get() == b->handler.get());
  };
  // Resting on the same handler, or on none, sends nothing; otherwise the old one hears it was
  // left before the new one is entered.
  if (same(over, hovered_)) return;
  if (hovered_ && hovered_->handler) hovered_->events->pointerHover(false);
  hovered_ = over;
  if (hovered_) hovered_->events->pointerHover(true);
}

const ImDrawList* UiService::buildOverlay(Font& font) {
  layout();
  if (!drawList_) drawList_ = std::make_unique<ImDrawList>(&font.drawData());
  paint(*drawList_, nodes_, font, renderer_.screenSize(), focus_.focused());
  return drawList_.get();
}

UiService* uiOf(const Component& c) {
  return c.scene().hasApp() ? c.app().find<UiService>() : nullptr;
}

}  // namespace party
