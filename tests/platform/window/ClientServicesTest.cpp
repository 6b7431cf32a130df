/*
 * Builds the client's services without a window and checks that no OpenGL renderer is made, while
 * the renderer in use has the requested size and is the one the app hands out.
 */
#include <gtest/gtest.h>

#include "platform/render/GlRenderer.h"
#include "platform/window/ClientServices.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

TEST(ClientServices, HeadlessClientHasTheSilentRendererAtTheWindowSize) {
  test::TempDir dir;
  App app(test::testOptions(dir.path()));
  ClientServices s = makeClientServices(app, true, WindowOptions{"x", {800, 600}, false});
  EXPECT_EQ(s.window, nullptr);
  EXPECT_EQ(s.gl, nullptr);
  EXPECT_EQ(dynamic_cast<GlRenderer*>(&s.renderer), nullptr);
  EXPECT_EQ(s.renderer.screenSize(), glm::ivec2(800, 600));
  EXPECT_EQ(&app.get<Renderer>(), &s.renderer);
}

}  // namespace
}  // namespace party
