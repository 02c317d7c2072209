// The sales file of the RG 1361/2002 export ("Ventas_AAAAMM.txt" of the
// registration): its lines written by a run, compared whole or column by
// column, the totals line that sums what the lines show, the VAT slots of a
// voucher, the perception sums and the refusals that end the file.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "afip_info/rg1361_voucher_lines.h"
#include "tests/afip_info/rg1361_run_fixture.h"

namespace tolv {
namespace {

using namespace rg1361::testing;

// Stores vouchers and perceptions, runs the export and reads the sales file back as voucher lines
// followed by one totals line. Columns are counted from 1, and a sum in totals column n belongs to
// voucher column n + 4: total 8 and 12, exempt 13 and 17, gross income perceptions 15 and 19.
// Amounts are compared in cents. The later tests separate two kinds of failure: a refused voucher
// closes the file with the totals so far, while a selection that cannot be read stops the run
// without a totals line.
class Rg1361SalesTest : public Rg1361RunTest {
 protected:
  std::vector<std::string> sales() const { return fileLines("Ventas_202403.txt"); }
};

// A sales line's columns 1 to 11 for a voucher of type "FA" at branch 3.
std::string head(const std::string& date, const std::string& number, const std::string& name) {
  // The number stands twice because columns 6 and 7 both carry it. The result is 78 characters
  // long, up to where the amounts begin; 0003 is the branch number of branch id 1, not the id.
  return "1" + date + "01" " " "0003" + number + number + "001" "80" "30708451238" + fit(name, 30);
}

// Adds up the column widths without a run, so a width changed by mistake shows here by itself and
// not only as shifted columns in the other tests.
TEST(Rg1361Layout, TheWidthsMakeTheLinesOfTheirFiles) {
  auto sum = [](const auto& layout) {
    const auto widths = ::tolv::testing::widths(layout);
    return std::accumulate(widths.begin(), widths.end(), 0);
  };
  EXPECT_EQ(sum(rg1361::kVoucherLine), 305);
  EXPECT_EQ(sum(rg1361::kTotalsLine), 316);
  EXPECT_EQ(sum(rg1361::kPerceptionLine), 96);
  EXPECT_EQ(sum(rg1361::kDetailLine), 189);
}

TEST_F(Rg1361SalesTest, ASaleACreditNoteACancelledVoucherAndOneInDollars) {
  Voucher sale = usualVoucher();
  sale.idTrans = 1, sale.number = 5, sale.cai = "71234567890123", sale.caiVence = makeDate(3, 20, 2024);
  Voucher credit = usualVoucher();  // written with positive amounts
  // The parts make the total, -50.00 - 10.50 - 4.50 = -65.00, which the file shows as 6500 without
  // a sign.
  credit.idTrans = 2, credit.type = "NCA", credit.number = 2, credit.date = makeDate(3, 12, 2024),
  credit.gravado = "-50.00", credit.iva = "-10.50", credit.exento = "-4.50", credit.total = "-65.00";
  Voucher cancelled = usualVoucher();  // its own date is its cancellation date
  cancelled.idTrans = 3, cancelled.number = 6, cancelled.date = makeDate(3, 20, 2024), cancelled.state = 3,
  cancelled.name = "Juan Pérez";
  Voucher dollars = usualVoucher();  // the voucher's amounts in pesos; its perceptions as stored
  dollars.idTrans = 4, dollars.number = 7, dollars.date = makeDate(3, 25, 2024), dollars.currency = "DOL",
  dollars.rate = "1000.5", dollars.gravado = "10.00", dollars.iva = "2.10", dollars.noGravado = "0.01",
  dollars.total = "12.11";
  // Left out: another VAT period, a type that moves no tax book, a purchase.
  Voucher april = sale;
  // The voucher's own date stays March 10th, so the VAT period alone keeps it out.
  april.idTrans = 5, april.periodoIva = makeDate(4, 1, 2024);
  Voucher receipt = sale;
  receipt.idTrans = 6, receipt.type = "RC";
  Voucher purchase = sale;
  purchase.idTrans = 7, purchase.type = "FC";
  for (const Voucher& v : {sale, credit, cancelled, dollars, april, receipt, purchase}) addVoucher(v);
  addPerceptionType("GAN-P", "P", "N", "O");   // national
  addPerceptionType("IIBB", "P", "P", "B");    // gross income
  addPerceptionType("MUNI", "P", "M", "O");    // other
  addPerceptionType("IMPINT", "R", "N", "I");  // internal taxes, of any type
  addPerceptionType("RET", "R", "N", "O");     // a withholding: in no sum
  addPerception(1, "GAN-P", "1.50");
  // Two rows of the same type on one voucher are added: 10.00 + 5.50 gives the 1550 of column 19.
  addPerception(1, "IIBB", "10.00");
  addPerception(1, "IIBB", "5.50");
  addPerception(1, "MUNI", "3.00");
  addPerception(1, "IMPINT", "4.00");
  addPerception(1, "RET", "99.00");
  addPerception(4, "IIBB", "5.00");

  run();

  const std::vector<std::string> file = sales();
  ASSERT_EQ(file.size(), 5u);
  // The loop variable must stay a reference: the address comparison picks out the last line, the
  // totals line, which is 11 characters longer (316). With a copy it would match nothing.
  for (const std::string& line : file) EXPECT_EQ(charLength(line), 305u + (&line == &file.back() ? 11u : 0u));
  // Columns 18 to 21 hold the national, gross income, other and internal tax sums: 1.50, 15.50,
  // 3.00 and 4.00. The withholding of 99.00 appears in none of them.
  EXPECT_EQ(file[0], head("20240310", "00000005", "Ferretería Los Andes S.R.L.") +
                         amount(12100) + kZeros15 + amount(10000) + amount(2100) + kZeros15 + kZeros15 +
                         amount(150) + amount(1550) + amount(300) + amount(400) + kZeros15 +
                         "01" "PES" "0001000000" "1" " " "71234567890123" "20240320" "00000000" + kZeros15);
  EXPECT_EQ(file[1], "1" "20240312" "03" " " "0003" "00000002" "00000002" "001" "80" "30708451238" +
                         fit("Ferretería Los Andes S.R.L.", 30) + amount(6500) + kZeros15 + amount(5000) +
                         amount(1050) + kZeros15 + amount(450) + kZeros15 + kZeros15 + kZeros15 + kZeros15 +
                         kZeros15 + "01" "PES" "0001000000" "1" " " "00000000000000" "00000000" "00000000" +
                         kZeros15);
  EXPECT_EQ(voucherColumn(file[2], 11), fit("Juan Pérez", 30));
  EXPECT_EQ(voucherColumn(file[2], 30), "20240320");
  // A cancelled voucher keeps its amounts, and so it counts in the totals line as well.
  EXPECT_EQ(voucherColumn(file[2], 12), amount(12100));
  // 10.00 x 1000.5, 2.10 x 1000.5 = 2101.05, 0.01 x 1000.5 = 10.005 rounded up.
  EXPECT_EQ(voucherColumn(file[3], 12), amount(1211606));
  EXPECT_EQ(voucherColumn(file[3], 13), amount(1001));
  EXPECT_EQ(voucherColumn(file[3], 14), amount(1000500));
  EXPECT_EQ(voucherColumn(file[3], 15), amount(210105));
  EXPECT_EQ(voucherColumn(file[3], 19), amount(500));
  // The rate is written with six decimals and no point, so 1000.5 is 1000500000 and a rate of 1 is
  // 0001000000.
  EXPECT_EQ(voucherColumn(file[3], 24) + voucherColumn(file[3], 25), "DOL" "1000500000");

  // The totals line sums the columns as written.
  EXPECT_EQ(file[4], "2" "202403" + std::string(13, ' ') + "00000004" + std::string(17, ' ') + "30712345671" +
                         std::string(33, ' ') + amount(12100 + 6500 + 12100 + 1211606) +
                         amount(1001) + amount(10000 + 5000 + 10000 + 1000500) +
                         amount(2100 + 1050 + 2100 + 210105) + kZeros15 + amount(450) + amount(150) +
                         amount(1550 + 500) + amount(300) + amount(400) + std::string(62, ' ') + kZeros15);
  EXPECT_TRUE(boxes().empty());
  // In the current folder, not beside the writer's own file.
  EXPECT_FALSE(fileExists(temp_ + "/Norvalis/Ventas_202403.txt"));
}

TEST_F(Rg1361SalesTest, AFiscalPrinterTypeAndACuitWithHyphens) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.type = "TF", v.number = 12345, v.cuit = "30-70845123-8", v.branch = 2;
  addVoucher(v);
  run();
  const std::vector<std::string> file = sales();
  ASSERT_EQ(file.size(), 2u);
  // A fiscal printer's type puts C in column 4, which is blank for the other types tested. The
  // CUIT typed with hyphens comes out as eleven zeros and the voucher is still written, while a
  // blank CUIT is refused in the table further down. Branch id 2 gives its number, 0012.
  EXPECT_EQ(sub(file[0], 1, 78), "1" "20240310" "83" "C" "0012" "00012345" "00012345" "001" "80"
                                   "00000000000" + fit("Ferretería Los Andes S.R.L.", 30));
}

// The VAT slots: one line per nonzero taxable base, slot 3 first; the
// voucher's own amounts on its last line only, so the totals count the
// voucher once.
TEST_F(Rg1361SalesTest, OneLinePerTaxableBaseAndTheVouchersAmountsOnItsLastLine) {
  // A slot gets a line when its base is not zero, while the VAT count in column 26 counts the
  // nonzero VAT amounts. With bases 0, 50.00, 200.00 and VAT 1.00, 5.25, 21.00 there are two lines
  // but a count of 3, and the 1.00 of slot 1 shows only inside the voucher's total, 280.25.
  struct Case {
    const char* what;
    std::array<const char*, 3> gravado, iva;  // slots 1, 2, 3
    std::vector<std::string> lines;           // per line: "slot base,vat total" columns 14, 15 and 12
    std::string vatCount;
  } cases[] = {
      {"slots 3 and 1, each with its VAT", {"100.00", "0", "200.00"}, {"21.00", "0", "21.00"},
       {"20000,2100,0", "10000,2100,34500"}, "2"},
      {"all three slots", {"100.00", "50.00", "200.00"}, {"21.00", "5.25", "21.00"},
       {"20000,2100,0", "5000,525,0", "10000,2100,40025"}, "3"},
      {"slots 3 and 1 but one VAT amount", {"100.00", "0", "200.00"}, {"21.00", "0", "0"},
       {"20000,0,0", "10000,2100,32400"}, "1"},
      {"slots 3 and 2 with three VAT amounts", {"0", "50.00", "200.00"}, {"1.00", "5.25", "21.00"},
       {"20000,2100,0", "5000,525,28025"}, "3"},
      {"only slot 2", {"0", "50.00", "0"}, {"0", "5.25", "0"}, {"5000,525,5825"}, "1"},
      {"no taxable base", {"0", "0", "0"}, {"0", "0", "0"}, {}, "1"},
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    Voucher v = usualVoucher();
    v.idTrans = ++id, v.number = id, v.gravado = c.gravado[0], v.gravado2 = c.gravado[1], v.gravado3 = c.gravado[2],
    v.iva = c.iva[0], v.iva2 = c.iva[1], v.iva3 = c.iva[2], v.exento = "1.00", v.noGravado = "2.00";
    // Starts from the exempt 1.00 plus the untaxed 2.00, then adds the bases and the VAT: the
    // first case gives 3.00 + 300.00 + 42.00 = 345.00.
    Decimal total = Decimal::parse("3.00");
    for (const char* a : c.gravado) total += Decimal::parse(a);
    for (const char* a : c.iva) total += Decimal::parse(a);
    v.total = total.toString();
    addVoucher(v);
    addPerception(v.idTrans, "IIBB", "0.50");
  }
  // Stored after the perceptions that name it; both only have to be there before the run.
  addPerceptionType("IIBB", "P", "P", "B");

  run();

  const std::vector<std::string> file = sales();
  ASSERT_FALSE(file.empty());
  // Runs on across the cases, because a single run writes the vouchers of the whole table into one
  // file, in the order of their ids.
  size_t at = 0;
  int64_t total = 0;
  for (const Case& c : cases) {
    for (size_t n = 0; n < c.lines.size(); ++n, ++at) {
      // Keeps the index off the totals line and ends the test before it reads past the end when
      // lines are missing.
      ASSERT_LT(at, file.size() - 1) << c.what;
      const std::string& line = file[at];
      const bool last = n + 1 == c.lines.size();
      // stoll drops the leading zeros, so the table can say 2100 for 000000000002100.
      auto cents = [](const std::string& form) { return std::stoll(form); };
      EXPECT_EQ(std::to_string(cents(voucherColumn(line, 14))) + "," + std::to_string(cents(voucherColumn(line, 15))) +
                    "," + std::to_string(cents(voucherColumn(line, 12))),
                c.lines[n])
          << c.what << ", line " << n + 1;
      EXPECT_EQ(voucherColumn(line, 13), last ? amount(200) : kZeros15) << c.what;
      EXPECT_EQ(voucherColumn(line, 17), last ? amount(100) : kZeros15) << c.what;
      EXPECT_EQ(voucherColumn(line, 19), last ? amount(50) : kZeros15) << c.what;
      EXPECT_EQ(voucherColumn(line, 26), c.vatCount) << c.what;
      total += cents(voucherColumn(line, 12));
    }
  }
  ASSERT_EQ(at + 1, file.size());
  // The count is of lines, not of vouchers: 2 + 3 + 2 + 2 + 1 = 10. amount() gives 15 digits and
  // substr(7) leaves the 8 of this column, 00000010.
  EXPECT_EQ(totalsColumn(file.back(), 4), amount(static_cast<int64_t>(at)).substr(7));
  EXPECT_EQ(totalsColumn(file.back(), 8), amount(total));
  EXPECT_EQ(totalsColumn(file.back(), 13), amount(100 * 5));  // the exempt amount of five vouchers, once each
  EXPECT_EQ(totalsColumn(file.back(), 15), amount(50 * 5));
}

// A refused voucher ends the file: the vouchers before it are written with
// their totals line, and the registration goes on with the purchases file.
TEST_F(Rg1361SalesTest, ARefusedVoucherEndsTheFileAfterItsBox) {
  // Each row spoils voucher 3 in one way. In the last row 99999999999.99 would fit by itself, but
  // times the rate 1000 it is 99999999999990.00, which is 16 digits in cents for a column of 15.
  struct Case {
    const char* what;
    void (*spoil)(Voucher&);
    std::string text;
  } cases[] = {
      {"type without code", [](Voucher& v) { v.type = "SX"; },
       "Falta completar el código tributaro al tipo de cbte.|Transacción: Ventas: 3 Tipo de Cbte: SX"},
      {"blank CUIT", [](Voucher& v) { v.cuit = "  "; }, "Cuit inválido.|Transacción: Ventas 3"},
      {"VAT category without code", [](Voucher& v) { v.vat = "SC"; },
       "Falta completar el código tributaro en la tabla de categorias de iva.|Transacción: Ventas 3 Iva: SC"},
      {"currency without code", [](Voucher& v) { v.currency = "XXX"; },
       "Falta completar el código tributaro a la moneda.|Transacción: Ventas 3 Moneda: XXX"},
      {"an amount too wide for the file", [](Voucher& v) { v.total = "99999999999.99", v.rate = "1000"; },
       "Un importe del comprobante no cabe en el archivo.|Transacción: Ventas 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the vouchers of the case before, whose spoiled voucher would otherwise end this file
    // too.
    ASSERT_EQ(SQL.EXEC("DELETE FROM Cbtes"), 0);
    for (int32_t id = 1; id <= 4; ++id) {
      Voucher v = usualVoucher();
      // Ids, numbers and dates rise together, so the spoiled voucher is the third whichever of
      // them gives the order.
      v.idTrans = id, v.number = id, v.date = kMarch1 + id;
      if (id == 3) c.spoil(v);
      addVoucher(v);
    }
    Voucher purchase = usualVoucher();
    purchase.idTrans = 9, purchase.type = "FC";
    addVoucher(purchase);

    run();

    const std::vector<std::string> file = sales();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(voucherColumn(file[0], 6) + voucherColumn(file[1], 6), "00000001" "00000002");
    EXPECT_EQ(totalsColumn(file[2], 4), "00000002");
    EXPECT_EQ(totalsColumn(file[2], 8), amount(24200));
    EXPECT_EQ(boxes(), std::vector<std::string>{c.text});
    // The stored purchase and its totals line: the refusal in the sales file did not keep the next
    // file from being written.
    EXPECT_EQ(fileLines("Compras_202403.txt").size(), 2u);
  }
}

TEST_F(Rg1361SalesTest, APerceptionSumThatCannotBeReadEndsTheFileInsteadOfWritingZeros) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  ASSERT_EQ(SQL.EXEC("DROP TABLE Cbtes_Reten_Tipos"), 0);

  run();

  const std::vector<std::string> file = sales();
  ASSERT_EQ(file.size(), 1u);
  // The voucher is left out rather than written with perceptions of zero, so the count is 0
  // although the file still gets its totals line.
  EXPECT_EQ(totalsColumn(file[0], 4), "00000000");
  // Only the first box is compared, so further boxes caused by the dropped table do not fail the
  // test.
  const std::vector<std::string> shown = boxes();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "No se pudieron sumar las percepciones del comprobante.|Transacción: Ventas 1");
}

