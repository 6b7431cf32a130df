#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/client/GameClient.h"
#include "content/screens/ScreenPreview.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiService.h"
#include "tests/content/PreviewedScreen.h"

namespace party {
namespace {

// What the first Tab lands on: the screen's main way on. Empty where the screen has no control.
const std::map<std::string_view, std::string> kMainWayOn{
    {"menu", "Play"},
    {"settings", "Slider0"},
    {"shop", "Indietro"},  // the sample balances buy nothing
    {"purchase", "Continua"},
    {"gallery", "Indietro"},  // it opens on the equipped skin: nothing to select
    {"friends", "CreaStanza"},
    {"leaderboard", "ChiudiClassifica"},
    {"credits", "Indietro"},
    {"lobby", "Stop"},
    {"draw", ""},
    {"countdown", ""},
    {"play", ""},  // the punch button gives way to the keys
    {"pause", "Riprendi"},
    {"results", ""},           {"final", "RicaricaGioco"}};

class ScreenControls : public test::PreviewedScreen {
 protected:
  void SetUp() override {
    PreviewedScreen::SetUp();
    // Every button only says it was pressed, so no press moves the screen on.
    for (const UiNode& n : ui().layout())
      if (auto* b = n.object->get<Button>()) b->onClick = [this, name = n.object->name()] { clicked_.push_back(name); };
  }
  UiService& ui() { return client_.app->get<UiService>(); }
  Input& input() { return client_.app->get<Input>(); }
  void tab() {
    input().namedKeyDown("Tab");
    frames(1);
    input().namedKeyUp("Tab");
    frames(1);
  }
  void tap(glm::vec2 at) {
    input().touchDown(0, at);
    frames(1);
    input().touchUp(0, at);
    frames(2);
  }
  // The controls the keyboard reaches, in order, one round of Tab, from the one focused on showing.
  std::vector<const SceneObject*> focusRound() {
    std::vector<const SceneObject*> seen;
    if (const SceneObject* f = ui().focused()) seen.push_back(f);
    for (int i = 0; i < 60; ++i) {
      tab();
      const SceneObject* f = ui().focused();
      if (!f || (!seen.empty() && f == seen.front())) break;
      seen.push_back(f);
    }
    return seen;
  }

  std::vector<std::string> clicked_;
};

bool shown(const UiNode& n) {
  const auto* b = n.object->get<Button>();
  return n.interactive && n.alpha >= 1.0f && (!b || (b->acceptsPresses() && b->interactable));
}

TEST_P(ScreenControls, TheFirstFocusIsTheMainWayOnAndOnlyShownControlsTakeFocusOrClicks) {
  const std::vector<const SceneObject*> reached = focusRound();
  const std::string& main = kMainWayOn.at(GetParam());
  if (main.empty()) {
    EXPECT_TRUE(reached.empty()) << reached.front()->name();
  } else {
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.front()->name(), main);
  }
  std::set<const SceneObject*> focusable(reached.begin(), reached.end());
  const std::vector<UiNode> nodes = ui().layout();
  for (const SceneObject* f : reached) {
    const UiNode* n = ui().nodeOf(*f);
    ASSERT_NE(n, nullptr) << f->name();
    EXPECT_TRUE(shown(*n)) << f->name() << " takes the focus unshown";
  }
  // A press on each button's middle: a hidden one never gets it, a focusable button always does.
  for (const UiNode& n : nodes) {
    const auto* b = n.object->get<Button>();
    if (!b || !b->isLive()) continue;
    clicked_.clear();
    tap(n.pixels().center());
    const std::string name = n.object->name();
    const bool gotIt = !clicked_.empty() && clicked_.back() == name;
    if (!shown(n)) {
      EXPECT_FALSE(gotIt) << name << " is hidden but took the click";
    }
    if (focusable.count(n.object)) {
      EXPECT_TRUE(gotIt) << name << " can be focused but not clicked";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenControls, ::testing::ValuesIn(content::kPreviewScreens),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace party
