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
#include "tests/content/ScreenBoxes.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

using test::overlap;
using test::projectedBox;

// Through the countdown of a first round, at the common window shapes from a phone held upright
// to a wide monitor, at the usual and the largest interface scale: the countdown's number and its
// level lines stay clear of the own avatar.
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
  constexpr std::array<glm::ivec2, 6> kScreens{
      {{1280, 720}, {1920, 1080}, {800, 600}, {1024, 768}, {2560, 1080}, {720, 1280}}};
  int checked = 0;
  while (m.phase() == Multiplayer::Phase::Countdown) {
    for (glm::ivec2 screen : kScreens)
      for (float scale : {1.0f, 1.5f}) {
        renderer.setSilentScreenSize(screen);
        ui.setInterfaceScale(scale);
        const Camera* camera = renderer.mainCamera();
        ASSERT_NE(camera, nullptr);
        const Rect own = projectedBox(*camera, screen, avatar);
        for (const char* name : {"TempoColldownStart", "NomeLivello", "Guida"}) {
          const SceneObject* box = app.scene().find(name);
          ASSERT_NE(box, nullptr) << name;
          const auto rect = ui.screenRect(*box);
          if (!rect) continue;
          EXPECT_FALSE(overlap(*rect, own))
              << name << " at " << screen.x << "x" << screen.y << ", " << scale * 100 << " %: box " << rect->min.x
              << "," << rect->min.y << " " << rect->size.x << "x" << rect->size.y << ", avatar " << own.min.x << ","
              << own.min.y << " " << own.size.x << "x" << own.size.y;
          ++checked;
        }
      }
    sim.run(0.5);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace party
