// The fixed-length string helpers: widths in characters, alignment, SUB,
// NUMERIC() and the integer wrap-around.
#include <gtest/gtest.h>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// Each of the four accented letters takes two bytes in UTF-8, so 14 characters fill 18 bytes.
// Padding by size() would add two blanks where fit() has to add six.
TEST(Strings, WidthsCountCharactersNotBytes) {
  std::string name = "Compañía Ñandú";
  EXPECT_EQ(name.size(), 18u);
  EXPECT_EQ(charLength(name), 14u);
  std::string field = fit(name, 20);
  EXPECT_EQ(charLength(field), 20u);
  EXPECT_EQ(field, "Compañía Ñandú      ");
  // Six characters are seven bytes here; a cut after six bytes would leave half of the ñ.
  EXPECT_EQ(fit(name, 6), "Compañ");
  EXPECT_EQ(fit("  ab", 5), "  ab ");  // a field's leading blanks are its content
}

struct AlignCase {
  const char* text;
  size_t width;
  const char* left;
  const char* right;
  const char* centre;
};

class Align : public ::testing::TestWithParam<AlignCase> {};

// All three drop the blanks around the text before placing it, and all three cut at the right end:
// DEFGH in width 3 is DEF even when aligned right.
TEST_P(Align, PadsOrCutsToExactlyTheWidth) {
  const AlignCase& c = GetParam();
  EXPECT_EQ(alignLeft(c.text, c.width), c.left);
  EXPECT_EQ(alignRight(c.text, c.width), c.right);
  // An odd spare blank goes to the right: ab in width 5 has three to share, one before and two
  // after.
  EXPECT_EQ(alignCentre(c.text, c.width), c.centre);
}

// The export writer's three fixed columns of widths 2, 4 and 3 are among these.
INSTANTIATE_TEST_SUITE_P(Cases, Align,
                         ::testing::Values(AlignCase{"A", 2, "A ", " A", "A "}, AlignCase{"BC", 4, "BC  ", "  BC", " BC "},
                                           AlignCase{"DEF", 3, "DEF", "DEF", "DEF"},
                                           AlignCase{"DEFGH", 3, "DEF", "DEF", "DEF"},
                                           AlignCase{"  ab  ", 5, "ab   ", "   ab", " ab  "},
                                           AlignCase{"ñu", 5, "ñu   ", "   ñu", " ñu  "},
                                           AlignCase{"", 3, "   ", "   ", "   "}));

TEST(Strings, ClipTrimAndCase) {
  EXPECT_EQ(clip("  a b  "), "  a b");
  EXPECT_EQ(trimLeft("  a b  "), "a b  ");
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(clip("   "), "");
  EXPECT_EQ(upper("compañía ñandú, güemes 1º"), "COMPAÑÍA ÑANDÚ, GÜEMES 1º");
  EXPECT_EQ(lower("COMPAÑÍA ÑANDÚ ÀÉÎÕÜ"), "compañía ñandú àéîõü");
  // In Latin-1 the codes of × and ÷ lie 32 apart among the accented letters, just as a capital and
  // its small letter do, so a plain offset over the range would turn one into the other.
  EXPECT_EQ(upper("a×b÷c"), "A×B÷C");  // the signs between the letters stay as they are
}

struct SubCase {
  const char* text;
  long start, length;
  const char* result;
};

class Sub : public ::testing::TestWithParam<SubCase> {};

TEST_P(Sub, TakesCharactersFromAOneBasedPosition) {
  // Positions before the first character still use up the length: start 0 with length 2 covers
  // positions 0 and 1, which leaves just the a of abc.
  EXPECT_EQ(sub(GetParam().text, GetParam().start, GetParam().length), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sub,
                         ::testing::Values(SubCase{"Página", 1, 3, "Pág"}, SubCase{"Página", 4, 10, "ina"},
                                           SubCase{"20123456789", 3, 8, "12345678"}, SubCase{"abc", 0, 2, "a"},
                                           SubCase{"abc", 5, 2, ""}, SubCase{"abc", 2, 0, ""},
                                           SubCase{"abc", -3, 10, "abc"}));

struct NumericCase {
  const char* text;
  bool numeric;
  const char* value;  // numberFromText
};

class Numeric : public ::testing::TestWithParam<NumericCase> {};

TEST_P(Numeric, ReadsTheRuntimesNumbers) {
  EXPECT_EQ(isNumeric(GetParam().text), GetParam().numeric) << '"' << GetParam().text << '"';
  // Text that is not numeric reads as 0 without an error, so a caller who must tell 12a from a
  // real zero has to ask isNumeric(). The written scale is kept: 0012.50 becomes 12.50.
  EXPECT_EQ(numberFromText(GetParam().text).toString(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, Numeric,
                         ::testing::Values(NumericCase{"12", true, "12"}, NumericCase{" -12.5 ", true, "-12.5"},
                                           NumericCase{"+3", true, "3"}, NumericCase{".5", true, "0.5"},
                                           NumericCase{"5.", true, "5"}, NumericCase{"0012.50", true, "12.50"},
                                           NumericCase{"", false, "0"}, NumericCase{"   ", false, "0"},
                                           NumericCase{"1.2.3", false, "0"}, NumericCase{"12a", false, "0"},
                                           NumericCase{"1,5", false, "0"}, NumericCase{"-", false, "0"},
                                           NumericCase{"- 5", false, "0"}, NumericCase{"1e3", false, "0"},
                                           NumericCase{"20-12345678-9", false, "0"}));

TEST(Strings, IntegerReads) {
  EXPECT_EQ(longFromText("12.9"), 12);
  // Cut toward zero; rounding down would give -13.
  EXPECT_EQ(longFromText(" -12.9"), -12);
  EXPECT_EQ(longFromText("abc"), 0);
  // Beyond 32 bits, so the result must be a 64-bit integer.
  EXPECT_EQ(longFromText("20123456789"), 20123456789);
}

TEST(Strings, FixedSizeIntegersWrapAround) {
  EXPECT_EQ(toByte(258), 2);
  EXPECT_EQ(toByte(-1), 255);
  EXPECT_EQ(toShort(32768), -32768);
  EXPECT_EQ(toUShort(65537), 1);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating it would
  // give a wider type.
  EXPECT_EQ(toLong(2147483648LL), -2147483647 - 1);
  EXPECT_EQ(toULong(-1), 4294967295u);
  // Five times 2^32 taken away leaves -1351379691, the one value of that series that fits a signed
  // 32-bit integer.
  EXPECT_EQ(toLong(20123456789LL), int32_t(20123456789LL - 5 * 4294967296LL));
}

TEST(Strings, ANulIsShownAsAMarkAndAControlCharacterIsNoText) {
  // The literal is split after \0 because the digits 00 would otherwise be read as part of the
  // octal escape. The explicit length keeps the string from ending at the NUL.
  EXPECT_EQ(visibleNuls(std::string("3\0" "00|Archivo: x", 15)), "3<NUL>00|Archivo: x");
  EXPECT_EQ(visibleNuls("sin nada"), "sin nada");
  EXPECT_EQ(controlCharacterProblem("uno\tdos;Compañía"), "");
  EXPECT_EQ(controlCharacterProblem(std::string("F\0e", 3)),
            "tiene un carácter de control (código 0): no es un archivo de texto en la página de códigos 1252 (¿está "
            "en UTF-16?)");
  EXPECT_NE(controlCharacterProblem("a\x1b"), "");
}

}  // namespace
}  // namespace tolv
