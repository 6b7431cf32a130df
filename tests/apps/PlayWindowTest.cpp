/*
 * Runs the built game as a separate process and judges it by exit status, printed text and a
 * screenshot. The first test holds the screenshot against a rectangle taken from a second,
 * in-process client that lays out the same menu, so both must work on a 1280 x 720 screen. The
 * others cover starts without a display, headless and not.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "content/client/GameClient.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChildProcess.h"

namespace party {
namespace {

struct Png {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};
  // Pixels lie row by row, four bytes each: in a 1280 wide image (10, 2) starts at byte (2 * 1280
  // + 10) * 4 = 10280. Coordinates are not checked, so callers must stay inside the image.
  const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

Png load(const std::filesystem::path& file) {
  Png p;
  int channels = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, which the stride in at() relies on.
  // A file that cannot be read leaves the pointer null, so test it before use.
  p.pixels.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 4));
  return p;
}

// The green of the menu's "Play" button.
bool isPlayGreen(const unsigned char* px) { return px[0] < 80 && px[1] > 130 && px[1] < 200 && px[2] < 120; }

// Runs `party play` with these arguments, on a virtual 1280 x 720 display when asked. The GL
// driver and D-Bus keep allocations past exit, so leak checks stay with the in-process tests.
int play(const std::string& args, bool display) {
  std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) + " play " + args;
  // The whole command sits between single quotes, so args must not contain one; the variables in
  // front of it then reach the game inside the virtual display.
  if (display) command = "xvfb-run -a -s '-screen 0 1280x720x24' sh -c '" + command + "'";
  // The raw wait status, not the exit code: compare it with 0 only.
  return std::system(command.c_str());
}

// Where the layout puts the "Play" button on a 1280 x 720 screen.
Rect playButton(const std::filesystem::path& dir) {
  content::GameClientOptions o;
  o.app = test::testOptions(dir);
  content::GameClient c = content::makeGameClient(std::move(o));
  for (int f = 0; f < 60; ++f) c.app->frame();  // the menu panel has slid in
  auto r = c.app->get<UiService>().screenRect(*c.app->scene().find("Play"));
  check(r.has_value(), "the Play button is laid out");
  return *r;
}

TEST(PlayWindow, TheMenuShowsWithItsPlayButtonWhereItsRectangleSays) {
  test::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  ASSERT_EQ(play("--frames 90 --screenshot " + shot.string() + " --data-dir " + (dir.path() / "data").string(), true), 0);
  const Png png = load(shot);
  ASSERT_TRUE(png.pixels);
  ASSERT_EQ(png.width, 1280);
  ASSERT_EQ(png.height, 720);

  int distinct = 0;
  const unsigned char* first = png.at(0, 0);
  // Every seventh pixel each way gives 183 * 103 = 18849 samples; one counts when its channel
  // differences from the corner add up to more than 30.
  for (int y = 0; y < png.height; y += 7)
    for (int x = 0; x < png.width; x += 7)
      if (std::abs(png.at(x, y)[0] - first[0]) + std::abs(png.at(x, y)[1] - first[1]) +
              std::abs(png.at(x, y)[2] - first[2]) >
          30)
        ++distinct;
  EXPECT_GT(distinct, 1000) << "one flat colour";

  const Rect r = playButton(dir.path() / "layout");
  const int cy = static_cast<int>(r.center().y);
  const int left = static_cast<int>(r.min.x), right = static_cast<int>(r.max().x);
  const int top = static_cast<int>(r.min.y), bottom = static_cast<int>(r.max().y);
  // Four probes lie 6 pixels inside the edges and four 6 pixels outside, which bounds how far the
  // drawn button may stray from its rectangle. Those at the top and bottom keep 30 pixels from the
  // sides, away from the corners.
  EXPECT_TRUE(isPlayGreen(png.at(left + 6, cy)));
  EXPECT_TRUE(isPlayGreen(png.at(right - 6, cy)));
  EXPECT_TRUE(isPlayGreen(png.at(left + 30, top + 6)));
  EXPECT_TRUE(isPlayGreen(png.at(right - 30, bottom - 6)));
  EXPECT_FALSE(isPlayGreen(png.at(left - 6, cy)));
  EXPECT_FALSE(isPlayGreen(png.at(right + 6, cy)));
  EXPECT_FALSE(isPlayGreen(png.at(left + 30, top - 6)));
  EXPECT_FALSE(isPlayGreen(png.at(right - 30, bottom + 6)));
}

TEST(PlayWindow, HeadlessPlayRunsItsFramesWithoutADisplay) {
  test::TempDir dir;
  const std::string data = " --data-dir " + (dir.path() / "data").string();
  EXPECT_EQ(play("--headless --frames 5" + data, false), 0);
  EXPECT_NE(play("--headless --frames 5 --screenshot " + (dir.path() / "x.png").string() + data, false), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

TEST(PlayWindow, WithoutADisplayPlaySaysSoAndFails) {
  test::TempDir dir;
  const std::vector<std::vector<std::string>> sessions{
      {"DISPLAY", "WAYLAND_DISPLAY"},                  // a terminal over SSH
      {"DISPLAY=:97", "WAYLAND_DISPLAY"},              // a display that is not there
      {"DISPLAY", "WAYLAND_DISPLAY=wayland-absent"}};  // nor here
  // Copied by value, because the settings shared by the sessions are appended to each list.
  for (std::vector<std::string> env : sessions) {
    env.insert(env.end(), {"SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + dir.path().string(), "SDL_AUDIODRIVER=dummy",
                           "ASAN_OPTIONS=detect_leaks=0"});
    test::ChildProcess play({PARTY_BIN, "play", "--frames", "3000", "--data-dir", (dir.path() / "data").string()}, env);
    EXPECT_EQ(play.finish(std::chrono::seconds(60)), 1) << env[0] << " " << env[1] << ":\n" << play.output();
    EXPECT_NE(play.output().find("play: no display found ("), std::string::npos) << play.output();
    EXPECT_NE(play.output().find("--headless"), std::string::npos) << play.output();
    EXPECT_NE(play.output().find("xvfb-run -a"), std::string::npos) << play.output();
    EXPECT_EQ(play.output().find("accounts: serving"), std::string::npos) << "nothing started: " << play.output();
  }
}

}  // namespace
}  // namespace party
