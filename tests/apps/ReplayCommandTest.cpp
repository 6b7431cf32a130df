#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <stb_image.h>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

struct Ran {
  int exit = -1;
  std::string out;  // standard output and error together
};

Ran party(const std::string& args) {
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(PARTY_BIN) + " " + args + " 2>&1";
  Ran run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) run.out += buf.data();
  const int status = pclose(pipe);
  // pclose gives a wait status, from which the real exit code is taken: 512 becomes 2. A process
  // ended by a signal gives -1, so a crash cannot pass for the refusal code 2.
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Binary mode and a string built from iterators keep zero bytes and line endings as they are, so
// an edited copy differs from the recording only where the test changed it.
std::string bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void write(const std::filesystem::path& file, const std::string& b) { std::ofstream(file, std::ios::binary) << b; }

// A client alone gets its bots after 30 s; by 60 s the first round is under way.
class ReplayCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const Ran sim = party("sim --clients 1 --seconds 60 --seed 4 --record " + (dir.path() / "recs").string() +
                          " --data-dir " + (dir.path() / "data").string());
    // A fatal failure in SetUp keeps the test body from running, so no test works on a recording
    // that was not made.
    ASSERT_EQ(sim.exit, 0) << sim.out;
    // Cuts out the client's state from its opening brace up to, but not including, the newline, to
    // be searched for later as plain text.
    const std::size_t from = sim.out.find("{\"client\":1");
    simLine = sim.out.substr(from, sim.out.find('\n', from) - from);
    rec = dir.path() / "recs" / "client1.rec";
  }
  test::TempDir dir;
  std::filesystem::path rec;
  std::string simLine;  // the client's state as the simulator printed it
};

TEST_F(ReplayCommand, VerifyReRunsTheRecordingAndRefusesFilesItCannotTrust) {
  const Ran ok = party("replay " + rec.string() + " --headless --verify");
  EXPECT_EQ(ok.exit, 0) << ok.out;
  EXPECT_NE(ok.out.find("replay: the replay reaches the recorded results"), std::string::npos) << ok.out;
  // Mid-match, with no result yet: the whole state line, as the simulator printed it, is the check.
  EXPECT_NE(ok.out.find(simLine), std::string::npos) << ok.out;

  const std::string good = bytes(rec);
  std::string other = good;
  // The byte at offset 8 carries the format version, as the expected message shows: writing 7
  // there makes the game report version 7.
  other[8] = 7;
  std::string flipped = good;
  // Flipping a single bit keeps the file's length, so the length gives nothing away and the
  // block's checksum has to catch it.
  flipped[20] = static_cast<char>(flipped[20] ^ 0x10);  // inside the first block's packed bytes
  // Each altered copy is paired with the reason it must be refused for. The cut file's message is
  // matched only up to the block number, which depends on how long the recording is.
  const struct {
    std::string name, content, message;
  } bad[] = {
      {"other-version.rec", other, "this recording is version 7; this game reads version 1"},
      {"cut.rec", good.substr(0, good.size() - 10), "the recording is cut short in block"},
      {"flipped.rec", flipped, "the recording is damaged: block 1 does not match its checksum"},
  };
  for (const auto& b : bad) {
    write(dir.path() / b.name, b.content);
    const Ran refused = party("replay " + (dir.path() / b.name).string() + " --verify");
    // Exit code 2 sets a refused file apart from a replay that succeeded and from a crash.
    EXPECT_EQ(refused.exit, 2) << b.name;
    EXPECT_NE(refused.out.find(b.message), std::string::npos) << b.name << ": " << refused.out;
  }
}

// The window's last frame, from the replay's own view of round 1.
std::unique_ptr<unsigned char, decltype(&stbi_image_free)> replayFrame(const test::TempDir& dir,
                                                                       const std::filesystem::path& rec, int view,
                                                                       int& w, int& h) {
  const auto shot = dir.path() / ("replay" + std::to_string(view) + ".png");
  const std::string replay = "replay " + rec.string() + " --round 1 --view " + std::to_string(view) +
                             " --frames 10 --screenshot " + shot.string();
  const int ran = std::system(("xvfb-run -a -s '-screen 0 1280x720x24' sh -c 'ASAN_OPTIONS=detect_leaks=0 "
                               "SDL_AUDIODRIVER=dummy " +
                               std::string(PARTY_BIN) + " " + replay + "'")
                                  .c_str());
  EXPECT_EQ(ran, 0);
  int channels = 0;
  return {stbi_load(shot.c_str(), &w, &h, &channels, 3), stbi_image_free};
}

// Points of a coarse grid over rows top..bottom that differ from the top left corner's colour:
// a drawn level has many, an empty sky none.
int distinctColours(const unsigned char* px, int w, int top, int bottom) {
  const auto bright = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 3;
    return p[0] + p[1] + p[2];
  };
  int distinct = 0;
  for (int y = top; y < bottom; y += 9)
    for (int x = 0; x < w; x += 9) distinct += std::abs(bright(x, y) - bright(0, 0)) > 40;
  return distinct;
}

TEST_F(ReplayCommand, TheWindowPlaysARoundFromAPlayersViewWithTheControlsShown) {
  int w = 0, h = 0;
  const auto px = replayFrame(dir, rec, 2, w, h);
  ASSERT_TRUE(px);
  ASSERT_EQ(w, 1280);
  const auto at = [&](int x, int y) { return px.get() + (static_cast<std::size_t>(y) * w + x) * 3; };
  const auto bright = [&](int x, int y) { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; };
  // The level is drawn: many colours, not one flat clear colour.
  EXPECT_GT(distinctColours(px.get(), w, 0, h), 500);
  // The controls' strip along the bottom: a dark band with white letters in it.
  int white = 0, dark = 0;
  for (int x = 30; x < 1250; ++x)
    for (int y = 684; y < 708; ++y) {
      white += bright(x, y) > 600;
      dark += bright(x, y) < 250;
    }
  EXPECT_GT(white, 500);
  EXPECT_GT(dark, 10000);
}

// Started on the free camera at a round, the view is over that round's level, not the sky above
// the menu where the game's camera was before the jump.
TEST_F(ReplayCommand, AFreeCameraStartedAtARoundLooksAtItsLevel) {
  int w = 0, h = 0;
  const auto px = replayFrame(dir, rec, 5, w, h);
  ASSERT_TRUE(px);
  ASSERT_EQ(h, 720);
  // Rows between the status strip and the countdown's number, where no box of the interface is.
  EXPECT_GT(distinctColours(px.get(), w, 230, 370), 500);
}

}  // namespace
}  // namespace party