TEST_F(Rg1361SalesTest, ASelectionTheDatabaseRefusesFailsTheRunInsteadOfWritingAnEmptyPeriod) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // The selection needs this table, so it fails as a whole, before there is a voucher to refuse.
  ASSERT_EQ(SQL.EXEC("DROP TABLE Valores_Monedas"), 0);

  run();

  // No totals line saying "no sales" in a file left as the run found it.
  EXPECT_EQ(sales(), std::vector<std::string>{});
  EXPECT_FALSE(lines("Compras_202403.txt").has_value()) << "the run stops at the first file";
  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  // rfind from position 0 matches only at the start; the text after the bar is left open.
  EXPECT_EQ(shown[0].rfind("No se pudieron leer los comprobantes del período.|", 0), 0u) << shown[0];
  // A refused voucher still lets the run complete; an unreadable selection does not.
  EXPECT_NE(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(Rg1361SalesTest, APeriodWithoutSalesHoldsTheTotalsLineAlone) {
  // A purchase in the same period, to show that the other book's vouchers neither fill this file
  // nor enter its count.
  Voucher purchase = usualVoucher();
  purchase.idTrans = 1, purchase.type = "FC";
  addVoucher(purchase);
  run();
  std::string expected = "2" "202403" + std::string(13, ' ') + "00000000" + std::string(17, ' ') + "30712345671" +
                         std::string(33, ' ');
  // The ten sums of totals columns 8 to 17. The last column, after the 62 blanks, is zeros too.
  for (int i = 0; i < 10; ++i) expected += kZeros15;
  expected += std::string(62, ' ') + kZeros15;
  EXPECT_EQ(sales(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace tolv
