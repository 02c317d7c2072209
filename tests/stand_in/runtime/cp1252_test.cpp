// Code page 1252 at the file boundary.
#include <gtest/gtest.h>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// Checks the conversion between UTF-8 and code page 1252 in both directions. Paired texts run
// through one parameterised test, and separate tests cover characters the page lacks, malformed
// UTF-8 and all 256 byte values.
struct CodePageCase {
  const char* utf8;
  const char* cp1252;
};

class CodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, ConvertsBothWays) {
  EXPECT_EQ(utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
  EXPECT_EQ(cp1252ToUtf8(GetParam().cp1252), GetParam().utf8);
  EXPECT_TRUE(fitsCp1252(GetParam().utf8));
}

// Some byte strings are split because a hex escape takes every hex digit after it: "\xED" followed
// by "a" in one literal would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(Texts, CodePage,
                         ::testing::Values(CodePageCase{"Compañía Ñandú", "Compa\xF1\xED" "a \xD1" "and\xFA"},
                                           CodePageCase{"Página 1º", "P\xE1gina 1\xBA"},
                                           CodePageCase{"€ 12", "\x80 12"},
                                           CodePageCase{"“cita” – fin…", "\x93" "cita\x94 \x96 fin\x85"},
                                           CodePageCase{"Šž Ÿ œ", "\x8A\x9E \x9F \x9C"},
                                           CodePageCase{"plain ASCII", "plain ASCII"}));

// The replacement is one per character, not per byte: the emoji is four bytes of UTF-8 and yields
// a single '?'.
TEST(CodePage, UnmappableCharactersKeepTheWidth) {
  std::string text = "Razón 日本 😀 ok";
  std::string bytes = utf8ToCp1252(text);
  EXPECT_EQ(bytes, "Raz\xF3n ?? ? ok");
  EXPECT_EQ(bytes.size(), charLength(text));
  EXPECT_EQ(utf8ToCp1252("Ω", '_'), "_");
  EXPECT_FALSE(fitsCp1252("Ω"));
  EXPECT_EQ(utf8ToCp1252("a\xFF" "b"), "a?b");  // a stray byte is one character
  EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");        // a sequence cut short
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string utf8 = cp1252ToUtf8(all);
  EXPECT_EQ(charLength(utf8), 256u);
  EXPECT_EQ(utf8ToCp1252(utf8), all);
  EXPECT_EQ(cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

}  // namespace
}  // namespace tolv
