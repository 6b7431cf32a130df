/*
 * Checks how saves reach the disk: what is written, what replaces an older file, what is left
 * behind and what is refused. Each test gets its own temporary folder and works on one path in it.
 * The helpers make a valid record, read raw bytes and list the folder, so a test can compare both
 * the decoded values and the files themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/progress/SaveFile.h"
#include "game/progress/SaveFormat.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

namespace fs = std::filesystem;

// The flags need their full length before index 4 can be set, and a save with another count is
// refused. The one true flag away from both ends exposes a shifted array.
DatiSalvataggio record(std::int32_t soldi) {
  DatiSalvataggio r;
  r.Soldi = soldi;
  r.SkinSbloccate.assign(kShopSkins, false);
  r.SkinSbloccate[4] = true;
  r.VolMusica = 3.0f;
  return r;
}

// Binary mode and stream buffer iterators keep every byte, whitespace included. A file that cannot
// be opened gives an empty vector.
std::vector<std::uint8_t> contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of directory entries is unspecified, so callers compare a single name or just the
// count.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
  return out;
}

class SaveFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  fs::path path = dir.path() / "salvataggio";
};

TEST_F(SaveFileTest, SavesAndLoadsTheSameValuesAndTheSameBytes) {
  ASSERT_TRUE(writeSaveFile(path, record(120)));
  const std::vector<std::uint8_t> first = contents(path);
  ASSERT_TRUE(writeSaveFile(path, record(120)));
  EXPECT_EQ(contents(path), first);
  EXPECT_EQ(first, encodeSave(record(120)));
  Result<DatiSalvataggio> back = readSaveFile(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), record(120));
  EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"salvataggio"});  // no temporary left
}

TEST_F(SaveFileTest, ALongerOldFileIsReplacedWhole) {
  // The unnamed stream closes at the end of the statement, so all 5000 bytes are in the file
  // before the save. An encoded save takes 222 bytes; overwriting without truncating would leave
  // 4778 old ones behind it.
  std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
  ASSERT_TRUE(writeSaveFile(path, record(7)));
  EXPECT_EQ(fs::file_size(path), encodeSave(record(7)).size());
  EXPECT_TRUE(readSaveFile(path));
}

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileAndSaysWhy) {
  ASSERT_TRUE(writeSaveFile(path, record(1)));
  DatiSalvataggio invalid = record(2);
  // Valid selections run from 0 to 27.
  invalid.SkinSel = 40;
  Status refused = writeSaveFile(path, invalid);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("SkinSel 40"), std::string::npos);
  EXPECT_EQ(readSaveFile(path).value(), record(1));

  // A folder in the way of the rename: the write itself fails after the temporary is written.
  const fs::path blocked = dir.path() / "blocked";
  // A file cannot be renamed over a folder, and the child keeps this folder from being empty.
  fs::create_directories(blocked / "inside");
  Status failed = writeSaveFile(blocked, record(3));
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("cannot replace"), std::string::npos) << failed.error();
  EXPECT_EQ(filesIn(dir.path()).size(), 2u);  // the save and the folder: the temporary is gone
}

TEST_F(SaveFileTest, StaleTemporariesOfOurOwnGoAndNothingElseDoes) {
  namespace fs = std::filesystem;
  const fs::path save = dir.path() / "salvataggio";
  auto touch = [](const fs::path& p, bool old) {
    std::ofstream(p) << "x";
    // Age is judged by the last write time, so setting it back an hour makes a file stale without
    // waiting.
    if (old) fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  touch(dir.path() / "salvataggio.tmp-a1B2c3", true);
  touch(dir.path() / "salvataggio.tmp-ZZZZZZ", true);
  touch(dir.path() / "salvataggio.tmp-young1", false);  // a writer may be at it now
  // The suffix has eight characters where the removed names have six, so age alone does not
  // condemn it.
  touch(dir.path() / "salvataggio.tmp-toolong1", true);
  touch(dir.path() / "altro.tmp-a1B2c3", true);
  touch(save, true);
  EXPECT_EQ(removeStaleTemporaries(save), 2);
  EXPECT_FALSE(fs::exists(dir.path() / "salvataggio.tmp-a1B2c3"));
  EXPECT_FALSE(fs::exists(dir.path() / "salvataggio.tmp-ZZZZZZ"));
  for (const char* kept : {"salvataggio.tmp-young1", "salvataggio.tmp-toolong1", "altro.tmp-a1B2c3", "salvataggio"})
    EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
}

TEST_F(SaveFileTest, FilesThatAreNoSaveAreRefused) {
  // Has to come first: the later cases create a file at this path.
  EXPECT_NE(readSaveFile(path).error().find("No such file"), std::string::npos);
  EXPECT_NE(readSaveFile(dir.path()).error().find("not a regular file"), std::string::npos);
  std::ofstream(path, std::ios::binary) << std::string(kMaxSaveFileBytes + 1, '\0');
  EXPECT_NE(readSaveFile(path).error().find("larger than"), std::string::npos);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a save";
  EXPECT_NE(readSaveFile(path).error().find("does not start with a header record"), std::string::npos);
}

}  // namespace
}  // namespace party
