/*
 * Builds the settings panel as a tree of scene objects under the canvas and hands its sliders to
 * the match. One helper makes each row, a label and a slider, and the returned Ref is stored in
 * the match's Impostazioni. Moving a slider calls a method of the match, and the close button acts
 * on the screens controller. These callbacks hold both by reference, so the match and the
 * controller must outlive the panel's controls.
 */
#include "content/Settings.h"

#include <memory>
#include <string>

#include "content/Music.h"
#include "content/UiBuild.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace party::content {

namespace {

constexpr float kRowHeight = 80.0f;

// Places a row by its index, label left of centre and slider right: row 0 is at y = 150, row 4 at
// 150 + 4 * 80 = 470.
Ref<Slider> row(SceneObject& panel, int index, const std::string& label, Slider slider, std::function<void()> changed) {
  Scene& s = panel.scene();
  const float y = 150.0f + kRowHeight * static_cast<float>(index);
  SceneObject& text = s.create("Etichetta", &panel);
  text.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(-220.0f, y), glm::vec2(360.0f, 50.0f));
  text.add<UIText>(label, 30.0f).alignment = TextAlign::Right;
  SceneObject& o = s.create("Slider" + std::to_string(index), &panel);
  o.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(170.0f, y), glm::vec2(340.0f, 36.0f));
  Slider& added = o.add<Slider>(slider.minValue(), slider.maxValue(), slider.value(), slider.wholeNumbers());
  // Set after the slider has its starting value, so building a row can't call into the match
  // before the Ref is stored. The new value is dropped: changed takes no argument.
  if (changed) added.onValueChanged = [changed = std::move(changed)](float) { changed(); };
  return &added;
}

}  // namespace

void buildSettings(Multiplayer& m, SceneObject& canvas, AnimationController& screens) {
  buildSounds(m);
  Scene& s = m.scene();
  SceneObject& panel = s.create("Impostazioni", &canvas);
  UIRect::stretch(panel);
  panel.add<Panel>(&screens, "Impostazioni", glm::vec2(0.0f, 720.0f));
  panel.add<FitBox>(kScreenDesign);
  SceneObject& back = s.create("Sfondo", &panel);
  back.add<UIRect>(glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(900.0f, 620.0f));
  back.add<UIImage>(Color{0.1f, 0.12f, 0.2f, 0.92f});
  SceneObject& title = s.create("Titolo", &panel);
  title.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 80.0f), glm::vec2(600.0f, 70.0f));
  title.add<UIText>("Settings", 48.0f);

  const int levels = static_cast<int>(m.app().device().qualityNames().size());
  auto& imp = m.Impostazioni;
  imp.SliderMusica = row(panel, 0, "Music", Slider(0, 10, 10, true), [&m] { m.RegolaMusica(); });
  imp.SliderSuoni = row(panel, 1, "Sound effects", Slider(0, 10, 10, true), [&m] { m.RegolaSuoni(); });
  // Steps count from 0, so the last is one less than the number of quality names: six names give 0
  // to 5.
  imp.SliderGrafica = row(panel, 2, "Graphics", Slider(0, static_cast<float>(levels - 1), 3, true),
                          [&m] { m.RegolaQualita(); });
  // A whole-number slider from 0 to 1 serves as a switch, here starting on.
  imp.SliderFPS = row(panel, 3, "60 frames per second", Slider(0, 1, 1, true), [&m] { m.RegolaFPS(); });
  // The empty function leaves onValueChanged unset, so moving this slider calls nothing in the
  // match.
  imp.SliderPing = row(panel, 4, "Show ping", Slider(0, 1, 0, true), {});

  SceneObject& close = s.create("Chiudi", &panel);
  close.add<UIRect>(glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -120.0f), glm::vec2(240.0f, 70.0f));
  close.add<UIImage>(Color{0.3f, 0.35f, 0.5f, 1});
  close.add<Button>([&screens] { closeScreen(screens, "Impostazioni"); });
  SceneObject& caption = s.create("Testo", &close);
  UIRect::stretch(caption);
  caption.add<UIText>("Back", 34.0f);
}

}  // namespace party::content
