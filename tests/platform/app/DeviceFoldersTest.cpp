/*
 * Builds a Device over temporary folders and checks where its files end up, using real files,
 * permission bits and environment variables. One test seeds a data folder with files of an older
 * layout, lets the Device constructor move them and reads both folders back; the other checks how
 * the folder paths are chosen. The environment is shared by the whole process, so changes to it go
 * through ScopedEnv, which undoes them in reverse order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/app/Device.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a missing file shows up as a failed
// comparison with the expected text.
std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
  // name is kept as a bare pointer, so it must outlive the object; the tests pass literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty means the variable was not set at all, which is different from set to an empty string.
  std::optional<std::string> old_;
};

TEST(DeviceFolders, SettingsAnOlderVersionKeptWithTheSaveMoveToTheSettingsFolderOnce) {
  test::TempDir dir;
  const fs::path data = dir.path() / "share", config = dir.path() / "config";
  fs::create_directories(data);
  // Each temporary stream closes at the end of its statement, so the contents are on disk before
  // the Device looks for them.
  for (const char* name : {"tasti", "interfaccia", "connection.json", "signin.json", "salvataggio"})
    std::ofstream(data / name) << "old " << name;
  ::chmod((data / "signin.json").c_str(), 0600);

  Device device(data, config);
  EXPECT_EQ(device.configDir(), config);
  for (const char* name : {"tasti", "interfaccia", "connection.json", "signin.json"}) {
    EXPECT_EQ(read(config / name), std::string("old ") + name);
    EXPECT_FALSE(fs::exists(data / name)) << name;
  }
  EXPECT_EQ(read(data / "salvataggio"), "old salvataggio") << "the save stays with the data";
  EXPECT_EQ(fs::status(config / "signin.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "the device key stays its owner's alone";
  EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);

  // A later start finds an old file again (an older game ran meanwhile): the settings folder's wins.
  std::ofstream(config / "tasti") << "new";
  std::ofstream(data / "tasti") << "older";
  // Both folders now hold "tasti", and a second start must not overwrite the newer settings.
  Device again(data, config);
  EXPECT_EQ(read(config / "tasti"), "new");
}

TEST(DeviceFolders, OneNamedFolderHoldsEverythingAndTheDefaultsFollowXdg) {
  test::TempDir dir;
  Device device(dir.path());
  EXPECT_EQ(device.configDir(), dir.path());
  EXPECT_EQ(defaultConfigDir("/tmp/x"), fs::path("/tmp/x")) << "--data-dir names both";

  ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "c").string());
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "d").string());
  EXPECT_EQ(defaultConfigDir(), dir.path() / "c" / "party");
  EXPECT_EQ(defaultDataDir(), dir.path() / "d" / "party");
  // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME. This
  // guard nests inside the earlier one for the same variable and is destroyed first, so the
  // original value comes back last.
  ScopedEnv noConfig("XDG_CONFIG_HOME", "");
  ScopedEnv home("HOME", (dir.path() / "h").string());
  EXPECT_EQ(defaultConfigDir(), dir.path() / "h" / ".config" / "party");
}

}  // namespace
}  // namespace party
