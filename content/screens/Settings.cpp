/*
 * Lays out the settings panel as numbered rows on one background and connects each to what it
 * changes. Music, effects, quality and frame rate call the match, which reads the sliders through
 * the references stored in its interface; SaveOnClose saves them when the panel closes. The
 * interface scale and the keys go another way: they are loaded from their own files in the config
 * directory while the panel is built, and the scale is written back at each change. The close
 * button is made before the key row, which needs its CancelButton.
 */
#include "content/screens/Settings.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/art/Music.h"
#include "content/cues/CueWatch.h"
#include "content/screens/InterfaceScaleFile.h"
#include "content/screens/SaveOnClose.h"
#include "content/screens/SettingsControls.h"
#include "content/screens/UiBuild.h"
#include "game/menus/KeyBindingsFile.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"

namespace party::content {

namespace {

// Seven rows on a background within the least room a screen has (kScreenDesign).
constexpr glm::vec2 kBackground{840.0f, 470.0f};
constexpr float kFirstRow = 78.0f;  // from the top of the panel's background
constexpr float kRowHeight = 46.0f;
constexpr glm::vec2 kSwitch{110.0f, 44.0f};

// Row 0 is at 78 and row 6 at 78 + 6 * 46 = 354, which leaves room under the keys for their notice
// and the close button in a background 470 high.
float rowY(int index) {
  return kFirstRow + kRowHeight * static_cast<float>(index);
}

// A caption that follows the slider's value, and the slider (or switch) beside it.
Ref<Slider> row(SceneObject& panel, int index, std::function<std::string(float)> words, Slider slider, bool toggle,
                std::function<void()> changed) {
  Scene& s = panel.scene();
  SceneObject& caption = s.create("Etichetta", &panel);
  caption.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(-220.0f, rowY(index)), glm::vec2(360.0f, 40.0f));
  caption.add<UIText>("", 26.0f).alignment = TextAlign::Right;
  SceneObject& o = s.create("Slider" + std::to_string(index), &panel);
  const glm::vec2 size = toggle ? kSwitch : glm::vec2(340.0f, 36.0f);
  // The x offset is half the control's own width, so a slider (340 wide, at 170) and a switch (110
  // wide, at 55) both begin at the panel's middle.
  o.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(toggle ? size.x / 2.0f : 170.0f, rowY(index)), size);
  Slider& added = o.add<Slider>(slider.minValue(), slider.maxValue(), slider.value(), slider.wholeNumbers());
  added.toggle = toggle;
  // The new value is dropped here: these handlers read the slider themselves. A row given an empty
  // function gets no handler at all.
  if (changed) added.onValueChanged = [changed = std::move(changed)](float) { changed(); };
  auto& follow = caption.add<SliderCaption>();
  follow.slider = &added;
  follow.words = std::move(words);
  // Filled in at once, so the caption has its words before SliderCaption first runs.
  caption.get<UIText>()->text = follow.words(added.value());
  return &added;
}

// One button per direction; the keys are read from their file here, before the first frame.
void keyRow(SceneObject& panel, int index, Component& wayBack) {
  Scene& s = panel.scene();
  App& app = s.app();
  Input& input = app.get<Input>();
  input.bindings() = loadKeyBindings(keyBindingsPath(app.device().configDir()), app.log());
  UIText& notice = text(panel, "AvvisoTasti", {0.5f, 0.0f}, {0, rowY(index) + 38}, {800, 26}, "", 20.0f);
  notice.color = Color{1.0f, 0.8f, 0.4f, 1};
  constexpr std::array kKeysShown{Key::Up, Key::Down, Key::Left, Key::Right, Key::Punch};
  for (std::size_t i = 0; i < kKeysShown.size(); ++i) {
    const std::string name = std::string("Tasto") + chosenKeyName(kKeysShown[i]);
    // Five buttons 160 apart, centred at -320 to 320. At 150 wide they keep gaps of 10 and reach
    // 395 from the middle, inside the background's 420.
    Button& b = button(panel, name, {0.5f, 0.0f}, {-320.0f + 160.0f * static_cast<float>(i), rowY(index)}, "",
                       Color{0.25f, 0.3f, 0.45f, 1}, {}, {150, 42});
    auto& choice = b.object().add<KeyChoice>();
    choice.direction = kKeysShown[i];
    choice.caption = b.object().getInChildren<UIText>();
    choice.caption->fontSize = 24.0f;
    choice.notice = &notice;
    choice.wayBack = &wayBack;
    // Holds `choice` by reference, which works because the component sits on the same object as
    // the button that calls it.
    b.onClick = [&choice] { choice.press(); };
  }
}

