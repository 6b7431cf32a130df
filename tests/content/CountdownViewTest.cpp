#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// The own avatar's outline on the screen, in window pixels, as the main camera shows it.
Rect projectedBox(const Camera& camera, glm::ivec2 screen, const SceneObject& avatar) {
  const glm::mat4 toClip = camera.projection(static_cast<float>(screen.x) / static_cast<float>(screen.y)) * camera.view();
  glm::vec2 lo(1e9f), hi(-1e9f);
  const Vec3 at = avatar.transform().position();
  for (float x : {-0.45f, 0.45f})
    for (float y : {0.0f, 2.0f})
      for (float z : {-0.45f, 0.45f}) {
        const glm::vec4 clip = toClip * glm::vec4(at + Vec3(x, y, z), 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 pixel{(ndc.x + 1) / 2 * static_cast<float>(screen.x), (1 - ndc.y) / 2 * static_cast<float>(screen.y)};
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
      }
  return {lo, hi - lo};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Through the countdown of a first round, at the common window shapes from a phone held upright
// to a wide monitor: the countdown's number and its level lines stay clear of the own avatar.
TEST(CountdownView, TheCountdownNeverCoversTheOwnAvatarAtAnyWindowSize) {
  test::TempDir dir;
  Simulation::Options o;
  o.seed = 2;
  o.dataDir = dir.path();
  o.levels = {0, 1, 2};
  Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.phase() == Multiplayer::Phase::Countdown; }, 80.0));
  sim.run(0.5);
  App& app = *sim.client(0).app;
  auto& renderer = app.get<Renderer>();
  auto& ui = app.get<UiService>();
  const SceneObject& avatar = *m.avatarOf(m.seats().NumGiocatore);
  constexpr std::array<glm::ivec2, 6> kScreens{{{1280, 720}, {1920, 1080}, {800, 600}, {1024, 768}, {2560, 1080}, {720, 1280}}};
  int checked = 0;
  while (m.phase() == Multiplayer::Phase::Countdown) {
    for (glm::ivec2 screen : kScreens) {
      renderer.setSilentScreenSize(screen);
      const Camera* camera = renderer.mainCamera();
      ASSERT_NE(camera, nullptr);
      const Rect own = projectedBox(*camera, screen, avatar);
      for (const char* name : {"TempoColldownStart", "NomeLivello", "Guida"}) {
        const SceneObject* box = app.scene().find(name);
        ASSERT_NE(box, nullptr) << name;
        const auto rect = ui.screenRect(*box);
        if (!rect) continue;
        EXPECT_FALSE(overlap(*rect, own)) << name << " at " << screen.x << "x" << screen.y << ": box " << rect->min.x << ","
                                          << rect->min.y << " " << rect->size.x << "x" << rect->size.y << ", avatar "
                                          << own.min.x << "," << own.min.y << " " << own.size.x << "x" << own.size.y;
        ++checked;
      }
    }
    sim.run(0.5);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace party
