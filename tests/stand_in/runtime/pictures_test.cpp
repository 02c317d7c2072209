// Pictures: every form the library writes, as the page of pictures and the
// file layouts give them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// The tables pair a value and a picture with the exact text expected, blanks included, and
// parameterized tests run them through format() and its readers deformat(), deformatNumber(),
// deformatDate() and deformatTime(). The picture's letter chooses the kind: n for numbers, d for
// dates, t for times, s for strings, p for patterns. D() builds the decimal values from text, so a
// case such as 0.005 never passes through a binary double. Further loops format values and read
// them back, which ties the writers to the readers.
Decimal D(const char* text) { return Decimal::parse(text); }

// ---------------------------------------------------------------- numbers

struct NumberCase {
  const char* value;
  const char* picture;
  const char* text;
};

// The fixture only carries the parameter type. The instantiated suite is named
// Pictures/NumberFormat, so the plain TESTs that also use the name NumberFormat form a separate
// suite and don't clash with it.
class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, WritesExactlyThePicturesWidth) {
  const NumberCase& c = GetParam();
  std::string out = format(D(c.value), c.picture);
  EXPECT_EQ(out, c.text) << c.value << " with " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, NumberFormat,
    ::testing::Values(
        // zero fill: no grouping, the minus sign first
        NumberCase{"1234.56", "n016.2", "0000000001234.56"}, NumberCase{"-1234.56", "n016.2", "-000000001234.56"},
        NumberCase{"1234.56", "n015.2", "000000001234.56"}, NumberCase{"42", "N08", "00000042"},
        NumberCase{"3", "N08", "00000003"}, NumberCase{"0", "N08", "00000000"}, NumberCase{"7", "N02", "07"},
        NumberCase{"2026", "n04", "2026"}, NumberCase{"21", "n04", "0021"}, NumberCase{"0.21", "N06.3", "00.210"},
        NumberCase{"-5", "N03", "-05"}, NumberCase{"1234.5", "N015", "000000000001235"},
        // blank fill with "_": no grouping
        NumberCase{"1234.5", "n_8.2", " 1234.50"}, NumberCase{"12", "n_8", "      12"},
        NumberCase{"-0.005", "n_8.2", "   -0.01"}, NumberCase{"-0.004", "n_8.2", "    0.00"},
        // no fill: grouping by three
        NumberCase{"-1234567.5", "n-14.2", " -1,234,567.50"}, NumberCase{"1234567.5", "n-14.2", "  1,234,567.50"},
        NumberCase{"1234.5", "N-20`4", "          1.234,5000"}, NumberCase{"-1234.5", "N-20`4", "         -1.234,5000"},
        NumberCase{"0", "N-20`4", "              0,0000"}, NumberCase{"12345", "n9", "   12,345"},
        NumberCase{"123456", "n-7", "123,456"}, NumberCase{"1234.567", "n12.2", "    1,234.57"},
        NumberCase{"999", "n-6", "   999"}, NumberCase{"1000", "n-6", " 1,000"}, NumberCase{"5", "n1", "5"},
        NumberCase{"0.1234567", "n-12.7", "   0.1234567"},
        // explicit grouping and places
        NumberCase{"1234.5", "n12_.2", "    1 234.50"}, NumberCase{"1234.5", "n12-.2", "    1-234.50"},
        NumberCase{"1234.5", "N12`2", "    1.234,50"}, NumberCase{"12.34", "n06v2", "001234"},
        NumberCase{"12.5", "n*10.2", "*****12.50"},
        // sign behind, in parentheses, blank when zero
        NumberCase{"-1234.5", "n12.2-", "   1,234.50-"}, NumberCase{"1234.5", "n12.2-", "   1,234.50 "},
        NumberCase{"-1234.5", "n(12.2)", "  (1,234.50)"}, NumberCase{"1234.5", "n(12.2)", "   1,234.50 "},
        NumberCase{"0", "n_8.2B", "        "}, NumberCase{"0.001", "n_8.2B", "        "},
        NumberCase{"0.01", "n_8.2B", "    0.01"},
        // too wide: the width in "#"
        NumberCase{"123456789", "N08", "########"}, NumberCase{"12", "n1", "#"},
        NumberCase{"-1234567.5", "n-12.2", "############"}, NumberCase{"-123", "N03", "###"},
        // the picture's letter in either case, with or without "@"
        NumberCase{"1234.56", "N016.2", "0000000001234.56"}, NumberCase{"1234.56", "@n016.2", "0000000001234.56"}));

