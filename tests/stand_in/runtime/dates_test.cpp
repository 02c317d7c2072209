// Day and time numbers, the runtime's date normalisation, and the clock.
#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// Checks day numbers, time numbers, typed dates and the replaceable clock. Calendar dates go
// through makeDate to a day number and come back through toYmd, so most cases verify one against
// the other, with a few fixed anchors to pin the count itself. The clock is state shared by the
// whole program, which is why its test puts a fixed time back at the end.
TEST(DayNumber, AnchorsOfTheCount) {
  EXPECT_EQ(makeDate(1, 1, 1801), 4);
  // From 1 January 1801 there are 199 years of 365 days plus 48 leap days (1900 has none), 72683
  // in all; added to 4 this gives 72687.
  EXPECT_EQ(makeDate(1, 1, 2000), 72687);
  EXPECT_EQ(makeDate(12, 19, 2026), 82536);
  EXPECT_EQ(makeDate(12, 31, 9999), 2994626);
  Ymd y = toYmd(72687);
  EXPECT_EQ(y.year, 2000);
  EXPECT_EQ(y.month, 1);
  EXPECT_EQ(y.day, 1);
  // Numbers of zero or below are no date, and their parts read as 0 instead of being computed.
  EXPECT_EQ(yearOf(0), 0);
  EXPECT_EQ(monthOf(-5), 0);
  EXPECT_EQ(dayOf(0), 0);
}

// 2024 is the leap year, so the walk crosses both lengths of February and two year ends.
TEST(DayNumber, RoundTripsEveryDayOfALeapYearAndItsNeighbours) {
  for (DayNumber d = makeDate(1, 1, 2023); d <= makeDate(12, 31, 2025); ++d) {
    Ymd y = toYmd(d);
    ASSERT_TRUE(isValidDate(y.year, y.month, y.day)) << d;
    ASSERT_EQ(makeDate(y.month, y.day, y.year), d);
    // Holds in both directions: the next day is a 1st exactly when this day is the last of its
    // month.
    ASSERT_EQ(dayOf(d + 1) == 1, dayOf(d) == daysInMonth(y.year, y.month)) << d;
  }
}

// Month and day may lie outside their usual ranges; the wanted fields hold the date after
// carrying.
struct MakeDateCase {
  int month, day, year;
  int wantYear, wantMonth, wantDay;  // 0 for "no date"
};

class MakeDate : public ::testing::TestWithParam<MakeDateCase> {};

TEST_P(MakeDate, NormalisesAsTheRuntimeDoes) {
  const MakeDateCase& c = GetParam();
  DayNumber d = makeDate(c.month, c.day, c.year);
  // A wanted year of 0 means makeDate must give 0, so there are no parts to compare.
  if (c.wantYear == 0) {
    EXPECT_EQ(d, 0);
    return;
  }
  Ymd y = toYmd(d);
  EXPECT_EQ(y.year, c.wantYear);
  EXPECT_EQ(y.month, c.wantMonth);
  EXPECT_EQ(y.day, c.wantDay);
}

// Months carry into years first, then days into months. Month 25 of 2024 is two years and one
// month on, January 2026; 30 February 2023 is two days past the 28th, so 2 March. The range is
// judged after the carry: 32 December 9999 would fall in the year 10000 and gives no date.
INSTANTIATE_TEST_SUITE_P(Cases, MakeDate,
                         ::testing::Values(MakeDateCase{13, 1, 2024, 2025, 1, 1},    // month past 12
                                           MakeDateCase{0, 1, 2024, 2023, 12, 1},    // month 0
                                           MakeDateCase{-1, 15, 2024, 2023, 11, 15},
                                           MakeDateCase{25, 10, 2024, 2026, 1, 10},
                                           MakeDateCase{3, 0, 2024, 2024, 2, 29},    // day 0: last of February
                                           MakeDateCase{3, 0, 2023, 2023, 2, 28},
                                           MakeDateCase{1, 0, 2024, 2023, 12, 31},
                                           MakeDateCase{2, 30, 2023, 2023, 3, 2},    // past the month's end
                                           MakeDateCase{1, 32, 2024, 2024, 2, 1},
                                           MakeDateCase{12, 32, 2024, 2025, 1, 1},
                                           MakeDateCase{1, 1, 1800, 0, 0, 0},        // outside 1801..9999
                                           MakeDateCase{1, 1, 10000, 0, 0, 0},
                                           MakeDateCase{12, 32, 9999, 0, 0, 0}));

struct MonthCase {
  int year, month, days;
};

class MonthLength : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthLength, FollowsTheGregorianRules) {
  EXPECT_EQ(daysInMonth(GetParam().year, GetParam().month), GetParam().days);
}

