#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/window/ClientServices.h"

namespace party {
namespace {

// 200 interface elements in 40 rows of five: image, text, button with a label, slider, ring.
void fillCanvas(Scene& scene) {
  SceneObject& canvas = scene.create("Canvas");
  canvas.add<Canvas>();
  for (int row = 0; row < 40; ++row) {
    const float y = 10.0f + static_cast<float>(row) * 17.0f;
    const auto at = [&](const std::string& name, float x, float w) -> SceneObject& {
      SceneObject& o = scene.create(name, &canvas);
      o.add<UIRect>(glm::vec2(0.0f), glm::vec2(x, y), glm::vec2(w, 16));
      return o;
    };
    at("Image", 80, 150).add<UIImage>(colors::grey).setFillAmount(0.7f);
    at("Text", 300, 200).add<UIText>("Punti " + std::to_string(row * 20), 14.0f);
    SceneObject& button = at("Button", 550, 180);
    button.add<UIImage>(colors::yellow).cornerRadius = 4;
    button.add<Button>();
    at("Slider", 800, 220).add<Slider>(0.0f, 10.0f, static_cast<float>(row % 10), true);
    UIImage& ring = at("Ring", 1000, 16).add<UIImage>(colors::cyan, UIImage::Shape::Ring);
    ring.fill = UIImage::Fill::Radial;
    ring.setFillAmount(static_cast<float>(row) / 40.0f);
  }
}

void ui_frame_us(benchmark::State& state) {
  AppOptions o;
  o.printLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-ui";
  App app(o);
  ClientServices s = makeClientServices(app, true);
  fillCanvas(app.scene());
  app.frame();
  Font& font = s.renderer.font();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.buildOverlay(font));
}
BENCHMARK(ui_frame_us)->Name("ui.frame_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
