// The text and date collations and LIKE, as SQL Server's default collation
// compares: tables of pairs.
#include <gtest/gtest.h>

#include "stand_in/sqlite/sqlite_functions.h"

namespace tolv::sqlite {
namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(TextCollation, IgnoresCaseAndTrailingBlanksButNotAccents) {
  struct Pair {
    const char* a;
    const char* b;
    int order;
  };
  const Pair pairs[] = {
      {"export:rece", "Export:RECE  ", 0},
      {"ABC", "abc", 0},
      {"abc ", "abc", 0},
      {" abc", "abc", -1},  // leading blanks count
      {"\xC3\x91" "and\xC3\xBA", "\xC3\xB1" "AND\xC3\x9A", 0},  // Ñandú / ñANDÚ
      {"\xC5\xA0" "ota", "\xC5\xA1" "ota", 0},                  // Š / š of code page 1252
      {"jose", "jos\xC3\xA9", -1},                                // e before é: accents count
      {"abc", "abd", -1},
      {"ab", "abc", -1},
      {"", "   ", 0},
      {"Z", "a", 1},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(sign(compareText(p.a, p.b)), p.order) << p.a << " / " << p.b;
    EXPECT_EQ(sign(compareText(p.b, p.a)), -p.order) << p.b << " / " << p.a;
  }
}

TEST(DateCollation, ComparesDigitsOnly) {
  struct Pair {
    const char* a;
    const char* b;
    int order;
  };
  const Pair pairs[] = {
      {"2026-03-15", "20260315", 0},
      {"2026-03-01", "20260301", 0},
      {"2026-02-28", "20260301", -1},
      {"2026-04-01", "20260401", 0},
      {"2026-03-31", "20260401", -1},
      {"2026-03-15", "2026-03-15 00:00:00", 0},  // a date is its midnight
      {"2026-03-15", "2026-03-15 10:00", -1},
      {"08:50:18", "085018", 0},
      {"", "20260101", -1},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(sign(compareDigits(p.a, p.b)), p.order) << p.a << " / " << p.b;
    EXPECT_EQ(sign(compareDigits(p.b, p.a)), -p.order) << p.b << " / " << p.a;
  }
}

TEST(Like, FollowsSqlServerPatterns) {
  struct Case {
    const char* value;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"Export:RECE  ", "export:rece", true},
      {"Export:RECE", "exp%", true},
      {"Export:RECE", "%rece", true},
      {"Export:RECE", "%:r_ce", true},
      {"Export:RECE", "%:r_e", false},
      {"A1", "[a-c]1", true},
      {"D1", "[a-c]1", false},
      {"D1", "[^a-c]1", true},
      {"50%", "50[%]", true},
      {"500", "50[%]", false},
      {"\xC3\x91" "andu", "\xC3\xB1" "%", true},
      {"jose", "jos\xC3\xA9", false},
      {"", "%", true},
      {"abc", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(likeMatches(c.pattern, c.value), c.matches) << c.value << " LIKE " << c.pattern;
  EXPECT_TRUE(likeMatches("10!%", "10%", U'!'));
  EXPECT_FALSE(likeMatches("10!%", "100", U'!'));
}

}  // namespace
}  // namespace tolv::sqlite
