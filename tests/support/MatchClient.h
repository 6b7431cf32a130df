#pragma once
// One headless game client on the real scene, outside any room: its match controller is the
// match owner, as the lone player's is.
#include <filesystem>
#include <string>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Check.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// A headless game client on the real scene, its first frame run: the save is loaded and applied.
inline content::GameClient startedClient(const std::filesystem::path& dataDir) {
  content::GameClientOptions o;
  o.app = testOptions(dataDir);
  content::GameClient c = content::makeGameClient(std::move(o));
  c.app->frame();
  return c;
}

class MatchClient : public ::testing::Test {
 protected:
  MatchClient() { start(); }

  // The game closed and opened again on the same data folder; its first frame run.
  void restart() {
    client_ = {};
    start();
  }

  Multiplayer& m() { return *client_.match; }
  App& app() { return *client_.app; }
  Scene& scene() { return client_.app->scene(); }
  Input& input() { return app().get<Input>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }
  SceneObject& object(const std::string& name) {
    SceneObject* o = scene().find(name);
    check(o != nullptr, "the scene has the object");
    return *o;
  }
  // A key pressed and let go, as the window reports it.
  void key(const std::string& name) {
    input().namedKeyDown(name);
    frames(1);
    input().namedKeyUp(name);
    frames(1);
  }

  TempDir dir_;
  content::GameClient client_;

 private:
  void start() { client_ = startedClient(dir_.path()); }
};

}  // namespace party::test
