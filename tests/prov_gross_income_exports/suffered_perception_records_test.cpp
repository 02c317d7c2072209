// The suffered-perception records of a row: the multilateral-agreement
// line, its customs form and the Province's line, whole, for the cases
// where their fields differ.
#include "prov_gross_income_exports/suffered_perception_records.h"

#include <gtest/gtest.h>

#include <string>

namespace tolv::ib::suffered {
namespace {

// Jurisdiction 902, CUIT 30712345678, 15/03/2024, point of sale 5, number
// 1234, an invoice of letter A, 1234.50 perceived; its customs dispatch
// 24-001-ABCD-123456-X.
Row invoice() {
  // Values that could be confused differ on purpose of the checks: two dates a day apart, and
  // points of sale 5 and 7, so a line shows which column it was taken from.
  Row r;
  r.periodoIva = "2024-03-15";
  r.tipoSucursal = "5";
  r.comprobanteNro = "1234";
  r.comprometeCompras = "1";
  r.letra = "A";
  r.importe = "1234.5";
  r.cuit = "30712345678";
  r.jurisdiccion = "902";
  r.fechaPercep = "2024-03-16";
  r.sucursal = "7";
  r.desAnio = "24";
  r.desAduana = "1";
  r.desDestina = "ABCD";
  r.desNro = "123456";
  r.desVerif = "X";
  return r;
}

// The agreement line is jurisdiction, CUIT, date, point of sale, number, kind, letter and amount.
// The customs line puts the 16-character dispatch in place of the four fields from point of sale
// to letter. The province line drops the jurisdiction and moves kind and letter ahead of the point
// of sale.
TEST(SufferedPerceptionRecords, TheThreeLinesOfOnePerception) {
  const Row row = invoice();
  // "C" takes the date from periodoIva, 15 March; "R" takes it from fechaPercep, 16 March.
  const Values v = values(row, "C");
  EXPECT_EQ(agreementLine(v), "90230-71234567-815/03/2024000500001234FA00001234,50");
  // The dispatch is year 2, office 3, destination 4, number 6 and check letter 1, so office "1"
  // becomes 001.
  EXPECT_EQ(customsEntry(row), "24001ABCD123456X");
  EXPECT_EQ(agreementCustomsLine(v, customsEntry(row)), "90230-71234567-815/03/202424001ABCD123456X00001234,50");
  EXPECT_EQ(provinceLine(v), "30-71234567-815/03/2024FA00050000123400001234,50");
  // By the perception's date.
  EXPECT_EQ(provinceLine(values(row, "R")), "30-71234567-816/03/2024FA00050000123400001234,50");
}

TEST(SufferedPerceptionRecords, TheFieldsWhereTheLinesDiffer) {
  struct Case {
    const char* what;
    Row row;
    std::string agreement, customs, province;
  };
  Row credit = invoice();
  // The sign of comprometeCompras makes the row a credit note: the kind turns from F to C and the
  // amount becomes negative.
  credit.comprometeCompras = "-1";
  // An amount already negative keeps a single sign: -250 gives -0000250,00, not a positive amount.
  // The sign takes the first of the eight places before the comma, so the field keeps its width.
  Row creditStoredNegative = credit;
  creditStoredNegative.importe = "-250";
  Row small = invoice();
  // The jurisdiction is filled with blanks, "  2", unlike the zero-filled numbers. A missing
  // letter likewise leaves one blank, and 10.999 is cut to 10,99.
  small.jurisdiccion = "2";
  small.tipoSucursal = "0";  // the voucher's own point of sale
  small.letra = "";
  small.importe = "10.999";
  Row undated = invoice();
  // The perception's date is still in the row, but with "C" it is not used instead: the date is
  // written as ten blanks.
  undated.periodoIva = "";
  const Case cases[] = {
      {"credit note", credit, "90230-71234567-815/03/2024000500001234CA-0001234,50",
       "90230-71234567-815/03/202424001ABCD123456X-0001234,50", "30-71234567-815/03/2024CA000500001234-0001234,50"},
      {"credit note stored negative", creditStoredNegative, "90230-71234567-815/03/2024000500001234CA-0000250,00",
       "90230-71234567-815/03/202424001ABCD123456X-0000250,00", "30-71234567-815/03/2024CA000500001234-0000250,00"},
      {"jurisdiction 2, no letter, cut decimals", small, "  230-71234567-815/03/2024000700001234F 00000010,99",
       "230-71234567-815/03/202424001ABCD123456X00000010,99", "30-71234567-815/03/2024F 00070000123400000010,99"},
      {"no date", undated, "90230-71234567-8          000500001234FA00001234,50",
       "90230-71234567-824001ABCD123456X00001234,50", "30-71234567-8          FA00050000123400001234,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Values v = values(c.row, "C");
    EXPECT_EQ(agreementLine(v), c.agreement);
    EXPECT_EQ(agreementCustomsLine(v, customsEntry(c.row)), c.customs);
    EXPECT_EQ(provinceLine(v), c.province);
  }
}

TEST(SufferedPerceptionRecords, AValueThatDoesNotFitIsRefused) {
  Row wide = invoice();
  // Nine whole digits, one more than the field holds.
  wide.importe = "100000000";
  EXPECT_THROW(values(wide, "C"), ValueRefused);
  Row wideCredit = invoice();
  wideCredit.comprometeCompras = "-1";
  // Eight whole digits would fit an invoice, but a credit note gives one place to the sign, so
  // 9999999 is the largest whole amount it can carry.
  wideCredit.importe = "10000000";
  EXPECT_THROW(values(wideCredit, "C"), ValueRefused);
  Row negativeInvoice = invoice();
  // A negative amount is accepted on a credit note only; on an invoice it is refused, whatever its
  // size.
  negativeInvoice.importe = "-1";
  EXPECT_THROW(values(negativeInvoice, "C"), ValueRefused);
  Row jurisdiction = invoice();
  jurisdiction.jurisdiccion = "9021";
  EXPECT_THROW(agreementLine(values(jurisdiction, "C")), ValueRefused);
  Row office = invoice();
  // The office has three digits in the dispatch, so 999 is the last that fits.
  office.desAduana = "1000";
  EXPECT_THROW(customsEntry(office), ValueRefused);
}

}  // namespace
}  // namespace tolv::ib::suffered
