// The sales run of Reg_Info_Vtas_Compras_csv: "Ventas.csv" and
// "Ventas_Alicuotas.Csv" read back value by value, from vouchers that show
// one rule each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/afip_info/reg_info_csv_fixture.h"

namespace tolv::regime::testing {
namespace {

using Row = std::vector<std::string>;

// Each test stores vouchers that differ from usualVoucher() in the fields under test, calls
// run("V") once, and compares the two files it writes. Vouchers, perceptions and schema changes
// must be in place before run, which reads them from the database. sales() and salesRates() give
// rows already split into fields, so r[8] is the ninth column; a refusal or warning shows up in
// boxes("Error") as text, a bar and the transaction. Where rows are checked by position, the later
// vouchers carry later periodoIva days, and the rows are expected in that order.
class RegimeSalesTest : public RegInfoCsvTest {};

// This is the one test that pins whole lines, quotes and padding included; the others read single
// fields and rely on it for the layout. Amounts are hundredths in 15 digits, so 121.00 is
// 000000000012100, and the exchange rate has four integer digits and six decimals, so 1 is
// 0001000000. The client's name is padded to 30 characters, with the accented letter counting as
// one.
TEST_F(RegimeSalesTest, AnInvoiceGivesItsDelimitedLineAndItsRateLine) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 12;
  addVoucher(v);
  run("V");

  EXPECT_EQ(lines("Ventas.csv"),
            (std::vector<std::string>{
                "\"20240310\";\"001\";\"00003\";\"00000000000000000012\";\"00000000000000000012\";\"80\";"
                "\"00000000030708451238\";\"Ferretería Los Andes S.R.L.   \";\"000000000012100\";"
                "\"000000000000000\";\"000000000000000\";\"000000000000000\";\"000000000000000\";"
                "\"000000000000000\";\"000000000000000\";\"000000000000000\";\"PES\";\"0001000000\";\"1\";\" \";"
                "\"000000000000000\";\"20240409\""}));
  EXPECT_EQ(lines("Ventas_Alicuotas.Csv"),
            (std::vector<std::string>{
                "\"001\";\"00003\";\"00000000000000000012\";\"000000000010000\";\"0005\";\"000000000002100\""}));
  EXPECT_TRUE(messages(user_).empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

// Two separate conditions are at work: a slot gives a line when its own VAT is not zero, and the
// zero-rate line appears when the slots' VAT adds up to zero. A voucher can meet both, as the
// third one does.
TEST_F(RegimeSalesTest, EachVatSlotWithVatGivesARateLineAndNoVatGivesTheZeroRateLine) {
  Voucher slots13 = usualVoucher();  // slots 1 and 3: two lines, slot 1 first
  slots13.idTrans = 1, slots13.number = 1, slots13.porcIva3 = "10.5", slots13.gravado3 = "200.00",
  slots13.iva3 = "21.00";
  Voucher noVat = usualVoucher();  // one line of rate 0003 over the three bases, converted
  noVat.idTrans = 2, noVat.number = 2, noVat.periodoIva = makeDate(3, 2, 2024), noVat.porcIva = "0", noVat.iva = "0",
  noVat.gravado = "10.00", noVat.gravado2 = "20.00", noVat.gravado3 = "30.00", noVat.rate = "2";
  // 10.00 - 15.00 + 5.00 = 0, so besides its three slot lines it gets a zero line over 100.00 +
  // 1.00 + 2.00 = 103.00.
  Voucher cancelling = usualVoucher();  // VAT that adds up to zero: the three slots and the zero line
  cancelling.idTrans = 3, cancelling.number = 3, cancelling.periodoIva = makeDate(3, 3, 2024),
  cancelling.porcIva2 = "27", cancelling.porcIva3 = "5", cancelling.iva = "10.00", cancelling.iva2 = "-15.00",
  cancelling.iva3 = "5.00", cancelling.gravado2 = "1", cancelling.gravado3 = "2";
  Voucher small = usualVoucher();  // 2.5 %
  small.idTrans = 4, small.number = 4, small.periodoIva = makeDate(3, 4, 2024), small.porcIva = "2.5",
  small.iva = "2.50";
  for (const Voucher& v : {slots13, noVat, cancelling, small}) addVoucher(v);
  run("V");

  auto rates = salesRates();
  std::vector<std::string> got;
  // The last three of the number's 20 digits are enough to tell the vouchers apart; base, rate
  // code and VAT follow.
  for (const Row& r : rates) got.push_back(r[2].substr(17) + " " + r[3] + " " + r[4] + " " + r[5]);
  // Voucher 2 gives (10.00 + 20.00 + 30.00) x 2 = 120.00. In voucher 3 the minus sign of -15.00
  // takes one of the 15 places, so the column keeps its width.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "001 000000000010000 0005 000000000002100",
                     "001 000000000020000 0004 000000000002100",
                     "002 000000000012000 0003 000000000000000",
                     "003 000000000010000 0005 000000000001000",
                     "003 000000000000100 0006 -00000000001500",
                     "003 000000000000200 0008 000000000000500",
                     "003 000000000010300 0003 000000000000000",
                     "004 000000000010000 0009 000000000000250",
                 }));
  auto file = sales();
  ASSERT_EQ(file.size(), 4u);
  std::vector<std::string> counts;
  // Column 19 must equal the number of rate lines the voucher has in the other file, the zero-rate
  // line included.
  for (const Row& r : file) counts.push_back(r[18]);
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "4", "1"}));
}

