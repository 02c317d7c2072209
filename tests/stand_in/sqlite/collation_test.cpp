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
      {"2026-03-15", "2026/03/15 ", 0},
      {"2026-03-1", "2026-03-15", -1},
      {"abc", "ABC", 0},  // no digits on either side: compared as texts
      {"abc", "abd", -1},
      {"", "x", -1},
      {"x", "0", 0},      // digits on one side only: the other is zeros
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(sign(compareDigits(p.a, p.b)), p.order) << p.a << " / " << p.b;
    EXPECT_EQ(sign(compareDigits(p.b, p.a)), -p.order) << p.b << " / " << p.a;
  }
}

// The collation walks the digits in place; the plain route copies them out,
// pads the shorter with zeros and compares the copies. Both must order every
// pair alike.
TEST(DateCollation, OrdersAsTheDigitsCopiedOutAndPadded) {
  auto padded = [](std::string_view a, std::string_view b) {
    std::string x, y;
    for (char c : a)
      if (c >= '0' && c <= '9') x += c;
    for (char c : b)
      if (c >= '0' && c <= '9') y += c;
    if (x.empty() && y.empty()) return sign(compareText(a, b));
    if (x.size() < y.size()) x.append(y.size() - x.size(), '0');
    if (y.size() < x.size()) y.append(x.size() - y.size(), '0');
    return sign(x.compare(y));
  };
  const char* texts[] = {"",         " ",          "0",          "00000000",   "2026-03-15", "20260315",
                         "2026031",  "2026-03-15 00:00:00", "2026-03-15 10:00", "2026-03-15 9:00",
                         "1999-12-31", "08:50:18", "085018",     "abc",        "ABC ",       "abd",
                         "a1",       "b1",         "1a",         "-5",         "5",          "x0y0z"};
  for (const char* a : texts) {
    for (const char* b : texts) EXPECT_EQ(sign(compareDigits(a, b)), padded(a, b)) << a << " / " << b;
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
