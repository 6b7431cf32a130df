/*
 * Checks how key names become game keys and how the player's own choices are kept. The first three
 * tests work on a KeyBindings value alone: keyFor goes from a name to a game key, chosen goes
 * back, and text and parse carry the choices to a file and back. The last test drives Input, which
 * holds its own bindings and shows key events after a pollInput.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

namespace party {
namespace {

TEST(KeyBindings, FixedKeysKeepTheirJobsAndChoosingSwapsWithTheDirectionThatHadTheKey) {
  KeyBindings b;
  const std::vector<std::pair<const char*, Key>> fixed{
      {"Up", Key::Up},    {"Escape", Key::Pause},       {"Return", Key::Confirm}, {"Space", Key::Confirm},
      {"Tab", Key::Next}, {"Shift+Tab", Key::Previous}, {"W", Key::Up},           {"D", Key::Right},
  };
  for (const auto& [name, key] : fixed) EXPECT_EQ(b.keyFor(name), key) << name;
  EXPECT_EQ(b.keyFor("Q"), std::nullopt);

  EXPECT_TRUE(b.choose(Key::Up, "I"));
  EXPECT_EQ(b.keyFor("I"), Key::Up);
  EXPECT_EQ(b.keyFor("W"), std::nullopt) << "the old key is free again";
  EXPECT_TRUE(b.choose(Key::Left, "I"));
  EXPECT_EQ(b.chosen(Key::Up), "A");
  EXPECT_EQ(b.chosen(Key::Left), "I");

  // Keys with a fixed job and the empty name cannot be chosen, and a refusal must leave the old
  // choice in place: Down is still S at the end.
  for (const char* refused : {"Escape", "Up", "Space", "Tab", ""})
    EXPECT_FALSE(b.choose(Key::Down, refused)) << refused;
  // Q is free, so it is the game key that is refused here: Back is not open to choice.
  EXPECT_FALSE(b.choose(Key::Back, "Q"));
  EXPECT_EQ(b.chosen(Key::Down), "S");
}

TEST(KeyBindings, TheTextReadsBackAndAnythingElseIsRefused) {
  KeyBindings b;
  ASSERT_TRUE(b.choose(Key::Right, "L"));
  EXPECT_EQ(KeyBindings::parse(b.text()), b);
  EXPECT_EQ(KeyBindings::parse("Right=L\nLeft=A\nDown=S\nUp=W\n"), b) << "in any order";
  // In order: nothing at all, Right missing, Up given twice, W used for two directions, a key with
  // a fixed job, an unknown game key, a line without its equals sign, and an empty key name.
  for (const char* bad :
       {"", "Up=W\nDown=S\nLeft=A\n", "Up=W\nDown=S\nLeft=A\nRight=D\nUp=W\n", "Up=W\nDown=W\nLeft=A\nRight=D\n",
        "Up=W\nDown=S\nLeft=A\nRight=Escape\n", "Up=W\nDown=S\nLeft=A\nJump=D\n", "Up W\nDown=S\nLeft=A\nRight=D\n",
        "Up=\nDown=S\nLeft=A\nRight=D\n"})
    EXPECT_EQ(KeyBindings::parse(bad), std::nullopt) << bad;
}

TEST(KeyBindings, ThePunchIsChosenLikeADirectionAndAFileFromBeforeItGetsAFreeKey) {
  KeyBindings b;
  EXPECT_EQ(b.keyFor("J"), Key::Punch);
  EXPECT_EQ(b.keyFor("Space"), Key::Confirm) << "Space presses the focused button, and punches when none is";
  EXPECT_TRUE(b.choose(Key::Punch, "W"));
  EXPECT_EQ(b.chosen(Key::Up), "J") << "swapped with the direction that had it";
  EXPECT_EQ(KeyBindings::parse(b.text()), b);
  EXPECT_NE(b.text().find("Punch=W\n"), std::string::npos);

  // A text without a Punch line still parses, and the punch gets a key the directions leave free.
  // The first row leaves J free; the second uses J and K and gets L; the third uses L and H as
  // well and gets F.
  const std::pair<const char*, const char*> older[] = {{"Up=W\nDown=S\nLeft=A\nRight=D\n", "J"},
                                                       {"Up=J\nDown=K\nLeft=A\nRight=D\n", "L"},
                                                       {"Up=J\nDown=K\nLeft=L\nRight=H\n", "F"}};
  for (auto [text, punch] : older) {
    const auto parsed = KeyBindings::parse(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->chosen(Key::Punch), punch) << text;
  }
  // A Punch line that is present gets no such help: W is already Up's key, so the whole text is
  // refused.
  EXPECT_EQ(KeyBindings::parse("Up=W\nDown=S\nLeft=A\nRight=D\nPunch=W\n"), std::nullopt);
}

TEST(KeyBindings, AKeyGoesUpAsWhatItWentDownAsAndAConsumedKeyWaitsForItsRelease) {
  Input in;
  in.namedKeyDown("W");
  in.pollInput();
  EXPECT_TRUE(in.keyHeld(Key::Up));
  EXPECT_EQ(in.pressedKeyName(), "W");
  // The choice changes while W is still down. By the new bindings W means nothing, so its release
  // must be matched to what the press meant, or Up would stay held for good.
  ASSERT_TRUE(in.bindings().choose(Key::Up, "I"));
  in.namedKeyUp("W");
  in.pollInput();
  EXPECT_FALSE(in.keyHeld(Key::Up)) << "not left held by the rebinding";
  EXPECT_EQ(in.pressedKeyName(), "");

  // Two keys on one game key: letting one go leaves it held.
  in.namedKeyDown("I");
  in.namedKeyDown("Up");
  in.pollInput();
  in.namedKeyUp("I");
  in.pollInput();
  EXPECT_TRUE(in.keyHeld(Key::Up));
  in.namedKeyUp("Up");
  in.pollInput();

  in.namedKeyDown("Escape");
  in.pollInput();
  // Consuming takes the key from every later reader until it is released. A further poll with
  // Escape still down must not bring it back.
  in.consume(Key::Pause);
  EXPECT_FALSE(in.backKeyHeld());
  in.pollInput();
  EXPECT_FALSE(in.backKeyHeld()) << "still down, but taken";
  in.namedKeyUp("Escape");
  in.pollInput();
  in.namedKeyDown("Escape");
  in.pollInput();
  EXPECT_TRUE(in.keyPressed(Key::Pause)) << "a new press is everyone's again";

  in.namedKeyDown("F7");  // bound to nothing, still seen
  in.pollInput();
  EXPECT_EQ(in.pressedKeyName(), "F7");
}

}  // namespace
}  // namespace party
