// Decimals: exact base-10 arithmetic, rounding on assignment, overflow.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// Shortens the tests, which write decimals as text so that value and scale are both exact; a
// double literal could hold neither. The tests follow a decimal from parsing through arithmetic
// and assignment to its conversions, and expect an exception whenever a result cannot be held. Two
// of them compare the double conversions with the route through text over many generated values.
// Results are mostly checked with toString, since equality ignores scale.
Decimal D(const char* text) { return Decimal::parse(text); }

struct TextCase {
  const char* text;
  const char* plain;  // toString()
};

class DecimalParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalParse, ReadsAndWritesPlainText) {
  EXPECT_EQ(D(GetParam().text).toString(), GetParam().plain);
}

// Digits after the point set the scale and survive, so "0.10" keeps its zero; leading zeros, a
// plus sign and outer blanks do not.
INSTANTIATE_TEST_SUITE_P(Texts, DecimalParse,
                         ::testing::Values(TextCase{"-1234.56", "-1234.56"}, TextCase{"+3", "3"},
                                           TextCase{".5", "0.5"}, TextCase{" 12 ", "12"},
                                           TextCase{"0.10", "0.10"}, TextCase{"-0.05", "-0.05"},
                                           TextCase{"007", "7"}, TextCase{"5.", "5"},
                                           TextCase{"123456789012345678901234567890.1", "123456789012345678901234567890.1"}));