// The R.E.C.E. amount form: 13 zero-filled integer positions and two
// decimals without a point, made from two pictures.
std::string amountForm(const Decimal& v) { return sub(format(v, "n016.2"), 1, 13) + sub(format(v, "n015.2"), 14, 2); }

// The two pictures differ by one in width, so their points stand at positions 14 and 13. For
// 1234.56 the first slice takes 0000000001234 from 0000000001234.56, and the second takes 56 from
// 000000001234.56. A minus sign uses up the first of the 13 integer positions, so the result stays
// 15 characters long.
TEST(NumberFormat, AmountFormOfTheAuthorisationRequest) {
  EXPECT_EQ(amountForm(D("1234.56")), "000000000123456");
  EXPECT_EQ(amountForm(D("-1234.56")), "-00000000123456");
  EXPECT_EQ(amountForm(D("0")), "000000000000000");
  EXPECT_EQ(amountForm(D("363")), "000000000036300");
  // Each picture rounds before its slice is taken, so half a cent becomes one cent.
  EXPECT_EQ(amountForm(D("0.005")), "000000000000001");
}

TEST(NumberFormat, IntegersAndTextsGoThroughTheSamePictures) {
  EXPECT_EQ(format(3, "N08"), "00000003");
  EXPECT_EQ(format(int64_t{20123456789}, "n-14"), "20,123,456,789");
  // The eleven digits alone would fit in 12, but the three grouping commas bring the text to 14.
  EXPECT_EQ(format(int64_t{20123456789}, "n12"), "############");
  EXPECT_EQ(format("1234.5", "N-20`4"), "          1.234,5000");
  // Text that is no number formats as zero and raises no error.
  EXPECT_EQ(format("not a number", "N08"), "00000000");
}

struct ReadCase {
  const char* text;
  const char* picture;
  // Compared as text, so the number of decimals counts: 1234.5000 is not the same result as
  // 1234.5.
  const char* value;  // deformat() text
};

class NumberDeformat : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberDeformat, ReadsTheNumberBack) {
  EXPECT_EQ(deformat(GetParam().text, GetParam().picture), GetParam().value)
      << '"' << GetParam().text << "\" with " << GetParam().picture;
}

// The decimals come from the text where it has a point, so "12" under n_8.2 stays 12 and gains no
// zeros. With v there is no point to find, and the picture places it: 001234 reads as 12.34. A
// minus sign behind and parentheses both give a negative number. Empty text, letters and the "#"
// of an overflow all read as 0, so a caller can't tell them from a real zero by the result.
INSTANTIATE_TEST_SUITE_P(Texts, NumberDeformat,
                         ::testing::Values(ReadCase{"          1.234,5000", "N-20`4", "1234.5000"},
                                           ReadCase{" -1,234,567.50", "n-14.2", "-1234567.50"},
                                           ReadCase{"  (1,234.50)", "n(12.2)", "-1234.50"},
                                           ReadCase{"   1,234.50-", "n12.2-", "-1234.50"},
                                           ReadCase{"0000000001234.56", "n016.2", "1234.56"},
                                           ReadCase{"-000000001234.56", "n016.2", "-1234.56"},
                                           ReadCase{"001234", "n06v2", "12.34"}, ReadCase{"*****12.50", "n*10.2", "12.50"},
                                           ReadCase{"    1 234.50", "n12_.2", "1234.50"},
                                           ReadCase{"12", "n_8.2", "12"}, ReadCase{"", "n9", "0"},
                                           ReadCase{"abc", "n9", "0"}, ReadCase{"########", "N08", "0"}));

TEST(NumberDeformat, EveryFormattedValueReadsBackRounded) {
  const char* pictures[] = {"n016.2", "n015.2", "N-20`4", "n_8.2", "n-14.2", "n-16.5", "N06.3", "n12.2-", "n(12.2)", "n06v2"};
  const char* values[] = {"0", "1", "-1", "0.5", "12.345", "-99.995", "1234.5", "-1234.56"};
  for (const char* p : pictures) {
    for (const char* v : values) {
      std::string text = format(D(v), p);
      // A value too wide for its picture left only "#", which holds nothing to read back; -1234.56
      // in N06.3 is one such pair.
      if (text.find('#') != std::string::npos) continue;
      // The places are taken from the text just read, which spares a second table of decimals per
      // picture. For 12.345 with n016.2 the text reads as 12.35, so places is 2 and the expected
      // value is 12.345 rounded to 2.
      int places = D(deformat(text, p).c_str()).scale();
      EXPECT_EQ(deformatNumber(text, p), D(v).rounded(places)) << v << " with " << p << ": \"" << text << '"';
    }
  }
}

