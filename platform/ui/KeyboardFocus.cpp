/*
 * Keeps one button or slider focused and works it from the keys, one step per call. A touch drops
 * the focus first; then a way-back key may press a cancel button and end the step. Otherwise the
 * target list is built anew from the nodes, and the focus lasts only while its control is still in
 * it. Move keys come next, and Confirm last. Later nodes count as lying on top of earlier ones.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiService.h"

namespace party {

namespace {

constexpr float kRowUnits = 24.0f;  // centres this close in height read as one row

struct Target {
  const UiNode* node;
  Component* control;
};

Component* controlOf(const UiNode& n) {
  // A node below full alpha is no target, so a control that is fading cannot take the focus.
  if (!n.interactive || n.alpha < 1.0f) return nullptr;
  if (auto* b = n.object->get<Button>(); b && b->isLive() && b->interactable && b->acceptsPresses()) return b;
  if (auto* s = n.object->get<Slider>(); s && s->isLive() && s->interactable) return s;
  return nullptr;
}

bool wayBack(const SceneObject& o) {
  const CancelButton* c = o.get<CancelButton>();
  return c && c->enabled();
}

const SceneObject* panelOf(const SceneObject& o) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (const Panel* panel = p->get<Panel>(); panel && panel->enabled()) return p;
  return nullptr;
}

bool under(const SceneObject& o, const SceneObject* ancestor) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// A click at the control's middle would reach it: nothing drawn over it there stops presses (an
// ad or a panel over the screen it stands on).
bool uncovered(const std::vector<UiNode>& nodes, std::size_t i) {
  const glm::vec2 middle = nodes[i].pixels().center();
  for (std::size_t j = i + 1; j < nodes.size(); ++j) {
    const UiNode& n = nodes[j];
    // Nodes under the control itself do not cover it: a press on a button's own label goes up to
    // the button.
    if (!n.interactive || !n.pixels().contains(middle) || under(*n.object, nodes[i].object)) continue;
    for (const Graphic* g : n.object->getAll<Graphic>())
      if (g->enabled() && g->raycastTarget) return false;
  }
  return true;
}

std::vector<Target> targets(const std::vector<UiNode>& nodes) {
  std::vector<Target> all;
  const SceneObject* modal = nullptr;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    Component* c = controlOf(n);
    if (!c || !uncovered(nodes, i)) continue;
    all.push_back({&n, c});
    // The last way back found wins, so with nested panels the topmost one confines the focus. One
    // outside any enabled panel sets null, which lifts the limit.
    if (wayBack(*n.object)) modal = panelOf(*n.object);
  }
  if (modal) std::erase_if(all, [modal](const Target& t) { return !under(*t.node->object, modal); });
  std::stable_sort(all.begin(), all.end(), [](const Target& a, const Target& b) {
    // Fixed bands give the sort a consistent order, which a test of the distance between two
    // centres would not. Centres at y 30 and 47 both floor to row 1 and then go by x; 49 falls in
    // row 2.
    const float ra = std::floor(a.node->rect.center().y / kRowUnits);
    const float rb = std::floor(b.node->rect.center().y / kRowUnits);
    return ra != rb ? ra < rb : a.node->rect.center().x < b.node->rect.center().x;
  });
  return all;
}

Button* topmostWayBack(const std::vector<UiNode>& nodes) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (wayBack(*it->object) && controlOf(*it)) return it->object->get<Button>();
  return nullptr;
}

Component* eagerMainWayOn(const std::vector<Target>& list) {
  for (const Target& t : list)
    if (const FirstFocus* f = t.node->object->get<FirstFocus>(); f && f->eager) return t.control;
  return nullptr;
}

void nudge(Slider& s, float direction) {
  // A slider from 0 to 1 moves by 0.1 a press, one with whole numbers by 1.
  const float step = s.wholeNumbers() ? 1.0f : (s.maxValue() - s.minValue()) / 10.0f;
  s.setValue(s.value() + direction * step);
}

}  // namespace

const SceneObject* KeyboardFocus::focused() const {
  return focused_ ? &focused_->object() : nullptr;
}

void KeyboardFocus::step(const std::vector<UiNode>& nodes, Input& input, bool arrowsFree) {
  if (std::any_of(input.touches().begin(), input.touches().end(),
                  [](const Touch& t) { return t.phase == TouchPhase::Began; }))
    focused_.reset();
  // The key is consumed only when a way back takes it; otherwise it stays pressed for whoever
  // reads the input next.
  if (const Key way = input.keyPressed(Key::Pause) ? Key::Pause : Key::Back; input.keyPressed(way)) {
    if (Button* back = topmostWayBack(nodes)) {
      input.consume(way);
      focused_.reset();
      back->click();
      return;
    }
  }
  const std::vector<Target> list = targets(nodes);
  const auto at =
      std::find_if(list.begin(), list.end(), [this](const Target& t) { return t.control == focused_.get(); });
  if (at == list.end()) focused_.reset();
  // An eager main way on offers itself once each time it shows, when nothing else holds the focus.
  if (Component* eager = eagerMainWayOn(list); eager != eagerShown_.get()) {
    // Remembered even when another control holds the focus, so the offer is not repeated later.
    // Once no eager control is listed this turns null, and the next showing counts as new.
    eagerShown_ = eager;
    if (eager && !focused_) focused_ = eager;
  }
  auto* slider = focused_ ? dynamic_cast<Slider*>(focused_.get()) : nullptr;
  // Left and right change a plain slider's value, but on a toggle they move the focus as they do
  // on a button.
  const bool sideways = slider && !slider->toggle;
  const auto arrow = [&input, arrowsFree](Key k) { return arrowsFree && input.keyPressed(k); };
  int move = 0;
  if (input.keyPressed(Key::Next) || arrow(Key::Down) || (!sideways && arrow(Key::Right))) ++move;
  if (input.keyPressed(Key::Previous) || arrow(Key::Up) || (!sideways && arrow(Key::Left))) --move;
  if (sideways && arrow(Key::Right)) nudge(*slider, 1.0f);
  if (sideways && arrow(Key::Left)) nudge(*slider, -1.0f);
  if (move != 0 && !list.empty()) {
    const auto main = std::find_if(list.begin(), list.end(),
                                   [](const Target& t) { return t.node->object->get<FirstFocus>() != nullptr; });
    // With nothing focused before this step, a move in either direction lands on the first
    // FirstFocus in reading order.
    if (at == list.end() && main != list.end()) {
      focused_ = main->control;
      return;
    }
    const int n = static_cast<int>(list.size());
    const int from = at == list.end() ? (move > 0 ? -1 : 0) : static_cast<int>(at - list.begin());
    // Wraps at both ends: with 4 targets, back from 0 gives (-1 % 4 + 4) % 4 = 3. With no focus,
    // from is -1 going forward and 0 going back, so the move lands on the first or the last
    // target.
    focused_ = list[static_cast<std::size_t>(((from + move) % n + n) % n)].control;
    return;
  }
  if (!focused_ || !input.keyPressed(Key::Confirm)) return;
  // Taken only while something is focused; without a focus, Confirm is left for other readers. A
  // plain slider uses it up with no effect, while a toggle goes to its minimum from the maximum
  // and to its maximum from any other value.
  input.consume(Key::Confirm);
  if (auto* b = dynamic_cast<Button*>(focused_.get()))
    b->click();
  else if (slider && !sideways)
    slider->setValue(slider->value() == slider->maxValue() ? slider->minValue() : slider->maxValue());
}

}  // namespace party