// Steps of 5 %; the choice takes effect at once and is kept in its own file.
void interfaceRow(SceneObject& panel, int index) {
  App& app = panel.scene().app();
  UiService* ui = app.find<UiService>();
  const auto file = interfaceScalePath(app.device().configDir());
  const float kept = loadInterfaceScale(file, app.log());
  if (ui) ui->setInterfaceScale(kept);
  const auto words = [](float steps) { return "Interface " + std::to_string(static_cast<int>(steps) * 5) + " %"; };
  // The slider counts steps of 5 %, so 15 to 30 means 75 % to 150 %, and a kept scale of 1.0
  // starts at step 20. No handler goes through row(), whose wrapper would drop the step this one
  // needs; it is set on the returned slider instead.
  Ref<Slider> slider = row(panel, index, words, Slider(15, 30, std::round(kept * 20.0f), true), false, {});
  // `file` is captured by value because the handler outlives this function.
  slider->onValueChanged = [&app, ui, file](float steps) {
    if (ui) ui->setInterfaceScale(steps / 20.0f);
    // A failed write is only logged: the new scale stays in effect for this run.
    if (const Status saved = saveInterfaceScale(file, steps / 20.0f); !saved)
      app.log().info("interface scale not kept: {}", saved.error());
  };
}

}  // namespace

void buildSettings(Multiplayer& m, SceneObject& canvas, AnimazioneUI& menuPanels) {
  buildSounds(m);
  addEventCues(m);
  Scene& s = m.scene();
  SceneObject& panel = s.create("Impostazioni", &canvas);
  UIRect::stretch(panel);
  panel.add<Panel>(menuPanels.object().get<AnimationController>(), "Impostazioni", glm::vec2(0.0f, 720.0f));
  panel.add<FitBox>(kScreenDesign);
  // Everything stands on the background, so that no window shape pulls them apart.
  SceneObject& back = s.create("Sfondo", &panel);
  back.add<UIRect>(glm::vec2(0.5f), glm::vec2(0.0f), kBackground);
  back.add<UIImage>(Color{0.1f, 0.12f, 0.2f, 0.92f});
  SceneObject& title = s.create("Titolo", &back);
  title.add<UIRect>(glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 32.0f), glm::vec2(600.0f, 50.0f));
  title.add<UIText>("Settings", 40.0f);
  // Must be on the same object as the Panel, which SaveOnClose looks up there each frame.
  panel.add<SaveOnClose>().match = &m;

  const std::vector<std::string>& levels = m.app().device().qualityNames();
  auto& imp = m.interface().Impostazioni;
  imp.SliderMusica = row(back, 0, musicWords, Slider(0, 10, 10, true), false, [&m] { m.RegolaMusica(); });
  imp.SliderSuoni = row(back, 1, effectsWords, Slider(0, 10, 10, true), false, [&m] { m.RegolaSuoni(); });
  // The top of the range is the last index of the quality names, so four names give 0 to 3. The
  // caption holds the list by reference, so it relies on the device's list staying alive.
  imp.SliderGrafica = row(
      back, 2, [&levels](float v) { return qualityWords(levels, v); },
      Slider(0, static_cast<float>(levels.size() - 1), 3, true), false, [&m] { m.RegolaQualita(); });
  imp.SliderFPS = row(back, 3, frameRateWords, Slider(0, 1, 1, true), true, [&m] { m.RegolaFPS(); });
  // No handler: moving this switch calls nothing, and its state is there to be read through
  // `imp.SliderPing`.
  imp.SliderPing = row(back, 4, pingWords, Slider(0, 1, 0, true), true, {});

  SceneObject& close = s.create("Chiudi", &back);
  close.add<UIRect>(glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -32.0f), glm::vec2(220.0f, 48.0f));
  close.add<UIImage>(Color{0.3f, 0.35f, 0.5f, 1});
  close.add<Button>([&menuPanels] { menuPanels.ChiudiImpostazioni(); });
  auto& wayBack = close.add<CancelButton>();
  SceneObject& caption = s.create("Testo", &close);
  UIRect::stretch(caption);
  caption.add<UIText>("Back", 30.0f);
  interfaceRow(back, 5);
  keyRow(back, 6, wayBack);
}

}  // namespace party::content