// ---------------------------------------------------------------- dates

struct DateCase {
  int year, month, day;
  const char* picture;
  const char* text;
};

class DateFormat : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormat, WritesTheForm) {
  const DateCase& c = GetParam();
  // makeDate takes month, day, year, while the table lists year, month, day. All are plain
  // integers, so a swapped order would still compile.
  EXPECT_EQ(format(makeDate(c.month, c.day, c.year), c.picture), c.text) << c.picture;
}

// A 0 before the form number fills the leading blank: D6 gives " 5/01/2024" and D06 gives
// "05/01/2024". The second number has two digits either way. A mark after the form number replaces
// the separator: "-" and "." stand for themselves, "_" gives a blank and "`" a comma. Names of
// months and days are Spanish, and the two D18 cases also check the weekday worked out from the
// date.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateFormat,
    ::testing::Values(DateCase{2026, 12, 19, "d06", "19/12/2026"}, DateCase{2026, 12, 19, "d6", "19/12/2026"},
                      DateCase{2024, 1, 5, "D06", "05/01/2024"}, DateCase{2024, 1, 5, "D6", " 5/01/2024"},
                      DateCase{2024, 1, 5, "D06-", "05-01-2024"}, DateCase{2024, 1, 5, "D10-", "2024-01-05"},
                      DateCase{2024, 1, 5, "d10-", "2024-01-05"}, DateCase{2024, 1, 5, "D12", "20240105"},
                      DateCase{2024, 1, 5, "d12", "20240105"}, DateCase{2024, 1, 5, "D14", " 1/2024"},
                      DateCase{2024, 1, 5, "D014", "01/2024"}, DateCase{2024, 1, 5, "D17", "05/01/2024"},
                      DateCase{2024, 1, 5, "d17", "05/01/2024"}, DateCase{2024, 1, 5, "D1", " 1/05/24"},
                      DateCase{2024, 1, 5, "D2", " 1/05/2024"}, DateCase{2024, 1, 5, "D3", "Ene 05, 2024"},
                      DateCase{2024, 1, 5, "D4", "Enero 05, 2024"}, DateCase{2024, 1, 5, "D5", " 5/01/24"},
                      DateCase{2024, 1, 5, "D7", " 5 Ene 24"}, DateCase{2024, 1, 5, "D8", " 5 Ene 2024"},
                      DateCase{2024, 1, 5, "D9", "24/01/05"}, DateCase{2024, 1, 5, "D10", "2024/01/05"},
                      DateCase{2024, 1, 5, "D11", "240105"}, DateCase{2024, 1, 5, "D13", " 1/24"},
                      DateCase{2024, 1, 5, "D15", "24/01"}, DateCase{2024, 1, 5, "D16", "2024/01"},
                      DateCase{2024, 1, 5, "D18", "viernes, 5 de enero de 2024"},
                      DateCase{2026, 9, 16, "D18", "miércoles, 16 de septiembre de 2026"},
                      DateCase{2024, 8, 31, "D4", "Agosto 31, 2024"},
                      DateCase{2024, 1, 5, "D6.", " 5.01.2024"}, DateCase{2024, 1, 5, "D6_", " 5 01 2024"},
                      DateCase{2024, 1, 5, "D6`", " 5,01,2024"}, DateCase{2003, 11, 7, "D05", "07/11/03"}));

TEST(DateFormat, NoDateIsBlanksOfTheWidth) {
  // Day number 0 means no date, and the blanks keep the width a real date would have, so columns
  // in a fixed layout stay aligned.
  EXPECT_EQ(format(0, "d06"), "          ");
  EXPECT_EQ(format(0, "D12"), "        ");
  EXPECT_EQ(format(0, "D14"), "       ");
  // The long form varies in length with the names in it, so only the absence of visible text is
  // checked, not a width.
  EXPECT_EQ(clip(format(0, "D18")), "");
}

struct DateReadCase {
  const char* text;
  const char* picture;
  int year, month, day;  // 0: no date
};

class DateDeformat : public ::testing::TestWithParam<DateReadCase> {};

TEST_P(DateDeformat, ReadsTheDayNumber) {
  const DateReadCase& c = GetParam();
  // Year 0 marks a row that must read as no date; makeDate is not called with its zeros.
  DayNumber want = c.year ? makeDate(c.month, c.day, c.year) : 0;
  EXPECT_EQ(deformatDate(c.text, c.picture), want) << '"' << c.text << "\" with " << c.picture;
  // For a date picture deformat() returns the day number in decimal digits, not a date text, and
  // "0" when there is no date.
  EXPECT_EQ(deformat(c.text, c.picture), std::to_string(want));
}