// An unknown rate is a warning, not a refusal: the box is shown, yet both of the voucher's lines
// are written. The rate 15 takes the place of the code as 15 x 100 = 1500.
TEST_F(RegimeSalesTest, ARateOutsideAfipsTableIsReportedAndKeptInHundredths) {
  Voucher v = usualVoucher();
  v.idTrans = 9, v.number = 1, v.porcIva = "15", v.iva = "15.00", v.total = "115.00";
  addVoucher(v);
  run("V");

  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{"Alicuota no contemplada. 1500|Transacción: 9"}));
  auto rates = salesRates();
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0][4], "1500");
  EXPECT_EQ(sales().size(), 1u);
}

TEST_F(RegimeSalesTest, TheDocumentFollowsTheTypeTheTotalAndTheClient) {
  // The first five members are input for the voucher; code and number are what columns 6 and 7
  // must show.
  struct Case {
    std::string type, vat, cuit, total;
    int32_t client;
    std::string code, number;
  } cases[] = {
      {"FA", "RI", "30708451238", "121.00", 1, "80", "00000000030708451238"},  // a CUIT: the VAT code
      {"TK", "RI", "30708451238", "121.00", 1, "99", "00000000030708451238"},  // type 082
      {"FB", "CF", "", "1000.00", 1, "99", "00000000000000000000"},            // up to 1000
      {"FB", "CF", "", "1000.01", 1, "96", "00000000000012345678"},            // the client's document
      {"FB", "CF", "", "1500.00", 2, "96", "00000000000000000001"},            // a document of 10 or less
      {"FB", "CF", "27654321", "1500.00", 1, "96", "00000000000027654321"},    // a DNI stays
      {"FB", "RI", "30708451238", "1500.00", 1, "80", "00000000030708451238"},  // an 11-digit CUIT: no rule
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    Voucher v = usualVoucher();
    ++n;
    // n serves as transaction, number and day of March, which keeps row i of the file paired with
    // cases[i]. As a day it limits the table to 31 cases.
    v.idTrans = n, v.number = n, v.periodoIva = makeDate(3, n, 2024), v.type = c.type, v.vat = c.vat,
    v.cuit = c.cuit, v.total = c.total, v.client = c.client;
    addVoucher(v);
  }
  run("V");

  auto file = sales();
  ASSERT_EQ(file.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file[i][5], cases[i].code);
    EXPECT_EQ(file[i][6], cases[i].number);
  }
}

