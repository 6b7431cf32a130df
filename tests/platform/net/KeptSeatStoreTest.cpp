/*
 * Checks the file that keeps a player's seat between runs: what is saved comes back whole, only
 * within its allowed age and until it is cleared, and a file that holds no usable seat counts as
 * none.
 */
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/net/KeptSeatStore.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

TEST(KeptSeatStore, KeepsTheSeatForItsOwnerAloneUntilItIsTooOld) {
  test::TempDir dir;
  const KeptSeatStore store(dir.path() / "seat.json");
  EXPECT_FALSE(store.load(kNow, 60)) << "nothing kept yet";
  ASSERT_TRUE(store.save({"Room7", std::string(32, 'f'), 3, "anna"}, kNow));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "seat.json").c_str(), &st), 0);
  // The mask keeps the permission bits alone; 0600 lets the owner read and write and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the ticket is a secret of this player";

  std::int64_t saved = 0;
  // The age limit is inclusive: a seat exactly 60 old still loads, one of 61 does not.
  const auto seat = store.load(kNow + 60, 60, &saved);
  ASSERT_TRUE(seat);
  EXPECT_EQ(saved, kNow);
  EXPECT_EQ(seat->room, "Room7");
  EXPECT_EQ(seat->ticket, std::string(32, 'f'));
  EXPECT_EQ(seat->seat, 3);
  EXPECT_EQ(seat->nickname, "anna");
  EXPECT_FALSE(store.load(kNow + 61, 60)) << "the server no longer keeps it";
  EXPECT_FALSE(store.load(kNow - 1, 60)) << "saved in the future: the clock moved";
  store.clear();
  EXPECT_FALSE(store.load(kNow, 60));
}

TEST(KeptSeatStore, AFileThatIsNotASeatKeepsNothing) {
  test::TempDir dir;
  const auto file = dir.path() / "seat.json";
  // Both objects carry a saved time equal to kNow, so age cannot be why they are refused: one has
  // text for its seat number, the other lacks the ticket.
  for (const char* text : {"", "not json", "[]", R"({"room":"R","ticket":"t","seat":"one","saved":1800000000})",
                           R"({"room":"R","seat":1,"saved":1800000000})"}) {
    // The unnamed stream closes at the end of this statement, so the text is on file before load
    // reads it.
    std::ofstream(file) << text;
    EXPECT_FALSE(KeptSeatStore(file).load(kNow, 60)) << text;
  }
}

}  // namespace
}  // namespace party