// Reading is looser than writing: single digits, missing separators, two-digit years and a time of
// day after the date are all accepted, and a form without a day gives the first of the month.
// Impossible dates are not moved to a near one: 31/02/2024 and month 13 give 0, as does a date
// without its year.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateDeformat,
    ::testing::Values(DateReadCase{"2026-12-19 00:00:00.000", "d10-", 2026, 12, 19},  // as the SQL object delivers
                      DateReadCase{"2024-01-05", "D10-", 2024, 1, 5}, DateReadCase{"19/12/2026", "d06", 2026, 12, 19},
                      DateReadCase{" 5/01/2024", "D6", 2024, 1, 5}, DateReadCase{"5/1/2024", "d6", 2024, 1, 5},
                      DateReadCase{"20240105", "D12", 2024, 1, 5}, DateReadCase{"05-01-2024", "D06-", 2024, 1, 5},
                      DateReadCase{"01/2024", "D14", 2024, 1, 1}, DateReadCase{"Ene 05, 2024", "D3", 2024, 1, 5},
                      DateReadCase{"viernes, 5 de enero de 2024", "D18", 2024, 1, 5},
                      DateReadCase{"05/01/24", "d06", 2024, 1, 5}, DateReadCase{"05011999", "d06", 1999, 1, 5},
                      DateReadCase{"", "d06", 0, 0, 0}, DateReadCase{"          ", "d10-", 0, 0, 0},
                      DateReadCase{"31/02/2024", "d06", 0, 0, 0}, DateReadCase{"00/00/0000", "d06", 0, 0, 0},
                      DateReadCase{"13/13/2024", "d06", 0, 0, 0}, DateReadCase{"2024-13-01", "d10-", 0, 0, 0},
                      DateReadCase{"19/12", "d06", 0, 0, 0}, DateReadCase{"hoy", "d06", 0, 0, 0}));

TEST(DateDeformat, EveryFormReadsBackWhatItWrote) {
  // The leap day must survive each form that shows a day. 1999 checks the century: forms with a
  // two-digit year must read 99 as 1999, yet 24, 26 and 28 as years after 2000.
  DayNumber days[] = {makeDate(1, 5, 2024), makeDate(12, 19, 2026), makeDate(2, 29, 2028), makeDate(9, 30, 1999)};
  for (int form = 1; form <= 18; ++form) {
    for (std::string zero : {"", "0"}) {
      std::string picture = "d" + zero + std::to_string(form);
      for (DayNumber d : days) {
        // forms without a day give the first of the month
        DayNumber want = form >= 13 && form <= 16 ? makeDate(monthOf(d), 1, yearOf(d)) : d;
        EXPECT_EQ(deformatDate(format(d, picture), picture), want) << picture << ": \"" << format(d, picture) << '"';
      }
    }
  }
}

// ---------------------------------------------------------------- times

struct TimeCase {
  int hours, minutes, seconds;
  const char* picture;
  const char* text;
};

class TimeFormat : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeFormat, WritesTheForm) {
  const TimeCase& c = GetParam();
  // The 99 hundredths also show that format() cuts and does not round: 23:59:59.99 must stay
  // 11:59:59PM.
  TimeNumber t = makeTime(c.hours, c.minutes, c.seconds, 99);  // hundredths are never shown
  EXPECT_EQ(format(t, c.picture), c.text) << c.picture;
  // A time number is the hundredths since midnight plus one, hence the "- 1". "08:50:18" reads as
  // 3181801; taking off 1 and the 3180000 of 8:50 leaves 1800, which is 18 seconds. Forms 1 to 3
  // write no seconds, so nothing may remain for them. Index 1 is the form digit only while the
  // table's pictures have no "@" or 0 before it.
  EXPECT_EQ(deformatTime(c.text, c.picture) - 1 - (c.hours * 3600 + c.minutes * 60) * 100,
            strchr("123", c.picture[1]) ? 0 : c.seconds * 100);
}

