// The statement pieces and fixed-width value texts shared by the
// withholding exports, by tables of cases: what each form makes of a value
// and, above all, what it refuses rather than cut, shift or round.
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/siblings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tolv {
namespace {

// What a form threw for the value, or "formed <text>" when it did not throw.
template <class Form>
std::string refusal(Form form) {
  // Just ValueRefused is turned into text; another exception passes through and fails the test.
  // The "formed " prefix keeps an accepted text from being mistaken for a refusal's message.
  try {
    return "formed " + form();
  } catch (const ValueRefused& e) {
    return e.what();
  }
}

// A piece that is not blank starts with " AND ", so it can follow an existing condition, and a
// blank value adds no filter. Trailing blanks go first, and a quote inside the value is doubled so
// that it cannot end the literal: NO'RTE becomes 'NO''RTE'.
TEST(ExportFormsTest, StatementPiecesQuoteWhatTheyAreGivenAndAddNothingWhenBlank) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {withholdingTypeCondition("IN('4','9')  "), " AND T.Id_Tipo_Reten IN('4','9')"},
      {withholdingTypeCondition("   "), ""},
      {businessUnitCondition("NO'RTE  "), " AND K.Id_Unid_Negocio = 'NO''RTE'"},
      {businessUnitCondition(""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ExportFormsTest, TheInListHoldsEveryTaggedIdQuotedAndIsNeverCut) {
  // The reference and the number passed to tagSetInList must mean the same set, because the list
  // is read back by number. The set outlives this test, so it is cleared before use and again at
  // the end.
  const int kSet = kWithholdingTypeTagSet;
  TagSet& tags = tagSet(kSet);
  tags.clear();
  EXPECT_EQ(tagSetInList(kSet), "");
  tags.add("4  ");
  tags.add("O'9");
  EXPECT_EQ(tagSetInList(kSet), "IN('4','O''9')");
  // Each of these ids adds 10 characters with its quotes and comma, so the list grows from 14 to
  // 614, well past the 500 checked below.
  for (int i = 0; i < 60; ++i) tags.add("TIPO" + std::to_string(100 + i));
  const std::string list = tagSetInList(kSet);
  EXPECT_GT(list.size(), 500u);
  // The last 11 characters hold the final id and the closing parenthesis, which a cut list would
  // lose.
  EXPECT_EQ(list.substr(list.size() - 11), ",'TIPO159')");
  tags.clear();
}

TEST(ExportFormsTest, NumbersTakeTheirDigitsOrAreRefused) {
  struct Case {
    // Held as a function so that the form runs inside refusal(); called while the table is built,
    // a refusal would end the test before any row was compared.
    std::function<std::string()> form;
    std::string expected;
  } cases[] = {
      {[] { return zeroFilled(1, 4, "El número"); }, "formed 0001"},
      {[] { return zeroFilled(99999999, 8, "El número"); }, "formed 99999999"},
      {[] { return zeroFilled(100000000, 8, "El número"); }, "El número 100000000 no cabe en 8 dígitos"},
      {[] { return zeroFilled(-1, 4, "El número"); }, "El número -1 es negativo"},
      {[] { return plainDigits(7, 3, "El código"); }, "formed 7"},
      {[] { return plainDigits(1000, 3, "El código"); }, "El código 1000 no cabe en 3 dígitos"},
      {[] { return std::to_string(wholeNumber("", "El número")); }, "formed 0"},  // a NULL
      {[] { return std::to_string(wholeNumber(" 15.000 ", "El número")); }, "formed 15"},
      {[] { return std::to_string(wholeNumber("-3", "El número")); }, "formed -3"},
      {[] { return std::to_string(wholeNumber("1.5", "El número")); }, "El número \"1.5\" no es un número entero"},
      {[] { return std::to_string(wholeNumber("9A ", "El CUIT")); }, "El CUIT \"9A\" no es un número entero"},
      {[] { return std::to_string(wholeNumber("99999999999999999999", "El número")); },
       "El número \"99999999999999999999\" es demasiado grande"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.form), c.expected);
}

// The digits count only the whole part; the comma and two decimals come on top, so 8 gives 11
// characters. The sign is judged on the full amount: -0.01 is refused although its whole part is
// zero.
TEST(ExportFormsTest, AmountsHaveADecimalCommaTheirDecimalsCutOrAreRefused) {
  struct Case {
    const char* amount;
    int digits;
    std::string expected;
  } cases[] = {
      {"1234.5", 8, "formed 00001234,50"},
      {"0.056", 8, "formed 00000000,05"},  // cut, never rounded
      {"0.999", 8, "formed 00000000,99"},
      {"0", 8, "formed 00000000,00"},
      {"99999999.99", 8, "formed 99999999,99"},
      {"12.5", 11, "formed 00000000012,50"},
      {"100000000", 8, "El importe 100000000 no cabe en 8 dígitos enteros"},
      {"-0.01", 8, "El importe -0.01 es negativo"},
      // Far wider than any field: refused, not wrapped round.
      {"12345678901234567890123456789", 11, "El importe 12345678901234567890123456789 no cabe en 11 dígitos enteros"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refusal([&] { return commaAmount(Decimal::parse(c.amount), c.digits); }), c.expected) << c.amount;
  // The optional last argument replaces "El importe" at the start of the message.
  EXPECT_EQ(refusal([] { return commaAmount(Decimal::parse("-1"), 8, "El importe retenido"); }),
            "El importe retenido -1 es negativo");
}

TEST(ExportFormsTest, ColumnTextsReadAsAmountsAndDates) {
  EXPECT_EQ(amountOf(""), Decimal(0));
  // Blanks around the number are ignored, and the comparison is by value, so the extra zero does
  // not matter.
  EXPECT_EQ(amountOf(" 1234.50 "), Decimal::parse("1234.5"));
  // Column texts use a decimal point, so the comma that commaAmount writes is not accepted back
  // here.
  EXPECT_EQ(refusal([] { return amountOf("12,50").toString(); }), "El importe \"12,50\" no es un número");
  EXPECT_EQ(refusal([] { return amountOf("x", "La base").toString(); }), "La base \"x\" no es un número");

  // The picture sets both order and width: 5 March is 05/03/2024 under D06 and 20240305 under D12.
  // A time after the date is dropped, and an empty column still fills D06's ten places.
  struct Case {
    const char* column;
    const char* picture;
    std::string expected;
  } cases[] = {
      {"2024-03-05", "D06", "05/03/2024"},
      {"2024-03-05 00:00:00", "D12", "20240305"},
      {"", "D06", std::string(10, ' ')},
  };
  for (const Case& c : cases) EXPECT_EQ(dateText(c.column, c.picture), c.expected) << c.column;
}

TEST(ExportFormsTest, APeriodsDaysHaveOneLiteralAndNoDateComparesBelowEveryDate) {
  // makeDate takes month, day, year, so this is 5 March.
  EXPECT_EQ(dayLiteral(makeDate(3, 5, 2024)), "'20240305'");
  // No date, and a day before the calendar, compare below every stored date.
  EXPECT_EQ(dayLiteral(0), "''");
  EXPECT_EQ(dayLiteral(makeDate(12, 31, 1700)), "''");
  // The day after the calendar's last is its last, so an end there keeps its sense.
  EXPECT_EQ(dayLiteral(makeDate(12, 31, 9999) + 1), "'99991231'");
}

// The width of centsWithSign includes the minus: -123.45 in 15 is the sign and 14 digits. It
// rounds 0.005 up to one cent, where commaAmount would cut it.
TEST(ExportFormsTest, DatesCentsAndCuitsHaveTheirFixedWidths) {
  struct Case {
    std::function<std::string()> form;
    std::string expected;
  } cases[] = {
      {[] { return dateDigits(0); }, "00000000"},
      {[] { return dateDigitsOrBlanks(0); }, "        "},
      {[] { return dateDigitsOrBlanks(makeDate(1, 5, 2024)); }, "20240105"},
      {[] { return centsWithSign(Decimal::parse("1234.56"), 15); }, "000000000123456"},
      {[] { return centsWithSign(Decimal::parse("-123.45"), 15); }, "-00000000012345"},
      {[] { return centsWithSign(Decimal::parse("0.005"), 15); }, "000000000000001"},
      {[] { return centsWithSign(Decimal::parse("12345.67"), 6, "El total"); }, "El total 12345.67 no cabe en 6 caracteres"},
      {[] { return cuitWithDashes(" 20-12345678-6 "); }, "20-12345678-6"},
      {[] { return cuitWithDashes("2012345678"); }, "El CUIT \"2012345678\" no tiene 11 dígitos"},
      {[] { return quoted(" 12,50  "); }, "\"12,50\""},
      {[] { return quotedExactly(" 12,50 "); }, "\" 12,50 \""},
  };
  // An expected text starting with "El " is compared as a refusal and any other gets the "formed "
  // prefix, so a new row whose message starts differently, such as with "La ", would not match.
  for (const Case& c : cases) EXPECT_EQ(refusal([&] { return c.form(); }), c.expected.rfind("El ", 0) == 0 ? c.expected : "formed " + c.expected);
}

}  // namespace
}  // namespace tolv
