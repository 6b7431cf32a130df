/*
 * Runs a copy of the root script in a small throwaway source tree and checks what reaches standard
 * output and standard error. The tree's CMake project runs program.sh once as its build step and
 * then copies it to become the built program, so rewriting that one file changes both the build
 * and what is run. The single test goes through four runs in order, each relying on the build the
 * one before left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/AppFixture.h"

namespace party {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// command runs. Overwriting keeps the file's permissions, so program.sh stays executable when a
// test rewrites it.
void write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

std::string read(const fs::path& file) {
  std::ostringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

// The root `party` script in a tree of its own, whose build makes a one-line program: what it
// prints around the program, without building the tree under test.
class PartyScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(PARTY_SCRIPT, root() / "party");
    fs::create_directories(root() / "deps");
    write(root() / "deps" / "debian.txt", "");
    write(root() / "program.sh", "#!/bin/sh\necho \"party 1.0 $*\"\n");
    // The build step executes this file directly, and the copy CMake makes of it carries the same
    // permissions, so the built program can run too.
    fs::permissions(root() / "program.sh", fs::perms::owner_all);
    // A globbed source list, as the real tree has, makes ninja re-check it on every run.
    write(root() / "CMakeLists.txt", R"(cmake_minimum_required(VERSION 3.20)
project(scripted NONE)
file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/*.sh")
add_custom_command(OUTPUT "${PARTY_OUTPUT_DIR}/party"
                   COMMAND "${CMAKE_SOURCE_DIR}/program.sh" built
                   COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/program.sh" "${PARTY_OUTPUT_DIR}/party"
                   DEPENDS ${sources})
add_custom_target(program ALL DEPENDS "${PARTY_OUTPUT_DIR}/party")
set(unused "${PARTY_TESTS}")
)");
  }

  const fs::path& root() const { return dir_.path(); }

  struct Run {
    int status = -1;
    std::string out, err;
  };
  Run party(const std::string& args) {
    // The two output files sit in the tree but do not match the *.sh glob, so they never count as
    // changed sources. Each run overwrites them, which is why they are read back at once.
    const std::string command = "cd '" + root().string() + "' && ./party " + args + " >out.txt 2>err.txt";
    Run r;
    // This is the raw result of system(), not the exit code: on Linux an exit of 3 arrives as 768.
    // Compare it with zero only.
    r.status = std::system(command.c_str());
    r.out = read(root() / "out.txt");
    r.err = read(root() / "err.txt");
    return r;
  }

  test::TempDir dir_;
};

TEST_F(PartyScript, SaysNothingWhenNothingNeededBuildingAndShowsTheBuildWhenSomethingDid) {
  const Run fresh = party("--version");
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.out, "party 1.0 --version\n");
  EXPECT_NE(fresh.err.find("Build files have been written"), std::string::npos) << "configured: " << fresh.err;

  const Run again = party("save show x");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "party 1.0 save show x\n");
  EXPECT_EQ(again.err, "") << "nothing to build, nothing said";

  // program.sh is a dependency of the build step, so its newer timestamp makes the step run again.
  write(root() / "program.sh", "#!/bin/sh\necho \"party 1.1 $*\"\n");
  const Run changed = party("--version");
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(changed.out, "party 1.1 --version\n");
  EXPECT_NE(changed.err.find("party"), std::string::npos) << "the step that ran is shown: " << changed.err;

  // The build step calls this script with "built", so it fails with "cannot build: built" before
  // the copy is made. The 1.1 program is still in place, and the empty output shows that it was
  // not run.
  write(root() / "program.sh", "#!/bin/sh\necho \"cannot build: $*\" >&2\nexit 3\n");
  const Run broken = party("--version");
  EXPECT_NE(broken.status, 0);
  EXPECT_EQ(broken.out, "") << "the old program does not run";
  EXPECT_NE(broken.err.find("cannot build: built"), std::string::npos) << "a failed build says why: " << broken.err;
}

}  // namespace
}  // namespace party
