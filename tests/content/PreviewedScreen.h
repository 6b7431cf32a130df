#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "content/client/GameClient.h"
#include "content/screens/ScreenPreview.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// The real game scene, headless, showing one screen (the parameter) with sample values.
class PreviewedScreen : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override {
    content::GameClientOptions o;
    o.app = testOptions(dir_.path());
    client_ = content::makeGameClient(std::move(o));
    frames(1);
    ASSERT_TRUE(content::previewScreen(*client_.match, GetParam()));
    frames(90);  // panels slide and fade in
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }

  TempDir dir_;
  content::GameClient client_;
};

}  // namespace party::test
