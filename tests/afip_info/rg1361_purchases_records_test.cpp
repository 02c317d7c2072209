// The purchases file of the RG 1361/2002 registration ("Compras_AAAAMM.txt"):
// the sales layout over the purchases book, with the voucher's own branch id
// as the point of sale, its own refusal texts and its own totals line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "tests/afip_info/rg1361_run_fixture.h"

namespace tolv {
namespace {

using namespace rg1361::testing;

// Exports March 2024 from a fresh database and checks what the purchases file and the message
// boxes hold afterwards. Each test stores its vouchers first, then calls run, and only then reads
// the file, because purchases() reads what the last run left in the current folder. The voucher
// type decides the book: the fixture's FC and NCC move purchases, its FA sales. A refused voucher
// shows as a box and as a shorter file, so the two are checked together.
class Rg1361PurchasesTest : public Rg1361RunTest {
 protected:
  std::vector<std::string> purchases() const { return fileLines("Compras_202403.txt"); }
};

TEST_F(Rg1361PurchasesTest, ThePurchasesBookWithTheVouchersBranchIdAndItsTotals) {
  Voucher invoice = usualVoucher();  // branch id 2, whose branch number is 12: the line shows 0002
  invoice.idTrans = 1, invoice.type = "FC", invoice.number = 41, invoice.branch = 2, invoice.name = "Aceros Norte S.A.",
  invoice.gravado = "1000.00", invoice.iva = "210.00", invoice.noGravado = "15.00", invoice.total = "1225.00";
  Voucher credit = usualVoucher();  // a credit note of the purchases book, written positive
  credit.idTrans = 2, credit.type = "NCC", credit.number = 3, credit.date = makeDate(3, 15, 2024),
  credit.gravado = "-100.00", credit.iva = "-21.00", credit.total = "-121.00";
  Voucher cancelled = usualVoucher();
  cancelled.idTrans = 3, cancelled.type = "FC", cancelled.number = 42, cancelled.date = makeDate(3, 22, 2024),
  cancelled.state = 3;
  Voucher sale = usualVoucher();  // the sales book: not here
  sale.idTrans = 4, sale.number = 9;
  for (const Voucher& v : {invoice, credit, cancelled, sale}) addVoucher(v);
  addPerceptionType("PIVA", "P", "N", "O");
  addPerception(1, "PIVA", "30.00");

  run();

  const std::vector<std::string> file = purchases();
  ASSERT_EQ(file.size(), 4u);
  // The perception of 30.00 is national, so it lands in column 18, and the gross income, other and
  // internal tax sums after it stay zero. A voucher without a CAI shows zeros for the number and
  // for its due date.
  EXPECT_EQ(file[0], "1" "20240310" "01" " " "0002" "00000041" "00000041" "001" "80" "30708451238" +
                         fit("Aceros Norte S.A.", 30) + amount(122500) + amount(1500) + amount(100000) +
                         amount(21000) + kZeros15 + kZeros15 + amount(3000) + kZeros15 + kZeros15 + kZeros15 +
                         kZeros15 + "01" "PES" "0001000000" "1" " " "00000000000000" "00000000" "00000000" +
                         kZeros15);
  // The credit note keeps branch id 1, whose branch number is 3: 0001 shows that the id is written
  // here too.
  EXPECT_EQ(voucherColumn(file[1], 3) + voucherColumn(file[1], 5), "03" "0001");
  EXPECT_EQ(voucherColumn(file[1], 12), amount(12100));
  EXPECT_EQ(voucherColumn(file[2], 30), "20240322");
  // The credit note and the cancelled voucher add to the sums instead of lowering them: 1225.00 +
  // 121.00 + 121.00 gives 1467.00. The count is 3 because the sale does not enter this file.
  EXPECT_EQ(file[3], "2" "202403" + std::string(13, ' ') + "00000003" + std::string(17, ' ') + "30712345671" +
                         std::string(33, ' ') + amount(122500 + 12100 + 12100) + amount(1500) +
                         amount(100000 + 10000 + 10000) + amount(21000 + 2100 + 2100) + kZeros15 + kZeros15 +
                         amount(3000) + kZeros15 + kZeros15 + kZeros15 + std::string(62, ' ') + kZeros15);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Rg1361PurchasesTest, ARefusedVoucherEndsTheFileWithTheTotalsOfTheVouchersBefore) {
  struct Case {
    const char* what;
    void (*spoil)(Voucher&);
    std::string text;
  } cases[] = {
      {"type without code", [](Voucher& v) { v.type = "CX"; },
       "Falta completar el código tributaro al tipo de cbte: CX|Transacción: Compras 3"},
      {"blank CUIT", [](Voucher& v) { v.cuit = ""; }, "Cuit inválido.|Transacción: Compras 3"},
      {"VAT category without code", [](Voucher& v) { v.vat = "SC"; },
       "Falta completar el código tributaro en la tabla de categorias de iva: SC|Transacción: Compras 3"},
      {"currency without code", [](Voucher& v) { v.currency = "XXX"; },
       "Falta completar el código tributaro a la moneda: XXX|Transacción: Compras 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The database lives through the whole loop, so without this the next case would also export
    // the vouchers of the case before.
    ASSERT_EQ(SQL.EXEC("DELETE FROM Cbtes"), 0);
    for (int32_t id = 1; id <= 4; ++id) {
      Voucher v = usualVoucher();
      v.idTrans = id, v.type = "FC", v.number = id, v.date = kMarch1 + id;
      if (id == 3) c.spoil(v);
      addVoucher(v);
    }
    run();
    const std::vector<std::string> file = purchases();
    // Two vouchers and the totals line: voucher 4 is good but comes after the refused one, so it
    // is not written. The total is 2 x 121.00 = 242.00.
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(totalsColumn(file[2], 4), "00000002");
    EXPECT_EQ(totalsColumn(file[2], 8), amount(24200));
    EXPECT_EQ(boxes(), std::vector<std::string>{c.text});
    // The run completed: the refusal ends only the file.
    EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  }
}

TEST_F(Rg1361PurchasesTest, TheDuplicatesModeWritesNoPurchasesFile) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.type = "FC";
  addVoucher(v);
  // In the default mode R this voucher would fill a purchases file, so its absence comes from the
  // mode alone.
  run({.tipo = "D"});
  EXPECT_FALSE(fileExists("Compras_202403.txt"));
  EXPECT_TRUE(fileExists("Cabecera_202403.txt"));
}

}  // namespace
}  // namespace tolv