// Converted amounts are rounded to cents, with 12.345 going up to 12.35. The total adds up before
// conversion: 100.00 + 21.00 + 10.00 + 5.00 + 8.00 = 144.00.
TEST_F(RegimeSalesTest, AmountsConvertAtTheVouchersRateAndTheColumnsFollowTheirRules) {
  // The second argument decides the column: "I" counts as internal tax, while "B" stays among the
  // other perceptions. The voucher's percep of 8.00 is thus split into 3.00 and 5.00.
  addPerceptionType("II", "I");
  addPerceptionType("IB", "B");
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1, v.type = "FE", v.currency = "DOL", v.rate = "1.2345", v.noGravado = "10.00",
  v.exento = "5.00", v.percep = "8.00", v.total = "144.00";
  addVoucher(v);
  addPerception(1, "II", "3.00");
  addPerception(1, "IB", "5.00");
  // Its total is not raised by the exempt 5.00, since only the operation code and the due date of
  // this row are read.
  Voucher exemptOnly = usualVoucher();
  exemptOnly.idTrans = 2, exemptOnly.number = 2, exemptOnly.periodoIva = makeDate(3, 2, 2024),
  exemptOnly.exento = "5.00";
  Voucher noDue = usualVoucher();
  noDue.idTrans = 3, noDue.number = 3, noDue.periodoIva = makeDate(3, 3, 2024), noDue.due = 0;
  for (const Voucher& w : {exemptOnly, noDue}) addVoucher(w);
  run("V");

  auto file = sales();
  ASSERT_EQ(file.size(), 3u);
  const Row& r = file[0];
  EXPECT_EQ(r[1], "201");
  EXPECT_EQ(r[8], amount(17777));   // 144.00 x 1.2345 = 177.768
  EXPECT_EQ(r[9], amount(1235));    // 10.00 x 1.2345 = 12.345
  EXPECT_EQ(r[11], amount(617));    // 5.00 x 1.2345 = 6.1725
  EXPECT_EQ(r[13], amount(617));    // the perceptions but the internal taxes: 5.00
  EXPECT_EQ(r[15], amount(370));    // the internal taxes: 3.00 x 1.2345 = 3.7035
  for (size_t c : {10, 12, 14, 20}) EXPECT_EQ(r[c], kZeros15) << "column " << c + 1;
  EXPECT_EQ(r[16], "DOL");
  EXPECT_EQ(r[17], "0001234500");
  EXPECT_EQ(r[19], "N");            // both a non-taxed and an exempt amount
  EXPECT_EQ(r[21], "00000000");     // type 201 has no due date

  EXPECT_EQ(file[1][19], "E");
  EXPECT_EQ(file[1][21], "20240409");
  EXPECT_EQ(file[2][19], " ");
  EXPECT_EQ(file[2][21], "        ");  // no due date
}

// The refused vouchers come before the good one, so the test also shows that the run goes on after
// each refusal and still ends as completed. A rate line left behind would belong to no sales line.
TEST_F(RegimeSalesTest, ARefusedVoucherLeavesNeitherItsLineNorItsRateLines) {
  Voucher noCode = usualVoucher();
  noCode.idTrans = 1, noCode.number = 1, noCode.type = "FX";
  // The total column has room for 13 integer digits and two decimals; 12345678901234.00 x 1000
  // needs 17 integer digits.
  Voucher tooBig = usualVoucher();
  tooBig.idTrans = 2, tooBig.number = 2, tooBig.periodoIva = makeDate(3, 2, 2024), tooBig.rate = "1000",
  tooBig.total = "12345678901234.00";
  Voucher fine = usualVoucher();
  fine.idTrans = 3, fine.number = 3, fine.periodoIva = makeDate(3, 3, 2024);
  for (const Voucher& v : {noCode, tooBig, fine}) addVoucher(v);
  run("V");

  std::vector<std::string> shown = boxes("Error");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Falta completar el código tributaro al tipo de cbte. FX|Transacción: 1");
  EXPECT_NE(shown[1].find("|Transacción: 2"), std::string::npos) << shown[1];
  auto file = sales();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0][3], "00000000000000000003");
  auto rates = salesRates();
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0][2], "00000000000000000003");
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

// Without Tipo_Imp the internal taxes cannot be told from the other perceptions, so the sum fails.
// The voucher must then be left out of both files rather than written with a zero in that column.
TEST_F(RegimeSalesTest, AnInternalTaxSumTheEngineCannotGiveRefusesTheVoucher) {
  Voucher v = usualVoucher();
  v.idTrans = 5, v.number = 1, v.percep = "8.00";
  addVoucher(v);
  ASSERT_EQ(SQL.EXEC("ALTER TABLE Cbtes_Reten_Tipos DROP COLUMN Tipo_Imp"), 0);
  run("V");

  std::vector<std::string> shown = boxes("Error");
  ASSERT_EQ(shown.size(), 1u);
  // Only the start of the text is compared, because what follows it comes from the failed sum.
  EXPECT_EQ(shown[0].rfind("No se pudieron sumar los impuestos internos. ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("|Transacción: 5"), std::string::npos) << shown[0];
  EXPECT_TRUE(sales().empty());
  EXPECT_TRUE(salesRates().empty());
}

}  // namespace
}  // namespace tolv::regime::testing