TEST(Decimal, ParseRejectsWhatIsNotANumber) {
  // Blanks are allowed around a number but not inside it, and neither a comma nor an exponent is
  // understood.
  for (const char* bad : {"", " ", "-", ".", "1.2.3", "12a", "1,5", "1e3", "--1", "- 1", "1 2"}) {
    EXPECT_THROW(Decimal::parse(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

// Forty digits are more than a signed 128-bit integer can hold. The text is a proper number, so
// the error is overflow and not invalid_argument.
TEST(Decimal, ParseReportsTooManyDigits) {
  EXPECT_THROW(Decimal::parse("1234567890123456789012345678901234567890"), DecimalOverflow);
}

struct OpCase {
  const char* a;
  char op;
  const char* b;
  const char* result;  // toString(), so the scale is checked too
};

// The cases give the result as text because a comparison of decimals would accept 300 where
// 300.000000 is wanted.
class DecimalArithmetic : public ::testing::TestWithParam<OpCase> {};

TEST_P(DecimalArithmetic, IsExactWithTheDocumentedScale) {
  const OpCase& c = GetParam();
  Decimal a = D(c.a), b = D(c.b), r;
  switch (c.op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    default: r = a / b; break;
  }
  EXPECT_EQ(r.toString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
}

// A sum or difference takes the larger scale of its operands, and a product adds them: two
// decimals times four give six. A quotient has at least ten decimals, or the larger operand scale
// if that is more, so dividing by 0.000000000003 gives twelve. Its last digit is rounded, as 2 / 3
// ends in 7.
INSTANTIATE_TEST_SUITE_P(
    Operations, DecimalArithmetic,
    ::testing::Values(OpCase{"0.1", '+', "0.2", "0.3"}, OpCase{"1.25", '+', "2.5", "3.75"},
                      OpCase{"1", '-', "1.01", "-0.01"}, OpCase{"-5", '-', "-5", "0"},
                      OpCase{"1.005", '*', "3", "3.015"}, OpCase{"100.00", '*', "3.0000", "300.000000"},
                      OpCase{"-0.5", '*', "0.5", "-0.25"}, OpCase{"0.0000000001", '*', "0.0000000001", "0.00000000000000000001"},
                      OpCase{"10", '/', "4", "2.5000000000"}, OpCase{"2", '/', "3", "0.6666666667"},
                      OpCase{"-2", '/', "3", "-0.6666666667"}, OpCase{"1", '/', "0.000000000003", "333333333333.333333333333"},
                      OpCase{"1.123456789012", '/', "1", "1.123456789012"}));

TEST(Decimal, ComparesValuesWhateverTheirScale) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_EQ(D("0.00"), Decimal(0));
  EXPECT_LT(D("-1"), D("0.5"));
  EXPECT_LT(D("-1.01"), D("-1.001"));
  // The operands have different scales, so comparing their raw units would not do: the smaller
  // number here has one more decimal.
  EXPECT_GT(D("1000000000000000000000000000.1"), D("999999999999999999999999999.99"));
  EXPECT_TRUE(D("2") > 1);
  EXPECT_TRUE(D("0.999") < 1);
}

// Each value is stored twice in the same declaration, once by assign and once by assignCut.
struct AssignCase {
  const char* value;
  const char* rounded;  // into DECIMAL(15,2)
  const char* cut;
};

class DecimalAssign : public ::testing::TestWithParam<AssignCase> {};

TEST_P(DecimalAssign, RoundsHalfAwayFromZeroOrCuts) {
  Decimal r(15, 2), c(15, 2);
  r.assign(D(GetParam().value));
  c.assignCut(D(GetParam().value));
  EXPECT_EQ(r.toString(), GetParam().rounded);
  EXPECT_EQ(c.toString(), GetParam().cut);
  // The declaration belongs to the target: the value's own scale and precision do not replace it.
  EXPECT_EQ(r.scale(), 2);
  EXPECT_EQ(r.precision(), 15);
}

// A half moves away from zero on both sides, so -1.005 becomes -1.01, while cutting drops the
// digits towards zero. A negative value that vanishes, such as -0.004, leaves 0.00 without a minus
// sign.
INSTANTIATE_TEST_SUITE_P(Values, DecimalAssign,
                         ::testing::Values(AssignCase{"1.005", "1.01", "1.00"}, AssignCase{"1.004", "1.00", "1.00"},
                                           AssignCase{"-1.005", "-1.01", "-1.00"}, AssignCase{"2.675", "2.68", "2.67"},
                                           AssignCase{"0.125", "0.13", "0.12"}, AssignCase{"-0.125", "-0.13", "-0.12"},
                                           AssignCase{"7", "7.00", "7.00"}, AssignCase{"-0.004", "0.00", "0.00"}));

TEST(Decimal, AssignmentOperatorKeepsTheDeclaration) {
  Decimal amount(15, 2);
  // The product is exact with four decimals and is rounded only when stored in the two of the
  // target.
  amount = D("3") * D("1.2345");  // 3.7035
  EXPECT_EQ(amount.toString(), "3.70");
  amount = 5;
  EXPECT_EQ(amount.toString(), "5.00");
  Decimal total(11, 2);
  // The running total is rounded at every step: 0.005 is stored as 0.01, then 0.015 as 0.02.
  // Adding the two halves first would have given 0.01.
  total += D("0.005");
  total += D("0.005");
  EXPECT_EQ(total.toString(), "0.02");  // each assignment rounds
  // Without a declared size the target takes the scale of whatever is assigned, so nothing is
  // rounded.
  Decimal free;
  free = D("1.23456");
  EXPECT_EQ(free.toString(), "1.23456");
}

// A failed assignment must leave the target's old value in place. The limit is tested after
// rounding, so a value can be in range as written and still be refused.
TEST(Decimal, OverflowIsReportedNeverWrapped) {
  Decimal small(5, 2);
  EXPECT_NO_THROW(small.assign(D("999.99")));
  EXPECT_THROW(small.assign(D("1000")), DecimalOverflow);
  EXPECT_THROW(small.assign(D("-999.995")), DecimalOverflow);  // rounds to -1000.00
  EXPECT_EQ(small.toString(), "999.99");                        // left as it was

  Decimal total(11, 2);
  // This is the largest value eleven digits with two decimals can hold, so one more cent must
  // fail.
  total.assign(D("999999999.99"));
  EXPECT_THROW(total += D("0.01"), DecimalOverflow);
  // Between declared values: a wider one is checked, one that fits is taken.
  EXPECT_THROW(small = total, DecimalOverflow);
  EXPECT_EQ(small.toString(), "999.99");
  Decimal wide(15, 3);
  wide.assign(D("12.345"));
  Decimal twin(15, 3);
  twin = wide;
  EXPECT_EQ(twin.toString(), "12.345");
  // What counts is the value, not the declared width of the source; the target also keeps its own
  // precision of five.
  small = Decimal(7, 2);  // a wider zero still fits
  EXPECT_EQ(small.toString(), "0.00");
  EXPECT_EQ(small.precision(), 5);
  small = wide;  // another scale: rounded
  EXPECT_EQ(small.toString(), "12.35");

  Decimal big = D("100000000000000000000");  // 10^20
  // The product would be 10^40, while a signed 128-bit integer ends near 1.7 x 10^38.
  EXPECT_THROW(big * big, DecimalOverflow);
  // All bits set, shifted right by one, is 2^127 - 1, the largest signed 128-bit integer.
  Decimal max = Decimal::fromUnits((~(unsigned __int128)0) >> 1, 0);
  EXPECT_THROW(max + 1, DecimalOverflow);
  // A signed 128-bit integer could hold -2^127, but the decimal range is symmetric and stops at
  // -(2^127 - 1).
  EXPECT_THROW(-max - 1, DecimalOverflow);
  // Division by zero is reported with the same exception as a result that is too large, whatever
  // scale the zero has.
  EXPECT_THROW(D("1") / D("0.00"), DecimalOverflow);
  // 10^20 is held well enough as a decimal; only the conversion to 64 bits overflows.
  EXPECT_THROW(D("100000000000000000000").toInt64(), DecimalOverflow);
}

TEST(Decimal, ProductKeepsPrecisionWhenItsScaleIsLarge) {
  // 31 decimals each: the exact product has 62; the result keeps as many as fit.
  Decimal a = D("0.3333333333333333333333333333333"), b = D("3");
  EXPECT_EQ((a * b).toString(), "0.9999999999999999999999999999999");
  Decimal wide = D("1234567.1234567890123456789012345678901");
  Decimal p = wide * wide;
  // The whole part takes 13 digits, so 26 of the 62 decimals remain: those 39 digits still fit in
  // a signed 128-bit integer, and one more would not.
  EXPECT_EQ(p.toString(), "1524155982320.37052278788876695766404811");
}

// rounded takes halves away from zero, while integral, cut and toInt64 drop digits towards zero.
// Asking for more decimals than the value has appends zeros.
TEST(Decimal, RoundCutAndInt) {
  EXPECT_EQ(D("2.5").rounded(0).toString(), "3");
  EXPECT_EQ(D("-2.5").rounded(0).toString(), "-3");
  EXPECT_EQ(D("2.7").integral().toString(), "2");
  EXPECT_EQ(D("-2.7").integral().toString(), "-2");
  EXPECT_EQ(D("1.5").rounded(3).toString(), "1.500");
  EXPECT_EQ(D("-1.999").cut(2).toString(), "-1.99");
  EXPECT_EQ(D("12.9").toInt64(), 12);
  EXPECT_EQ(D("-12.9").toInt64(), -12);
}

// The short text loses only zeros after the point, and the point itself when nothing follows; the
// zero of 120 is part of the number.
TEST(Decimal, ShortTextAndDoubles) {
  EXPECT_EQ(D("1234.50").toShortString(), "1234.5");
  EXPECT_EQ(D("3.000").toShortString(), "3");
  EXPECT_EQ(D("-0.50").toShortString(), "-0.5");
  EXPECT_EQ(D("120").toShortString(), "120");
  EXPECT_EQ(Decimal::fromDouble(1234.565, 2).toString(), "1234.57");
  // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
  // 2.67. Rounding its shortest decimal text gives 2.68.
  EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68");
  EXPECT_EQ(Decimal::fromDouble(-0.125, 2).toString(), "-0.13");
  EXPECT_EQ(Decimal::fromDouble(0.29 * 100, 0).toString(), "29");
  EXPECT_DOUBLE_EQ(D("1234.56").toDouble(), 1234.56);
  // Infinity has no decimal value and is reported as overflow.
  EXPECT_THROW(Decimal::fromDouble(1.0 / 0.0, 2), DecimalOverflow);
}

// A double read from a REAL column becomes the decimal its shortest text
// rounds to, whichever way fromDouble gets there: the same units, scale and
// declaration as that text's route, over amounts as stored (whole units plus
// binary noise), halves and their neighbours, and doubles of every size.
TEST(Decimal, FromDoubleIsTheRoundedShortestText) {
  // Without a precision, to_chars writes the fewest digits that read back as the same double. The
  // buffer has to hold the fixed form of -5e-324, which takes 327 characters.
  auto byText = [](double value, int scale) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return Decimal::parse(std::string_view(buf, res.ptr - buf)).rounded(scale);
  };
  // The fixed seed repeats the same values on every run, so a failure can be reproduced.
  std::mt19937_64 random(20240331);
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.29 * 100, 1234.565, 2.675, -0.125, 1e-300, -5e-324,
                                0x1p50, -0x1p50, 0x1p49 + 0.5, 0x1p52 + 1, 1e15, 123456789012.3456, 9.995, 0.005};
  for (int i = 0; i < 20000; ++i) {
    // The remainder is made signed before the subtraction, giving units from -10^12 up to 10^12 -
    // 1.
    const int64_t units = static_cast<int64_t>(random() % 2000000000000ull) - 1000000000000;
    const int digits = static_cast<int>(random() % 7);
    const double whole = static_cast<double>(units) / std::pow(10.0, digits);
    values.push_back(whole);
    values.push_back((static_cast<double>(units) + 0.5) / std::pow(10.0, digits));  // a half at that scale
    values.push_back(std::nextafter(whole, 0.0));
    values.push_back(std::nextafter(whole, 1e300));
    // Any double of a wide range of sizes.
    const double mantissa = std::ldexp(static_cast<double>(random() >> 11), -53);
    // The mantissa is below 1 and the exponent runs from -70 to 69, so these values stay under
    // 2^69 in size and alternate in sign.
    values.push_back((i % 2 ? -1 : 1) * std::ldexp(mantissa, static_cast<int>(random() % 140) - 70));
  }
  for (double value : values) {
    for (int scale : {0, 1, 2, 3, 4, 6, 10, 15, 22, 23, 31}) {
      Decimal expected;
      try {
        expected = byText(value, scale);
      } catch (const DecimalOverflow&) {
        // When the text has more digits than a decimal can hold, fromDouble must refuse the double
        // as well; giving some value would make the two routes differ.
        EXPECT_THROW(Decimal::fromDouble(value, scale), DecimalOverflow) << value << " at " << scale;
        continue;
      }
      const Decimal got = Decimal::fromDouble(value, scale);
      // Equality alone would pass 1.5 against 1.50, so units, scale and declaration are compared
      // one by one.
      ASSERT_TRUE(got.units() == expected.units() && got.scale() == expected.scale() &&
                  got.precision() == expected.precision() && got.declared() == expected.declared())
          << value << " at scale " << scale << ": " << got.toString() << " against " << expected.toString();
    }
  }
}

// Amounts are bound to the database as doubles: the double must be the one
// the decimal's own text reads back as, bit for bit, on both sides of the
// range a double holds exactly and past it.
TEST(Decimal, ToDoubleIsTheDoubleOfItsText) {
  // A xorshift generator whose state is changed through the reference capture. The seed must not
  // be zero, because zero would produce only zeros.
  uint64_t seed = 88172645463325252ull;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // A double holds every integer up to 2^53 exactly, so the limits lie below, at and beyond that
  // point. The last, 10^21, does not fit in 64 bits and needs the 128-bit multiplication.
  const __int128 limits[] = {1000, 100000000, (__int128)1 << 53, ((__int128)1 << 53) + 12345,
                             (__int128)1000000000000000000ll * 1000};
  for (__int128 limit : limits)
    for (int scale : {0, 1, 2, 4, 7, 15, 22, 25})
      for (int i = 0; i < 200; ++i) {
        // The generator gives 64 bits, so a limit above UINT64_MAX is replaced by UINT64_MAX as
        // the divisor. Odd turns are negated.
        const __int128 units = (__int128)(next() % (uint64_t)(limit > (__int128)UINT64_MAX ? UINT64_MAX : limit)) *
                               (i % 2 ? -1 : 1);
        const Decimal value = Decimal::fromUnits(units, scale);
        // EXPECT_EQ demands the identical value; EXPECT_DOUBLE_EQ would let a difference in the
        // last bits pass.
        EXPECT_EQ(value.toDouble(), std::strtod(value.toString().c_str(), nullptr)) << value.toString();
      }
  EXPECT_EQ(Decimal::fromUnits(0, 2).toDouble(), 0.0);
}

// The unsigned values have their top bit set, so a conversion through a signed type of the same
// width would turn them into -1. Both toString and format must give the full number.
TEST(Decimal, EveryIntegerTypeConvertsExactly) {
  uint32_t ulong = 4294967295u;
  size_t size = 18446744073709551615ull;
  long long wide = -9223372036854775807LL;
  EXPECT_EQ(Decimal(ulong).toString(), "4294967295");
  EXPECT_EQ(Decimal(size).toString(), "18446744073709551615");
  EXPECT_EQ(Decimal(wide).toString(), "-9223372036854775807");
  EXPECT_EQ(Decimal(uint8_t{200}).toString(), "200");
  EXPECT_EQ(format(ulong, "N010"), "4294967295");
  EXPECT_EQ(format(size, "N020"), "18446744073709551615");
  EXPECT_EQ(format(wide, "n-26"), "-9,223,372,036,854,775,807");
  EXPECT_TRUE(Decimal(ulong) > 0);
}

// Precision goes up to 31 and the scale may not exceed it; a scale of 32 is refused for raw units
// too. A declared decimal starts as zero, written with all its decimals.
TEST(Decimal, DeclarationsAreChecked) {
  EXPECT_THROW(Decimal(32, 2), std::invalid_argument);
  EXPECT_THROW(Decimal(5, 6), std::invalid_argument);
  EXPECT_THROW(Decimal::fromUnits(1, 32), std::invalid_argument);
  Decimal d(15, 4);
  EXPECT_TRUE(d.declared());
  EXPECT_TRUE(d.isZero());
  EXPECT_EQ(d.toString(), "0.0000");
  EXPECT_EQ(Decimal::fromUnits(-123456, 2).toString(), "-1234.56");
}

}  // namespace
}  // namespace tolv
