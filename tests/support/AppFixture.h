#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/App.h"

namespace party::test {

// A temporary folder removed when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An App on silent services, a fixed seed and the virtual clock, with its own data folder.
class AppFixture : public ::testing::Test {
 protected:
  explicit AppFixture(AppOptions options = {});

  App& app() { return *app_; }
  Scene& scene() { return app_->scene(); }
  void frames(int n);
  // Runs frames until cond holds or maxFrames pass; true when it held.
  bool framesUntil(const std::function<bool()>& cond, int maxFrames);
  bool logged(std::string_view part) const { return app_->log().contains(part); }

  TempDir dir_;
  std::unique_ptr<App> app_;
};

AppOptions testOptions(const std::filesystem::path& dataDir, std::uint64_t seed = 1234);

// Every component of type T on the object and below it, depth first.
template <class T>
std::vector<T*> allInChildren(const SceneObject& o) {
  std::vector<T*> out = o.getAll<T>();
  for (const auto& child : o.children())
    if (child)
      for (T* t : allInChildren<T>(*child)) out.push_back(t);
  return out;
}

}  // namespace party::test
