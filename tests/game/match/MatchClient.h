#pragma once
// One headless game client on the real scene, outside any room: its match controller is the
// match owner, as the lone player's is.
#include "content/GameClient.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party::test {

class MatchClient : public ::testing::Test {
 protected:
  MatchClient() {
    content::GameClientOptions o;
    o.app = testOptions(dir_.path());
    client_ = content::makeGameClient(std::move(o));
    frames(1);
  }

  Multiplayer& m() { return *client_.match; }
  App& app() { return *client_.app; }
  Scene& scene() { return client_.app->scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }

  TempDir dir_;
  content::GameClient client_;
};

}  // namespace party::test
