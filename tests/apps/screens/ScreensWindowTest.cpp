/*
 * Walks one windowed client through the level draw, the countdown, play, the round's results and
 * the match end, and checks a screenshot of each. No match is played: the fixture disables the
 * match's own controller, and a helper for each phase sets the flags, texts and scores that the
 * screens show. Each helper after the first clears the flag that the one before it set, so they
 * have to be called in that order, with frames run in between for the change to reach the picture.
 * The shots are checked at chosen pixels first and then compared with each other, so that no two
 * phases may look alike.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "content/client/GameClient.h"
#include "content/screens/PlayHud.h"
#include "game/match/Multiplayer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"

// This binary opens a real GL context, whose driver keeps allocations past exit.
extern "C" const char* __asan_default_options() {
  // AddressSanitizer finds this function by its plain C name at start-up; options given in the
  // ASAN_OPTIONS environment variable still override it.
  return "detect_leaks=0";
}

namespace party {
namespace {

using Pixel = std::array<int, 3>;

// One client in a 1280 x 720 window, its screens driven by setting the match's fields the way
// the phases do.
class ScreensWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so the
    // body may count on a client with a renderer.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    content::GameClientOptions o;
    o.app = test::testOptions(dir_.path());
    o.headless = false;
    client_ = content::makeGameClient(std::move(o));
    ASSERT_NE(client_.gl, nullptr);
    client_.gl->keepFrames(true);
    frames(2);
    // The phases stay as the test sets them: the screens are under test, not the controller.
    m().setEnabled(false);
    // Offline, the connection would fail in the middle of the faked match and put up its notice.
    client_.app->get<NetClient>().disconnect();
    // Slots 2 to 4 are bots, to match what seatAvatars spawns: Pg10 for slot 1, then Bot2, Bot3
    // and Bot4.
    changeSeats(m(), [&](Seats& st) { st.Bot[Slot(2)] = st.Bot[Slot(3)] = st.Bot[Slot(4)] = true; });
    seatAvatars();
    frames(1);  // the avatars have written their names; these stand for the room's nicknames
    const std::array<const char*, 4> names{"Ada", "Bot2", "Bot3", "Bot4"};
    for (std::size_t i = 0; i < 4; ++i) m().interface().NomiPgT[i]->text = names[i];
  }

  Multiplayer& m() { return *client_.match; }
  Scene& scene() { return client_.app->scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }
  SceneObject& object(const char* name) {
    SceneObject* o = scene().find(name);
    check(o != nullptr, "the scene has the object");
    return *o;
  }
  Rect rectOf(const SceneObject& o) {
    auto r = client_.app->get<UiService>().screenRect(o);
    check(r.has_value(), "the object is laid out");
    return *r;
  }
  // Rows lie one after another with four values a pixel, the fourth left out here. Point (5, 2) in
  // a 1280-wide frame starts at (2 * 1280 + 5) * 4 = 10260. Fractions are cut off and nothing
  // checks the range, so the point has to lie inside the frame.
  Pixel at(const Image& shot, glm::vec2 p) const {
    const auto* px = &shot.rgba[(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(shot.width) +
                                 static_cast<std::size_t>(p.x)) *
                                4];
    return {px[0], px[1], px[2]};
  }
  // The frame on screen now, also written out for a person to look at.
  Image shoot(const std::string& name) {
    const Image& shot = client_.gl->lastFrame();
    const char* keep = std::getenv("PARTY_SCREENSHOT_DIR");
    const std::filesystem::path file = std::filesystem::path(keep ? keep : dir_.path().string()) / (name + ".png");
    EXPECT_TRUE(writePng(file, shot).ok()) << file;
    // Returned by value, so the caller's picture stays as it is while later frames are drawn.
    return shot;
  }

  // Four figures on the podium, as after the spawn of the seated phase.
  void seatAvatars() {
    // Pos is indexed by Slot, which counts from 1, while this array counts from 0; hence the slot
    // - 1 below.
    const std::array<Ref<SceneObject>, 4> seats{m().interface().Pos[Slot(1)], m().interface().Pos[Slot(2)],
                                                m().interface().Pos[Slot(3)], m().interface().Pos[Slot(4)]};
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string name = slot == 1 ? "Pg10" : "Bot" + std::to_string(slot);
      scene().spawn(name, seats[static_cast<std::size_t>(slot - 1)]->transform().position());
    }
  }
  AnimationController& avatarAnimation(int slot) {
    // Looked up by tag and not by the spawned name: the avatar spawned as Bot2 has to answer to
    // Pg2.
    SceneObject* avatar = scene().findWithTag("Pg" + std::to_string(slot));
    check(avatar != nullptr, "the avatar is seated");
    return *avatar->get<AnimationController>();
  }

  void draw(int lit, int played) {
    setFlag(m(), &PhaseFlags::PartitaIniziata, false);
    setFlag(m(), &PhaseFlags::SelezioneLivello, true);
    m().interface().GraficaMenu.TempoCooldownLivelli->text = "Random level in 0...";
    // One icon is white and the rest grey. The played mark below is only ever switched on, so a
    // second call with another level would leave the first one marked too.
    for (std::size_t k = 0; k < m().interface().GraficaMenu.Lv.size(); ++k)
      m().interface().GraficaMenu.Lv[k]->color = static_cast<int>(k) == lit ? colors::white : colors::grey;
    m().interface().GraficaMenu.LvFatti[static_cast<std::size_t>(played)]->setActive(true);
  }
  void countdown(const char* shown) {
    setFlag(m(), &PhaseFlags::SelezioneLivello, false);
    setFlag(m(), &PhaseFlags::IniziaRound, true);
    m().interface().GraficaMenu.TempoColldownStart->text = shown;
    // The guide is picked by the LivelloSel in the match state at this moment, so the test sets
    // the level before it calls this.
    m().interface().GraficaMenu.GuidaLivello->text =
        m().interface().GuidaLivello[static_cast<std::size_t>(m().state().LivelloSel)];
  }
  // What the start of play switches on, with scores as the round would show them.
  void play(const std::array<const char*, 4>& scores, const char* seconds) {
    setFlag(m(), &PhaseFlags::IniziaRound, false);
    setFlag(m(), &PhaseFlags::RoundInCorso, true);
    changeState(m(), [&](MatchState& st) { st.TempoSelLivello = -3.0f; });
    for (int slot = 1; slot <= 4; ++slot) {
      SceneObject& box = object(("Punt" + std::to_string(slot)).c_str());
      box.get<UIImage>()->setEnabled(true);
      // The score is a text on a child of the box, with a switch of its own: enabling the box's
      // image does not enable it, and results has to switch off both.
      UIText* score = box.getInChildren<UIText>();
      score->setEnabled(true);
      score->text = scores[static_cast<std::size_t>(slot - 1)];
    }
    object("Tempo").get<UIText>()->setEnabled(true);
    UIText* timer = object("TempoSecondi").getInChildren<UIText>();
    timer->setEnabled(true);
    timer->text = seconds;
    object("SkillPugno").get<UIImage>()->setEnabled(true);
    object("Anello").get<UIImage>()->setEnabled(true);
    object("Anello").get<UIImage>()->setFillAmount(0.6f);
  }
  // What the round's end switches off again.
  void results(const std::array<int, 4>& before, const std::array<int, 4>& points, float counted) {
    setFlag(m(), &PhaseFlags::RoundInCorso, false);
    setFlag(m(), &PhaseFlags::CalcoloPunti, true);
    for (const char* name : {"Punt1", "Punt2", "Punt3", "Punt4", "SkillPugno", "Anello"}) {
      object(name).get<UIImage>()->setEnabled(false);
      // Only the four score boxes lose their text here; the name test leaves out any text found
      // under the other two images.
      if (UIText* t = object(name).getInChildren<UIText>(); t && std::string(name).starts_with("Punt"))
        t->setEnabled(false);
    }
    object("Tempo").get<UIText>()->setEnabled(false);
    object("TempoSecondi").getInChildren<UIText>()->setEnabled(false);
    for (std::size_t i = 0; i < 4; ++i) {
      changeState(m(), [&](MatchState& st) { st.PuntRound.values[i] = points[i]; });
      changeState(m(), [&](MatchState& st) { st.PuntTotali.values[i] = before[i] + points[i]; });
      changeState(m(), [&](MatchState& st) {
        // The total as far as it has been counted up. With 40 before, 80 points and counted at
        // 0.5, PuntTotali is 120 while this is 40 + 0.5 * 80 = 80, which is also the text shown
        // below. At counted 1 the two are equal.
        st.PuntTotaliAnim.values[i] = static_cast<float>(before[i]) + counted * static_cast<float>(points[i]);
      });
      m().interface().Round.PuntRoundT[i]->text = "+" + std::to_string(points[i]);
      m().interface().Round.PuntT[i]->text = std::to_string(static_cast<int>(m().state().PuntTotaliAnim.values[i]));
    }
    // Exactly 80 points make a winner here, not the highest score of the four, so the caller has
    // to give 80 to the slot that should celebrate.
    for (int slot = 1; slot <= 4; ++slot)
      avatarAnimation(slot).setTrigger(points[static_cast<std::size_t>(slot - 1)] == 80 ? "Vittoria" : "Sconfitta");
  }
  void matchEnd() {
    setFlag(m(), &PhaseFlags::CalcoloPunti, false);
    setFlag(m(), &PhaseFlags::PartitaFinita, true);
    // As the match opens the final results, on the menu panels' controller.
    m().interface().GraficaMenu.CameraUI->get<AnimationController>()->setBool("PartitaFinita", true);
    // Fixed texts, not worked out from the totals that results left behind: slot 1 reads 3°
    // whatever it scored.
    const std::array<const char*, 4> places{"3°", "1°", "4°", "2°"};
    for (std::size_t i = 0; i < 4; ++i) m().interface().Round.PosPgPartitaTerminata[i]->text = places[i];
    m().interface().Round.Posizione->text = "you finished third";
    m().interface().Round.SoldiRoundFinito->text = "+30";
    m().interface().Round.SoldiTotRoundFinito->text = "1215";
    m().interface().Round.GemmeTotRoundFinito->text = "12";
  }

  // The directory comes before the client, as members are destroyed in reverse order: the client
  // goes first, while its directory still exists.
  test::TempDir dir_;
  content::GameClient client_;
};

// The tolerance is for the three channels together, not for each. Against white, (240, 245, 240)
// is off by 15 + 10 + 15 = 40 and just passes; one more step in any channel fails.
bool near(const Pixel& p, const Pixel& want, int tolerance = 40) {
  return std::abs(p[0] - want[0]) + std::abs(p[1] - want[1]) + std::abs(p[2] - want[2]) <= tolerance;
}

// Share of sampled pixels that differ clearly between two frames.
double difference(const Image& a, const Image& b) {
  // Every fifth pixel both ways: 256 * 144 = 36864 samples in a 1280 x 720 frame. The inner loop's
  // step counts each of them, differing or not. Both frames must be the same size, since the index
  // worked out from the first is used on the second.
  int differ = 0, total = 0;
  for (int y = 0; y < a.height; y += 5)
    for (int x = 0; x < a.width; x += 5, ++total) {
      const auto i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4;
      if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
              std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
          40)
        ++differ;
    }
  return static_cast<double>(differ) / total;
}

// How many of the sampled pixels stand out from the frame's top-left colour.
int detail(const Image& shot) {
  // The corner pixel stands for the background, so a frame of one flat colour gives 0. A 1280 x
  // 720 frame has 183 * 103 = 18849 samples, and the 2000 asked for in the test is a little over a
  // tenth of them.
  const Pixel first{shot.rgba[0], shot.rgba[1], shot.rgba[2]};
  int n = 0;
  for (int y = 0; y < shot.height; y += 7)
    for (int x = 0; x < shot.width; x += 7) {
      const auto i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 4;
      if (!near({shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]}, first, 30)) ++n;
    }
  return n;
}

TEST_F(ScreensWindow, DrawCountdownPlayResultsAndMatchEndEachShowTheirOwnScreen) {
  std::map<std::string, Image> shots;

  changeState(m(), [&](MatchState& st) { st.LivelloSel = 0; });
  draw(0, 2);
  frames(30);
  shots["draw"] = shoot("draw");
  {
    const Image& shot = shots["draw"];
    // Rectangles come from the live scene and pixels from the stored shot, so they have to be read
    // before the next phase moves anything.
    const Rect lit = rectOf(object("Lv0")), dim = rectOf(object("Lv1")), played = rectOf(object("Lv2"));
    // The icon's own colour shows in the margin beside its picture.
    EXPECT_TRUE(near(at(shot, {lit.min.x + 5, lit.center().y}), {255, 255, 255}));
    EXPECT_TRUE(near(at(shot, {dim.min.x + 5, dim.center().y}), {128, 128, 128}));
    // A played level is shaded over.
    EXPECT_LT(at(shot, {played.min.x + 5, played.min.y + 20})[0], 90);
  }

  // The ball's guide is the longest, on two lines.
  changeState(m(), [&](MatchState& st) { st.LivelloSel = 7; });
  countdown("3");
  frames(30);
  shots["countdown"] = shoot("countdown");
  // No helper writes this text, so the screen itself has to show the name that belongs to level 7.
  EXPECT_EQ(object("NomeLivello").get<UIText>()->text, "Ball");

  play({"12", "-3", "0", "7"}, "31");
  frames(30);
  shots["play"] = shoot("play");
  {
    const Image& shot = shots["play"];
    const Rect box = rectOf(object("Punt1"));
    // Sampled near the top right corner, 6 in from the side and 10 down.
    EXPECT_TRUE(near(at(shot, {box.max().x - 6, box.min.y + 10}), {219, 38, 38}, 60)) << "slot 1's box in red";
  }

  // The totals become 120, 120, 40 and 120; half counted, the screen shows 80, 100, 30 and 90.
  // Only slot 1 gets the 80 points that trigger the winner's animation.
  results({40, 80, 20, 60}, {80, 40, 20, 60}, 0.5f);
  frames(40);
  shots["results"] = shoot("results");
  {
    const Image& shot = shots["results"];
    // Slot 1 shows 80 of 240 so far: its bar covers the first third of its track.
    const Rect track = rectOf(*object("Riga1").findChild("Barra"));
    const float y = track.center().y;
    // The bar should end at 80 / 240, a third of the track, so 0.25 lies on it and 0.45 beyond it.
    // A bar that is empty or full would give the same colour at both points; the check at 0.1 then
    // makes sure that the coloured part is the left one.
    EXPECT_FALSE(
        near(at(shot, {track.min.x + track.size.x * 0.25f, y}), at(shot, {track.min.x + track.size.x * 0.45f, y})));
    EXPECT_TRUE(near(at(shot, {track.min.x + track.size.x * 0.1f, y}), {219, 38, 38}, 60));
  }
  EXPECT_TRUE(avatarAnimation(1).isInState("Vittoria"));

  matchEnd();
  frames(40);
  shots["matchend"] = shoot("matchend");

  // The sizes are asserted before the comparison below, which relies on all shots being equally
  // large.
  for (const auto& [name, shot] : shots) {
    SCOPED_TRACE(name);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(detail(shot), 2000) << "not one flat colour";
  }
  // Starting at the next shot takes each pair once and none with itself: ten pairs from five
  // shots. Above 0.03 means that at least 1106 of the 36864 samples differ.
  for (auto a = shots.begin(); a != shots.end(); ++a)
    for (auto b = std::next(a); b != shots.end(); ++b)
      EXPECT_GT(difference(a->second, b->second), 0.03) << a->first << " and " << b->first << " look alike";
}

}  // namespace
}  // namespace party
