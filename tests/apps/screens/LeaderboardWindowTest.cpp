/*
 * Runs the real client in a window, opens the leaderboard through its button, fills it with
 * made-up results and judges the screen by single pixels of the rendered frame. Each pixel is
 * picked from where an object is laid out, a few units inside its edge, so the checks follow the
 * layout and need no stored picture. The normal screen is shot first and the error notice switched
 * on afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/services/ClassificaOnline.h"
#include "platform/backend/Backend.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The leaderboard screen in a 1280 x 720 window, its texts filled as the server's answers fill them.
TEST(LeaderboardWindow, TheOwnRowStandsOutBelowTheTopTenAndTheNoticeShowsInRed) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  // Declared before the client, so it is destroyed after it and the directory handed to the
  // options outlasts the client.
  test::TempDir dir;
  content::GameClientOptions o;
  o.app = test::testOptions(dir.path());
  o.headless = false;
  content::GameClient client = content::makeGameClient(std::move(o));
  ASSERT_NE(client.gl, nullptr);
  client.gl->keepFrames(true);
  App& app = *client.app;
  app.frame();
  auto& board = *client.match->object().get<ClassificaOnline>();
  app.scene().find("BottoneClassifica")->get<Button>()->click();
  LeaderboardResult top;
  // The last values run 40, 37 and so on down to 13, so the own entry's 2 stays under all ten.
  for (int i = 0; i < 10; ++i) top.entries.push_back({"Player" + std::to_string(i + 1), i, 40 - 3 * i});
  board.PrendiClassifica1(top);
  board.PrendiClassifica2({"Ada", 4711, 2});
  for (int i = 0; i < 60; ++i) app.frame();  // the panel has slid in

  const auto rect = [&](const char* name) { return *app.get<UiService>().screenRect(*app.scene().find(name)); };
  const auto pixel = [&](const Image& shot, glm::vec2 p) {
    // Four values a pixel, row by row: (8, 2) in a 1280-wide frame starts at (2 * 1280 + 8) * 4 =
    // 10272. The point has to lie inside the frame.
    const auto* px = &shot.rgba[(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(shot.width) +
                                 static_cast<std::size_t>(p.x)) * 4];
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  const auto shoot = [&](const std::string& name) {
    const char* keep = std::getenv("PARTY_SCREENSHOT_DIR");
    EXPECT_TRUE(writePng(std::filesystem::path(keep ? keep : dir.path().string()) / (name + ".png"),
                         client.gl->lastFrame())
                    .ok());
    return client.gl->lastFrame();
  };

  const Image shot = shoot("leaderboard");
  const Rect own = rect("RigaClassificaPropria"), card = rect("SfondoClassifica");
  const auto band = pixel(shot, {own.min.x + 8, own.center().y});
  EXPECT_GT(band[2], band[0] + 40) << "the own row's band is blue";
  const auto back = pixel(shot, {card.min.x + 8, card.min.y + 8});
  // The three channels add up to 765 at most; below 120 they average under 40.
  EXPECT_LT(back[0] + back[1] + back[2], 120) << "a dark card under the light text";
  EXPECT_EQ(board.PosizionePropria->text, "4711°");

  board.ErroreCaricamentoClassifica->setActive(true);
  app.frame();
  const Image failed = shoot("leaderboard-error");
  const Rect notice = rect("ErroreCaricamentoClassifica");
  const auto red = pixel(failed, {notice.min.x + 6, notice.center().y});
  EXPECT_GT(red[0], red[1] + 80) << "the notice is red";
}

}  // namespace
}  // namespace party