// In the twelve-hour forms both midnight and noon are written as 12: 0:10 gives 12:10AM and 12:00
// gives 12:00PM.
INSTANTIATE_TEST_SUITE_P(Forms, TimeFormat,
                         ::testing::Values(TimeCase{8, 50, 18, "t4", "08:50:18"}, TimeCase{8, 50, 18, "T4", "08:50:18"},
                                           TimeCase{8, 50, 18, "T1", "08:50"}, TimeCase{8, 50, 18, "t1", "08:50"},
                                           TimeCase{8, 50, 18, "T2", "0850"}, TimeCase{8, 50, 18, "T3", "08:50AM"},
                                           TimeCase{14, 5, 0, "T3", "02:05PM"}, TimeCase{0, 10, 0, "T3", "12:10AM"},
                                           TimeCase{12, 0, 0, "T3", "12:00PM"}, TimeCase{8, 50, 18, "T5", "085018"},
                                           TimeCase{23, 59, 59, "T6", "11:59:59PM"}, TimeCase{0, 0, 0, "t4", "00:00:00"}));

TEST(TimeFormat, NoTimeIsBlanksAndBadTimesReadAsNone) {
  // 0 is no time at all, unlike midnight, which is stored as 1 and written as 00:00:00.
  EXPECT_EQ(format(0, "t4"), "        ");
  EXPECT_EQ(format(0, "T1"), "     ");
  EXPECT_EQ(deformatTime("", "t4"), 0);
  EXPECT_EQ(deformatTime("25:00", "T1"), 0);
  EXPECT_EQ(deformatTime("08:61:00", "T4"), 0);
  // An hour above 12 contradicts the PM mark, so the text is refused and not taken as one in the
  // afternoon.
  EXPECT_EQ(deformatTime("13:00PM", "T3"), 0);
  EXPECT_EQ(deformatTime("8:05", "T1"), makeTime(8, 5, 0));
}

// ---------------------------------------------------------------- strings and patterns

TEST(StringPicture, AlignsInItsWidth) {
  // Width counts characters, not bytes: the name has 14 characters but 18 bytes in UTF-8, and must
  // get six blanks to reach 20.
  EXPECT_EQ(format("Compañía Ñandú", "s20"), "Compañía Ñandú      ");
  EXPECT_EQ(format("Compañía Ñandú", "S5"), "Compa");
  EXPECT_EQ(format(D("12.5"), "s6"), "12.5  ");
  // A string picture keeps the trailing blanks when reading; trimming is left to the caller.
  EXPECT_EQ(deformat("abc  ", "s10"), "abc  ");
}

struct PatternCase {
  const char* value;
  const char* picture;
  const char* text;
};

class PatternFormat : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternFormat, FillsTheDigitPositions) {
  EXPECT_EQ(format(D(GetParam().value), GetParam().picture), GetParam().text);
}

// Digits fill the positions from the right. An unused "#" becomes 0 (7 in P###P gives 007) and an
// unused "<" a blank, so a final "#" shows at least one digit even for zero. Other characters are
// copied as they stand. Five digits don't fit the four positions of the page picture, so its whole
// width, 11 characters with the word included, turns into "#".
INSTANTIATE_TEST_SUITE_P(Patterns, PatternFormat,
                         ::testing::Values(PatternCase{"20123456789", "P##-########-#P", "20-12345678-9"},
                                           PatternCase{"5", "pPágina <<<#p", "Página    5"},
                                           PatternCase{"1234", "pPágina <<<#p", "Página 1234"},
                                           PatternCase{"0", "pPágina <<<#p", "Página    0"},
                                           PatternCase{"1005", "P<<<<#P", " 1005"},
                                           PatternCase{"7", "P###P", "007"},
                                           PatternCase{"12345", "pPágina <<<#p", "###########"}));

TEST(PatternFormat, ReadsTheDigitsBack) {
  EXPECT_EQ(format("20123456789", "P##-########-#P"), "20-12345678-9");
  // Only the digits come back; the hyphens and words of the pattern are dropped.
  EXPECT_EQ(deformat("20-12345678-9", "P##-########-#P"), "20123456789");
  EXPECT_EQ(deformat("Página    5", "pPágina <<<#p"), "5");
  EXPECT_EQ(deformatNumber("20-12345678-9", "P##-########-#P"), D("20123456789"));
}

TEST(Pictures, UnknownPicturesAreRejectedByName) {
  // The list goes just outside the accepted forms: d0 and d19 lie on either side of 1 to 18, and
  // t7 follows t6. The rest lack a width or form number, carry a stray character, or leave the
  // pattern without its closing letter.
  for (const char* bad : {"", "X12", "n", "nabc", "n12.2.", "d0", "d19", "d6x", "t7", "t", "s", "sx", "P##"}) {
    try {
      format(1, bad);
      ADD_FAILURE() << "accepted \"" << bad << '"';
    } catch (const std::invalid_argument& e) {
      // The exception is caught by hand because its message is checked too: it must quote the
      // rejected picture, so that a wrong one can be found from the error alone.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tolv