// Century years are leap only when divisible by 400, hence 29 days for 2000 but 28 for 2100 and
// 1900. A month that does not exist has 0 days.
INSTANTIATE_TEST_SUITE_P(Months, MonthLength,
                         ::testing::Values(MonthCase{2028, 2, 29}, MonthCase{2024, 2, 29}, MonthCase{2023, 2, 28},
                                           MonthCase{2000, 2, 29}, MonthCase{2100, 2, 28}, MonthCase{1900, 2, 28},
                                           MonthCase{2024, 4, 30}, MonthCase{2024, 12, 31}, MonthCase{2024, 13, 0}));

TEST(DayNumber, ValidityAndDayOfWeek) {
  EXPECT_TRUE(isValidDate(2028, 2, 29));
  EXPECT_FALSE(isValidDate(2027, 2, 29));
  EXPECT_FALSE(isValidDate(2024, 4, 31));
  EXPECT_FALSE(isValidDate(2024, 0, 1));
  EXPECT_FALSE(isValidDate(1800, 12, 31));
  // Sunday is 0, and the result agrees with the day number modulo 7: 82536 leaves 6, a Saturday,
  // and 82537 leaves 0.
  EXPECT_EQ(dayOfWeek(makeDate(1, 1, 1801)), 4);    // a Thursday
  EXPECT_EQ(dayOfWeek(makeDate(1, 5, 2024)), 5);    // a Friday
  EXPECT_EQ(dayOfWeek(makeDate(12, 19, 2026)), 6);  // a Saturday
  EXPECT_EQ(dayOfWeek(makeDate(12, 20, 2026)), 0);  // a Sunday
}

// Two different outcomes must stay apart: blank text and "0" are accepted as day 0, while
// unreadable text gives no value at all. So "00000000" is refused although "0" is not, and so is
// 72687, the day number of 1 January 2000.
TEST(TypedDate, ThreeFormsOfTheCalendarAndNothingElse) {
  const DayNumber march15 = makeDate(3, 15, 2024);
  struct Case {
    const char* text;
    std::optional<DayNumber> day;
  } cases[] = {
      {"2024-03-15", march15}, {"15/03/2024", march15}, {"20240315", march15}, {" 20240315 ", march15},
      {"", 0}, {"0", 0}, {"18010101", makeDate(1, 1, 1801)}, {"9999-12-31", makeDate(12, 31, 9999)},
      // A day number, a day the month lacks, a year outside the calendar,
      // other separators and shapes.
      {"72687", std::nullopt}, {"20240230", std::nullopt}, {"31/04/2024", std::nullopt},
      {"17991231", std::nullopt}, {"00000000", std::nullopt}, {"2024/03/15", std::nullopt},
      {"2024-3-15", std::nullopt}, {"15-03-2024", std::nullopt}, {"2024031", std::nullopt},
      {"202403150", std::nullopt}, {"-2024-03-15", std::nullopt}, {"2024-03-1x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readTypedDate(c.text), c.day) << c.text;
}

// Midnight is 1, which leaves 0 free for no time. For 8:50:18 the hundredths are 2880000 + 300000
// + 1800, and the one added makes 3181801.
TEST(TimeNumber, CountsHundredthsFromOne) {
  EXPECT_EQ(makeTime(0, 0, 0), 1);
  EXPECT_EQ(makeTime(8, 50, 18), 3181801);
  EXPECT_EQ(makeTime(23, 59, 59, 99), 8640000);
  Hms h = toHms(makeTime(8, 50, 18, 7));
  EXPECT_EQ(h.hours, 8);
  EXPECT_EQ(h.minutes, 50);
  EXPECT_EQ(h.seconds, 18);
  EXPECT_EQ(h.hundredths, 7);
  Hms none = toHms(0);
  EXPECT_EQ(none.hours + none.minutes + none.seconds + none.hundredths, 0);
}

TEST(Clock, IsInjectable) {
  fixClock(makeDate(12, 19, 2026), makeTime(8, 50, 18));
  EXPECT_EQ(today(), makeDate(12, 19, 2026));
  EXPECT_EQ(clockTime(), makeTime(8, 50, 18));

  int calls = 0;
  setClock([&calls] {
    ++calls;
    // Midnight is 1 and calls is already raised, so the first reading is 2 and the second 3.
    return DateTime{makeDate(1, 5, 2024), makeTime(0, 0, 0) + calls};
  });
  EXPECT_EQ(clockTime(), 2);
  EXPECT_EQ(clockTime(), 3);  // read afresh on every call
  EXPECT_EQ(today(), makeDate(1, 5, 2024));
  // The installed function refers to the local variable calls, so it must be gone before this test
  // returns.
  setClock({});
  fixClock(makeDate(12, 19, 2026), makeTime(8, 50, 18));  // leave the suite's clock fixed
}

}  // namespace
}  // namespace tolv
