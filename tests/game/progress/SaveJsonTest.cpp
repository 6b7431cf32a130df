/*
 * Checks the JSON form of a save in both directions. One builder produces a valid text, and the
 * refusal cases mostly alter one part of it, then look for the reason in the error.
 */
#include <gtest/gtest.h>

#include "game/progress/SaveFormat.h"
#include "game/progress/SaveJson.h"

namespace party {
namespace {

// Left open after 26 flags, so each case picks its ending: "]" gives 26, ", false]" the required
// 27.
const std::string kFlags26 =
    "[true, false, false, false, false, false, false, false, false, false, false, false, false, false, false, "
    "false, false, false, false, false, false, false, false, false, false, true";

// The extra text lands after Fps and must bring its own leading comma.
std::string json(const std::string& flags = kFlags26 + ", false]", const std::string& skinSel = "3",
                 const std::string& extra = "") {
  return "{\"Soldi\": 120, \"Gemme\": 5, \"SkinSbloccate\": " + flags + ", \"SkinSel\": " + skinSel +
         ", \"VolMusica\": 10.0, \"VolEffetti\": 0.3, \"Grafica\": 2.0, \"Ping\": 1.0, \"Fps\": 0.0" + extra + "}";
}

TEST(SaveJson, ShowsTheNineMembersInFileOrderAndReadsThemBack) {
  Result<DatiSalvataggio> r = saveFromJson(json());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().VolEffetti, 0.3f);
  // Compares exact text, so 0.3f must print as 0.3 and not as its longer double expansion.
  EXPECT_EQ(saveToJson(r.value()), json());
}

TEST(SaveJson, RefusesWhatWouldNotBeAUsableSave) {
  // 4294967296 is 2^32, which would wrap to a valid 0 in 32 bits; 1e39 exceeds the largest float,
  // about 3.4e38.
  const std::pair<std::string, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[1]", "one JSON object"},
      {json(kFlags26 + "]"), "26 flags"},
      {json(kFlags26 + ", 0]"), "array of true and false"},
      {json(kFlags26 + ", false]", "28"), "SkinSel 28"},
      {json(kFlags26 + ", false]", "2.5"), "SkinSel must be a whole number"},
      {json(kFlags26 + ", false]", "4294967296"), "SkinSel must be a whole number"},
      {json(kFlags26 + ", false]", "3", ", \"Extra\": 1"), "unknown member Extra"},
      {"{\"Soldi\": 1}", "member Gemme is missing"},
      {json(kFlags26 + ", false]", "3", "").replace(json().find("10.0"), 4, "1e39"), "VolMusica must be a number"},
  };
  for (const auto& [text, reason] : cases) {
    Result<DatiSalvataggio> r = saveFromJson(text);
    ASSERT_FALSE(r) << text;
    EXPECT_NE(r.error().find(reason), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace party
