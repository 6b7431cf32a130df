/*
 * Carries out the command line's friends request through the match on the first frame, then
 * watches the match each frame to report a room code or a refusal. The flags make each step happen
 * once.
 */
#include "content/client/FriendsCommand.h"

#include <cstdio>

#include "content/screens/FriendsPanel.h"
#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party::content {

void FriendsCommand::fillCodeField() {
  SceneObject* panel = scene().find("Amici");
  auto* friends = panel ? panel->get<FriendsPanel>() : nullptr;
  if (!friends) return;
  friends->open();
  friends->typed = code;
}

void FriendsCommand::OnFrame() {
  auto* m = object().get<Multiplayer>();
  if (!m) return;
  if (!pressed_) {
    pressed_ = true;
    if (create) {
      m->playWithFriends(Multiplayer::Friends::Create);
    } else if (joins) {
      m->playWithFriends(Multiplayer::Friends::Join, code);
    } else {
      // Neither creating nor joining: the code is only typed in, and pressing the button is left
      // to the player.
      fillCodeField();
    }
  }
  if (create && !told_ && !m->friendsCode().empty()) {
    told_ = true;
    std::printf("room code: %s\n", m->friendsCode().c_str());
    std::fflush(stdout);
  }
  if (create && withBots && !botsAsked_ && m->flags().InStanza && !m->friendsCode().empty()) {
    botsAsked_ = true;
    m->playWithBots();
  }
  // Comparing with the last notice prints a refusal once rather than every frame; a cleared one is
  // remembered silently, so the same text can be reported again later.
  if (m->friendsFailure() != notice_) {
    notice_ = m->friendsFailure();
    if (!notice_.empty()) std::fprintf(stderr, "play: %s\n", notice_.c_str());
    if (!notice_.empty() && joins) app().device().quit();
  }
}

}  // namespace party::content
