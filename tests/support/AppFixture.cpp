/*
 * Gives each test an App with its own temporary data folder and steps it frame by frame, so tests
 * wait on frames rather than on time.
 */
#include "tests/support/AppFixture.h"

#include <random>

namespace party::test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("party-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

AppOptions testOptions(const std::filesystem::path& dataDir, std::uint64_t seed) {
  AppOptions o;
  o.name = "test";
  o.seed = seed;
  o.dataDir = dataDir;
  o.printLog = false;
  return o;
}

AppFixture::AppFixture(AppOptions options) {
  // Without a dataDir only the seed is carried over, and seed 1 becomes 1234.
  if (options.dataDir.empty()) options = testOptions(dir_.path() / "data", options.seed == 1 ? 1234 : options.seed);
  app_ = std::make_unique<App>(options);
}

void AppFixture::frames(int n) {
  for (int i = 0; i < n; ++i) app_->frame();
}

bool AppFixture::framesUntil(const std::function<bool()>& cond, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (cond()) return true;
    app_->frame();
  }
  return cond();
}

}  // namespace party::test
