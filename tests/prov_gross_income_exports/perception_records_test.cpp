// The provincial perception records' fills and forms on their own, from
// statement rows made by hand: the code tables of each province and the
// value forms at the edges of their fields.
#include <gtest/gtest.h>

#include <string>

#include "prov_gross_income_exports/arba_perception_record.h"
#include "prov_gross_income_exports/perception_forms.h"
#include "prov_gross_income_exports/santa_fe_perception_records.h"
#include "prov_gross_income_exports/tucuman_perception_files.h"
#include "tests/prov_gross_income_exports/perception_row_example.h"

namespace tolv::ib {
namespace {

using testing::invoice;

// Codes are compared as text, with their leading zero: "01" is an F, while "1" has no kind, like
// "19" and the empty code.
TEST(ArbaRecordTest, TheVoucherKindOfEachCodeAndTheRecordsVariants) {
  struct {
    const char* code;
    const char* kind;
  } kinds[] = {{"01", "F"}, {"06", "F"}, {"51", "F"}, {"02", "D"}, {"07", "D"}, {"52", "D"},
               {"03", "C"}, {"08", "C"}, {"53", "C"}, {"201", "E"}, {"206", "E"}, {"202", "I"},
               {"207", "I"}, {"203", "H"}, {"208", "H"}, {"1", ""},  {"19", ""},  {"", ""}};
  for (const auto& c : kinds) EXPECT_EQ(arba::voucherKind(c.code), c.kind) << c.code;

  // The sixty characters are CUIT 13, date 10, kind 1, letter 1, point of sale 4, number 8,
  // taxable amount 12 and perceived amount 11. The taxable amount has one place more than the
  // perceived one.
  const std::string sixty = "30-71234567-805/03/2024FA000300012345000001000,0000000035,00";
  EXPECT_EQ(arba::line(invoice(), arba::Variant::WithoutOperation, "N"), sixty);
  EXPECT_EQ(arba::line(invoice(), arba::Variant::WithOperation, "B"), sixty + "B");
  // The date added is the voucher's, 5 March, not the perception's of 7 March. The closing letter
  // is written in this variant and in WithOperation, and left out of WithoutOperation.
  EXPECT_EQ(arba::line(invoice(), arba::Variant::Fortnightly, "N"), sixty + "05/03/2024N");

  // A credit note whose amount needs every digit has no room for its sign.
  PerceptionRow note = invoice();
  // Code 03 turns the positive stored amount negative, and the sign uses one of the nine places
  // before the comma, leaving room for eight digits.
  note.tipoAfip = "03";
  note.gravado[0] = "123456789";
  try {
    arba::line(note, arba::Variant::WithoutOperation, "N");
    ADD_FAILURE() << "a negative amount of nine digits was written";
  } catch (const ValueRefused& e) {
    EXPECT_STREQ(e.what(), "El monto imponible -123456789.00 no cabe en 8 dígitos enteros con su signo");
  }
}

// Credit notes give 102, debit notes 002, and the remaining cases, the empty code among them, 001.
TEST(SantaFeRecordsTest, SircarCodesRatesAndNumbers) {
  struct {
    const char* code;
    const char* type;
  } types[] = {{"01", "001"}, {"06", "001"}, {"201", "001"}, {"02", "002"}, {"207", "002"},
               {"03", "102"}, {"08", "102"}, {"203", "102"}, {"51", "001"}, {"", "001"}};
  for (const auto& c : types) EXPECT_EQ(sircar::voucherType(c.code), c.type) << c.code;

  EXPECT_EQ(sircar::line(invoice(), 1),
            "00001,001,A,000300012345,30712345678,05/03/2024,000001000.00,003.50,000000035.00,650,921");
  PerceptionRow row = invoice();
  row.porc = "21";
  row.letra = "E";
  // Counted from zero, the letter stands at 10 and the rate at 61. A letter E is written as B, and
  // the rate is cut to two decimals: 2.755 gives 002.75.
  EXPECT_EQ(sircar::line(row, 120).substr(0, 8), "00120,00");
  EXPECT_EQ(sircar::line(row, 120).substr(10, 2), "B,");
  EXPECT_EQ(sircar::line(row, 120).substr(61, 6), "021.00");
  row.porc = "2.755";
  EXPECT_EQ(sircar::line(row, 1).substr(61, 6), "002.75");
  // A CUIT stored shorter makes the line shorter, never shifted by blanks.
  row.cuit = "2012345678";
  EXPECT_EQ(charLength(sircar::line(row, 1)), sircar::kLineLength - 1);
  // The line's number has five digits, so 99999 is the last that fits.
  EXPECT_THROW(sircar::line(row, 100000), ValueRefused);
}

// A code of the 200 series gives the type of its plain counterpart, as 206 gives 06. A code
// outside the table gives 99, and "1" without its zero is outside it.
TEST(TucumanFilesTest, CodesAndTheCustomersFields) {
  struct {
    const char* code;
    const char* type;
  } types[] = {{"01", "01"}, {"201", "01"}, {"02", "02"}, {"202", "02"}, {"03", "03"}, {"203", "03"},
               {"06", "06"}, {"206", "06"}, {"07", "07"}, {"208", "08"}, {"11", "99"}, {"1", "99"}, {"", "99"}};
  for (const auto& c : types) EXPECT_EQ(tucuman::voucherType(c.code), c.type) << c.code;

  EXPECT_EQ(tucuman::datosLine(invoice()),
            "20240305" "80" "30712345678" "01" "A" "0003" "00012345" "000000001000.00" "03.500" "000000000035.00");
  PerceptionRow row = invoice();
  row.cuit = "2012345678";
  row.porc = "2.7555";
  // A CUIT of ten digits is zero-filled to eleven here, while the sircar line grows shorter. The
  // rate differs as well: it is rounded to three decimals, 2.7555 giving 02.756.
  EXPECT_EQ(tucuman::datosLine(row).substr(10, 11), "02012345678");
  EXPECT_EQ(tucuman::datosLine(row).substr(51, 6), "02.756");
  row.porc = "100";
  // The rate has two whole digits, so 100 is refused.
  EXPECT_THROW(tucuman::datosLine(row), ValueRefused);

  struct {
    const char* postcode;
    const char* written;
  } postcodes[] = {{"4000", "    4000"}, {"0", "       0"}, {"", "        "}, {"T4000ABC", "T4000ABC"}};
  for (const auto& c : postcodes) {
    const std::string line = tucuman::retPerLine({"30712345678", "N", "D", "12", "L", "P", c.postcode});
    // The postcode is the last field, eight characters from position 139, set to the right with
    // blanks before it; the line measures 147 even when the postcode is empty.
    EXPECT_EQ(line.substr(139), c.written) << c.postcode;
    EXPECT_EQ(charLength(line), 147u);
  }
  // The fields are 4, 8, 4, 8 and 2 characters: 0003, 00000009, 0003, 00012345 and 06, the last
  // made from code 206.
  EXPECT_EQ(tucuman::ncFactLine("3", "9", "3", "12345", "206"), "00030000000900030001234506");
}

}  // namespace
}  // namespace tolv::ib
