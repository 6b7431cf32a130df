/*
 * Exercises the menu's panels by direct calls, button clicks, keys, gamepad input and the pointer,
 * and checks that each route ends in the same state. AnimazioneUI and the AnimationController sit
 * on the same camera object: the first opens and closes panels, the second holds the bools that
 * say which are open. A panel then slides, so tests run kSettle frames before they compare how far
 * it is shown. The rest covers Escape, both as a way back and as a way to quit, and how focus
 * moves among the buttons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

constexpr int kSettle = 30;  // frames for a panel to slide fully in or out

// A headless game client on the real scene, showing the main menu.
class MenuPanels : public test::MatchClient {
 protected:
  // Lets the opening slides finish first, so every test starts from a menu at rest.
  void SetUp() override {
    frames(kSettle);
    menuFigure_ = &object("PgMenu");
  }

  AnimazioneUI& menuPanels() { return *m().interface().GraficaMenu.CameraUI->get<AnimazioneUI>(); }
  AnimationController& bools() { return *m().interface().GraficaMenu.CameraUI->get<AnimationController>(); }
  // A different controller from bools(): this one, on the Canvas, holds Home and Saldi, while the
  // panels' bools are on the camera.
  AnimationController& screens() { return *object("Canvas").get<AnimationController>(); }
  // Runs from 0 for hidden to 1 for fully in. The tests compare it exactly, which holds only after
  // the panel has settled.
  float shown(const std::string& panel) { return object(panel).get<Panel>()->shown(); }
  // Presses the button object itself, without pointer or focus, and returns once any panel it
  // moved has settled.
  void click(const std::string& name) {
    object(name).get<Button>()->click();
    frames(kSettle);
  }
  // An empty name means that nothing has the focus.
  std::string focused() {
    const SceneObject* f = app().get<UiService>().focused();
    return f ? f->name() : "";
  }
  // Every button a player could press on screen now, below the given object.
  std::set<std::string> pressable(const std::string& under) {
    UiService& ui = app().get<UiService>();
    // Laid out anew so that the nodes read below match the scene as it is now.
    ui.layout();
    std::set<std::string> names;
    for (Button* b : test::allInChildren<Button>(object(under))) {
      const UiNode* n = ui.nodeOf(b->object());
      // The alpha test leaves out buttons still fading in, so call this after the panels have
      // settled. The result is a set of names, so buttons sharing a name count once.
      if (n && n->interactive && n->alpha >= 1.0f && b->isLive() && b->interactable) names.insert(b->object().name());
    }
    return names;
  }
  // Includes the purchase result, which lies over the shop, but not the final results of a match.
  bool anyPanelOpen() {
    for (const char* p : {"Play", "Impostazioni", "Classifica", "Crediti", "Shop", "ShopCompra", "Skin"})
      if (bools().getBool(p)) return true;
    return false;
  }

  Ref<SceneObject> menuFigure_;  // found while shown: the scene finds active objects only
};

// Pairs a bool with the object that slides, as their names can differ: the bool Play shows the
// object Lobby.
struct PanelCase {
  const char* parameter;
  const char* panel;
  void (AnimazioneUI::*open)();
  void (AnimazioneUI::*close)();
};

const std::vector<PanelCase> kPanels{
    {"Play", "Lobby", &AnimazioneUI::CercaGiocatori, &AnimazioneUI::ArrestaRicerca},
    {"Impostazioni", "Impostazioni", &AnimazioneUI::ApriImpostazioni, &AnimazioneUI::ChiudiImpostazioni},
    {"Classifica", "PannelloClassifica", &AnimazioneUI::ApriClassifica, &AnimazioneUI::ChiudiClassifica},
    {"Crediti", "PannelloCrediti", &AnimazioneUI::ApriCrediti, &AnimazioneUI::ChiudiCrediti},
    {"Shop", "Shop", &AnimazioneUI::ApriShop, &AnimazioneUI::ChiudiShop},
    {"Skin", "Skin", &AnimazioneUI::ApriSkin, &AnimazioneUI::ChiudiSkin},
};

TEST_F(MenuPanels, EachPanelBoolShowsItsPanelAndHidesItLeavingTheOthersAlone) {
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(shown(c.panel), 0.0f);
    (menuPanels().*c.open)();
    frames(kSettle);
    EXPECT_EQ(shown(c.panel), 1.0f);
    EXPECT_FALSE(menuFigure_->activeSelf()) << "the menu figure stays in the main menu";
    for (const PanelCase& other : kPanels) {
      // Compares addresses, so the loops must go by reference; a copied element would never match
      // its own entry.
      if (&other == &c) continue;
      EXPECT_FALSE(bools().getBool(other.parameter)) << other.parameter;
    }
    (menuPanels().*c.close)();
    frames(kSettle);
    EXPECT_EQ(shown(c.panel), 0.0f);
    EXPECT_TRUE(menuFigure_->activeSelf());
  }
}

TEST_F(MenuPanels, ThePurchaseResultAndTheFinalResultsOpenAndCloseByTheirBools) {
  menuPanels().ApriShop();
  menuPanels().CompraSkin();
  frames(kSettle);
  EXPECT_EQ(shown("ShopCompra"), 1.0f);
  // Closes only the purchase result; the shop beneath it must stay fully shown.
  menuPanels().CompraSkin2();
  frames(kSettle);
  EXPECT_EQ(shown("ShopCompra"), 0.0f);
  EXPECT_EQ(shown("Shop"), 1.0f);
  menuPanels().ChiudiShop();

  // Closing before the match has opened the final results changes nothing.
  menuPanels().ChiudiPartitaFinita();
  EXPECT_FALSE(bools().getBool("PartitaFinita"));
  bools().setBool("PartitaFinita", true);  // as the match does when they are shown
  frames(kSettle);
  EXPECT_EQ(shown("FinePartita"), 1.0f);
  menuPanels().ChiudiPartitaFinita();
  frames(kSettle);
  EXPECT_EQ(shown("FinePartita"), 0.0f);
}

TEST_F(MenuPanels, TheMenuButtonsOpenTheirPanels) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"BottoneImpostazioni", "Impostazioni"},
      {"BottoneClassifica", "PannelloClassifica"},
      {"BottoneCrediti", "PannelloCrediti"},
      {"BottoneShop", "Shop"},
      {"BottoneSkin", "Skin"},
  };
  for (const auto& [button, panel] : cases) {
    SCOPED_TRACE(button);
    click(button);
    EXPECT_EQ(shown(panel), 1.0f);
    // Leaves the menu bare again, which the next button in the list needs.
    key("Escape");
    frames(kSettle);
    EXPECT_EQ(shown(panel), 0.0f);
  }
}

TEST_F(MenuPanels, EscapeOnEveryPanelGoesBackToTheMenuWithoutArmingTheBackKey) {
  m().interface().Shop.SoldiTotali = 100;
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"settings", [this] { click("BottoneImpostazioni"); }},
      {"leaderboard", [this] { click("BottoneClassifica"); }},
      {"credits", [this] { click("BottoneCrediti"); }},
      {"shop", [this] { click("BottoneShop"); }},
      {"gallery", [this] { click("BottoneSkin"); }},
      {"purchase result, then the shop",
       [this] {
         click("BottoneShop");
         click("BottoneCompraOro");
         // A failed ASSERT returns from this lambda only, so the loop goes on with its own checks.
         ASSERT_TRUE(bools().getBool("ShopCompra"));
         // Closes the purchase result alone. The Escape in the loop below then has the shop left
         // to close.
         key("Escape");
         frames(kSettle);
         EXPECT_FALSE(bools().getBool("ShopCompra"));
         EXPECT_TRUE(bools().getBool("Shop")) << "one panel per press";
       }},
  };
  for (const auto& [name, open] : cases) {
    SCOPED_TRACE(name);
    open();
    ASSERT_TRUE(anyPanelOpen());
    key("Escape");
    frames(kSettle);
    EXPECT_FALSE(anyPanelOpen());
    EXPECT_TRUE(screens().getBool("Home"));
    // Escape on an open panel must be used up by closing it. If it also armed the back key, a
    // later press could quit the game.
    EXPECT_FALSE(m().backKeyArmed());
    EXPECT_FALSE(app().device().quitRequested());
  }
}

TEST_F(MenuPanels, OnTheMainMenuEscapeArmsTheBackKeySaysSoAndASecondPressInTheWindowQuits) {
  auto& hint = *object("AvvisoIndietro").get<UIText>();
  EXPECT_EQ(hint.text, "");
  key("Escape");
  EXPECT_TRUE(m().backKeyArmed());
  EXPECT_EQ(hint.text, "press Esc again to quit");
  // The shadow takes over the text on a later frame, so it is read only after one has run.
  frames(1);
  EXPECT_EQ(object("AvvisoIndietroOmbra").get<UIText>()->text, hint.text) << "its shadow goes with it";
  frames(60);  // one second: too soon
  key("Escape");
  EXPECT_FALSE(app().device().quitRequested());
  // The press after one second did not quit. With another 90 frames, a second and a half, the next
  // one falls inside the window.
  frames(90);
  key("Escape");
  EXPECT_TRUE(app().device().quitRequested());
}

TEST_F(MenuPanels, TheBackKeyDisarmsAfterItsWindowAndTheHintGoes) {
  key("Escape");
  // Eight seconds at 60 frames a second, with no second press.
  frames(8 * 60);
  EXPECT_FALSE(m().backKeyArmed());
  EXPECT_EQ(object("AvvisoIndietro").get<UIText>()->text, "");
  EXPECT_FALSE(app().device().quitRequested());
}

TEST_F(MenuPanels, TabVisitsEveryMenuButtonInTurnAndShiftTabGoesBack) {
  const std::set<std::string> all = pressable("Home");
  ASSERT_GE(all.size(), 7u);
  std::vector<std::string> order;
  // Exactly as many presses as there are buttons: if one were visited twice, another would be
  // missed and the sets would differ.
  for (std::size_t i = 0; i < all.size(); ++i) {
    key("Tab");
    order.push_back(focused());
  }
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), all);
  key("Tab");
  EXPECT_EQ(focused(), order.front()) << "round again";
  // The focus is on the first button again, so going back must wrap to the last. Down and Up below
  // cross the same seam.
  key("Shift+Tab");
  EXPECT_EQ(focused(), order.back());
  key("Down");  // the arrows move as Tab does
  EXPECT_EQ(focused(), order.front());
  key("Up");
  EXPECT_EQ(focused(), order.back());
}

TEST_F(MenuPanels, EnterOnAFreshMenuPressesPlay) {
  key("Return");  // nothing focused yet: the main way on takes the key
  frames(kSettle);
  EXPECT_TRUE(bools().getBool("Play"));
}

TEST_F(MenuPanels, EnterSpaceAndTheGamepadsAPressTheFocusedButton) {
  // The empty string selects the gamepad branch, which sends Key::Confirm straight to the input
  // instead of naming a keyboard key.
  for (const char* confirm : {"Return", "Space", ""}) {
    SCOPED_TRACE(confirm);
    while (focused() != "BottoneCrediti") key("Tab");
    if (*confirm) {
      key(confirm);
    } else {
      // Held for one frame before release, so that a frame sees the key down.
      input().keyDown(Key::Confirm);
      frames(1);
      input().keyUp(Key::Confirm);
    }
    frames(kSettle);
    EXPECT_TRUE(bools().getBool("Crediti"));
    input().keyDown(Key::Back);  // the gamepad's B
    frames(1);
    input().keyUp(Key::Back);
    frames(kSettle);
    EXPECT_FALSE(bools().getBool("Crediti"));
  }
}

TEST_F(MenuPanels, FocusKeepsToTheOpenPanelAndEveryOneOfItsButtonsCanBePressed) {
  click("BottoneImpostazioni");
  const std::set<std::string> inSettings = pressable("Impostazioni");
  ASSERT_TRUE(inSettings.contains("Chiudi"));
  std::set<std::string> visited;
  // Twenty presses are meant to go round the panel more than once; the set absorbs the repeats.
  for (int i = 0; i < 20; ++i) {
    key("Tab");
    visited.insert(focused());
  }
  // The sliders take the focus too; nothing of the menu underneath does.
  for (const std::string& name : visited)
    EXPECT_TRUE(object("Impostazioni").findChild("Sfondo/" + name) != nullptr) << name;
  // Checks one direction only, since the visited names also include sliders, which are not
  // buttons.
  for (const std::string& name : inSettings) EXPECT_TRUE(visited.contains(name)) << name;
  while (focused() != "Chiudi") key("Tab");
  key("Return");
  frames(kSettle);
  EXPECT_FALSE(bools().getBool("Impostazioni"));
}

TEST_F(MenuPanels, APressOfThePointerPutsTheFocusAway) {
  key("Tab");
  // There must be a focus to lose, or the last check would prove nothing.
  ASSERT_FALSE(focused().empty());
  // Press and release fall in separate frames, so the input sees both.
  input().touchDown(Input::kMouseFinger, {5, 5});
  frames(1);
  input().touchUp(Input::kMouseFinger, {5, 5});
  frames(1);
  EXPECT_EQ(focused(), "");
}

// The balances belong to the menu, the shop and the gallery; the panels over the menu hide them
// rather than cutting them in half.
TEST_F(MenuPanels, TheBalancesMakeWayForThePanelsOverTheMenu) {
  EXPECT_TRUE(screens().getBool("Saldi"));
  // The flag says whether the balances stay on while that panel is open.
  const std::pair<const char*, bool> cases[] = {{"BottoneImpostazioni", false},
                                                {"BottoneClassifica", false},
                                                {"BottoneCrediti", false},
                                                {"BottoneShop", true},
                                                {"BottoneSkin", true}};
  for (auto [opener, shown] : cases) {
    click(opener);
    EXPECT_EQ(screens().getBool("Saldi"), shown) << opener;
    key("Escape");
    frames(kSettle);
    EXPECT_TRUE(screens().getBool("Saldi")) << "back with the menu after " << opener;
  }
}

}  // namespace
}  // namespace party
