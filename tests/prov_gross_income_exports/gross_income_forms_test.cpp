// The statement pieces and value texts of the gross-income exports, by
// tables of cases: the period's bounds and order by date kind, the quoted
// type list and business unit, and the fixed-width forms with what they
// refuse.
#include "prov_gross_income_exports/gross_income_forms.h"
#include "frame/writer/fixed_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace tolv::ib {
namespace {

// Both ends of one month. Because 31 is the last day of March, the upper bound expected in the
// cases has to cross into April.
const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch31 = makeDate(3, 31, 2024);

// Each case joins both pieces and compares them whole, so the leading blanks count too. The upper
// bound is the day after the last one with a strict "<": 31 March gives < '20240401', which still
// takes a value stamped later on the 31st. With "C" the filter column and the order column differ:
// Periodo_Iva selects, Fecha sorts.
TEST(GrossIncomeStatementTest, ThePeriodFiltersAndOrdersByTheDateKind) {
  struct Case {
    const char* kind;
    DayNumber from, to;
    std::string expected;
  } cases[] = {
      {"C", kMarch1, kMarch31,
       " AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY C.Fecha,C.COMPROBANTE_NRO"},
      {"R", kMarch1, kMarch31, " AND R.Fecha >= '20240301' AND R.Fecha < '20240401' ORDER BY R.Fecha,C.COMPROBANTE_NRO"},
      // No date kind chosen filters by the VAT period.
      {"", kMarch1, kMarch31,
       " AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY C.Fecha,C.COMPROBANTE_NRO"},
      // The last day of a year: the bound is the next year's first day.
      {"R", makeDate(12, 1, 2023), makeDate(12, 31, 2023),
       " AND R.Fecha >= '20231201' AND R.Fecha < '20240101' ORDER BY R.Fecha,C.COMPROBANTE_NRO"},
      // No start takes every earlier line; no end selects none.
      {"R", 0, 0, " AND R.Fecha >= '' AND R.Fecha < '' ORDER BY R.Fecha,C.COMPROBANTE_NRO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(periodCondition(c.kind, c.from, c.to) + periodOrder(c.kind), c.expected);
  }
  // The second argument replaces the order column for "C" only; with "R" it is ignored and R.Fecha
  // stays.
  EXPECT_EQ(periodOrder("C", "C.Periodo_IVA"), " ORDER BY C.Periodo_IVA,C.COMPROBANTE_NRO");
  EXPECT_EQ(periodOrder("R", "C.Periodo_IVA"), " ORDER BY R.Fecha,C.COMPROBANTE_NRO");
}

// The type list arrives with its own "IN(" and quotes and is placed as it stands, while the unit
// is plain text that gets its quotes here. The order is types, unit, period, ORDER BY.
TEST(GrossIncomeStatementTest, TheFiltersFollowTheBaseInOrderAndQuoteWhatTheyAreGiven) {
  Filters f{.typeList = "IN('IBBA','IBCF')", .unit = "CENTRAL", .fechaTipo = "R", .from = kMarch1, .to = kMarch31};
  // The base ends with a blank and the first condition begins with one, yet the result has a
  // single blank between them: the end of the text is clipped before each piece is joined.
  EXPECT_EQ(filteredStatement(" SELECT X FROM Cbtes C WHERE 1 = 1 ", f),
            " SELECT X FROM Cbtes C WHERE 1 = 1 AND T.Id_Tipo_Reten IN('IBBA','IBCF') AND K.Id_Unid_Negocio = "
            "'CENTRAL' AND R.Fecha >= '20240301' AND R.Fecha < '20240401' ORDER BY R.Fecha,C.COMPROBANTE_NRO");

  // A blank list and a blank unit add nothing.
  f.typeList = "   ";
  f.unit = "  ";
  f.fechaTipo = "C";
  EXPECT_EQ(filteredStatement(" SELECT X ", f),
            " SELECT X AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY "
            "C.Fecha,C.COMPROBANTE_NRO");

  // A unit is compared as typed: its quote cannot end the text.
  EXPECT_EQ(businessUnitCondition("NO'RTE  "), " AND K.Id_Unid_Negocio = 'NO''RTE'");
  // Only the first text loses its trailing blanks. The second goes in unchanged, so its leading
  // blank is the separator and its trailing one remains.
  EXPECT_EQ(appendClipped("a   ", " b "), "a b ");
}

// The reference and tagSetInList reach the same set through its name, so the set is emptied first,
// to start from a known state, and again at the end, to leave no codes behind for another test.
TEST(GrossIncomeStatementTest, TheTypeListIsMadeOfTheTaggedCodesQuoted) {
  TagSet& tags = tagSet(kWithholdingTypeTagSet);
  tags.clear();
  // An empty set gives an empty text and not "IN()", so that filteredStatement can leave the
  // condition out.
  EXPECT_EQ(tagSetInList(kWithholdingTypeTagSet), "");
  tags.add("IBBA");
  EXPECT_EQ(tagSetInList(kWithholdingTypeTagSet), "IN('IBBA')");
  tags.add("IB'CF");
  // Many codes make a list longer than any fixed text, and it is never cut.
  for (int i = 0; i < 60; ++i) tags.add("TIPO" + std::to_string(100 + i));
  // The 62 codes come to 619 characters: 3 for "IN(", 6 for 'IBBA', 9 for the comma and 'IB''CF',
  // 60 times 10 for the TIPO codes and 1 for the bracket. The codes stand in the order they were
  // added; sorted by bytes, IB'CF would precede IBBA.
  const std::string list = tagSetInList(kWithholdingTypeTagSet);
  EXPECT_EQ(list.substr(0, 23), "IN('IBBA','IB''CF','TIP");
  EXPECT_GT(list.size(), 500u);
  EXPECT_EQ(list.substr(list.size() - 11), ",'TIPO159')");
  tags.clear();
}

TEST(GrossIncomeFormsTest, WholeNumbersAreZeroFilledToTheirDigits) {
  struct Case {
    int64_t number;
    int digits;
    const char* expected;
  } cases[] = {{1, 4, "0001"}, {123, 8, "00000123"}, {0, 8, "00000000"}, {99999999, 8, "99999999"},
               {15, 12, "000000000015"}};
  for (const Case& c : cases) EXPECT_EQ(zeroFilled(c.number, c.digits, "El número"), c.expected) << c.number;
  // The digits do not pad here: 7 with 3 digits stays "7", where zeroFilled would give "007".
  EXPECT_EQ(plainDigits(902, 3, "El código"), "902");
  EXPECT_EQ(plainDigits(7, 3, "El código"), "7");

  struct Refused {
    int64_t number;
    int digits;
    const char* reason;
  } refused[] = {{100000000, 8, "El número 100000000 no cabe en 8 dígitos"}, {-1, 4, "El número -1 es negativo"}};
  // The third argument opens the message, so the same call site decides how the refused value is
  // named. ADD_FAILURE is reached only when nothing was thrown; an exception of another type
  // leaves the loop and fails the test as well.
  for (const Refused& r : refused) {
    try {
      zeroFilled(r.number, r.digits, "El número");
      ADD_FAILURE() << r.number << " was formed";
    } catch (const ValueRefused& e) {
      EXPECT_EQ(std::string(e.what()), r.reason);
    }
  }
}

// The digits count the whole part only, so 8 digits make a text of 11 characters. Further decimals
// are cut, not rounded: 0.999 gives ,99 and 0.056 gives ,05. The 0.29 case needs exact decimals,
// since in binary floating point 0.29 times 100 falls just under 29 and a cut would give ,28.
TEST(GrossIncomeFormsTest, AmountsHaveADecimalCommaAndCutTheirFurtherDecimals) {
  struct Case {
    const char* amount;
    int digits;
    const char* expected;
  } cases[] = {
      {"1234.5", 8, "00001234,50"},  {"1234", 8, "00001234,00"},      {"0.056", 8, "00000000,05"},
      {"0.999", 8, "00000000,99"},   {"0", 8, "00000000,00"},         {"99999999.99", 8, "99999999,99"},
      {"0.29", 8, "00000000,29"},    {"12.5", 11, "00000000012,50"},
  };
  for (const Case& c : cases) EXPECT_EQ(commaAmount(Decimal::parse(c.amount), c.digits), c.expected) << c.amount;

  struct Refused {
    const char* amount;
    const char* reason;
  } refused[] = {
      {"100000000", "El importe retenido 100000000 no cabe en 8 dígitos enteros"},
      {"-0.01", "El importe retenido -0.01 es negativo"},
  };
  for (const Refused& r : refused) {
    try {
      commaAmount(Decimal::parse(r.amount), 8, "El importe retenido");
      ADD_FAILURE() << r.amount << " was formed";
    } catch (const ValueRefused& e) {
      EXPECT_EQ(std::string(e.what()), r.reason);
    }
  }
}

// Zero decimals, as in "15.0000", are accepted, but 1.5 is refused rather than cut to 1. A
// negative number is read without complaint here; it is zeroFilled that refuses it.
TEST(GrossIncomeFormsTest, ColumnTextsAreReadAsNumbersOrRefused) {
  EXPECT_EQ(wholeNumber("", "El número"), 0);  // a NULL
  EXPECT_EQ(wholeNumber(" 902 ", "El número"), 902);
  EXPECT_EQ(wholeNumber("15.0000", "El número"), 15);
  EXPECT_EQ(wholeNumber("-1", "El número"), -1);
  EXPECT_THROW(wholeNumber("9A", "El número"), ValueRefused);
  EXPECT_THROW(wholeNumber("1.5", "El número"), ValueRefused);
  EXPECT_EQ(amountOf(""), Decimal(0));
  EXPECT_EQ(amountOf("1234.50"), Decimal::parse("1234.5"));
  // Column texts carry a decimal point; the comma belongs to the written form only.
  EXPECT_THROW(amountOf("12,50"), ValueRefused);
}

TEST(GrossIncomeFormsTest, DatesAndCuitsTakeTheirForms) {
  EXPECT_EQ(dateText("2024-03-05", "D06"), "05/03/2024");
  EXPECT_EQ(dateText("2024-03-05 00:00:00", "D12"), "20240305");
  // A missing date still fills the ten characters of its form, so the fields after it keep their
  // places.
  EXPECT_EQ(dateText("", "D06"), std::string(10, ' '));

  EXPECT_EQ(cuitWithDashes("30712345678"), "30-71234567-8");
  EXPECT_EQ(cuitWithDashes("30-71234567-8"), "30-71234567-8");  // stored with its dashes
  EXPECT_EQ(cuitWithDashes(" 20123456786  "), "20-12345678-6");
  // In order: nothing, ten digits, twelve digits, eleven characters with a point among them, and
  // eleven with a letter O in place of a zero. The last two show that a count of characters is not
  // enough.
  for (const char* bad : {"", "3071234567", "307123456789", "30.71234567", "2O123456786"}) {
    EXPECT_THROW(cuitWithDashes(bad), ValueRefused) << bad;
  }
}

}  // namespace
}  // namespace tolv::ib
