// The purchases run of Reg_Info_Vtas_Compras_csv: "Compras.Csv" and
// "Compras_Alicuotas.Csv" read back value by value, from purchases that show
// one rule each, and the suppliers the user excluded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/afip_info/reg_info_csv_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {
namespace {

using Row = std::vector<std::string>;

// Stores purchases, runs the procedure for "C" and reads what the run left: the two files, the
// error boxes, the query text and the request's result. Vouchers must be added before the run, and
// later ones get later VAT period dates, because rows are checked by position. Excluded suppliers
// are kept in a tag set that outlives a run, so a test running twice must clear it itself. The
// helper shortens voucher numbers so that one list shows which purchases were written and in what
// order.
class RegimePurchasesTest : public RegInfoCsvTest {
 protected:
  // The voucher numbers of a file's rows (column n, its last 3 digits).
  static std::vector<std::string> numbers(const std::vector<Row>& rows, size_t column) {
    std::vector<std::string> found;
    // Columns count from 1 here, while the tests index rows from 0. A voucher number has 20
    // digits, so dropping 17 leaves three; a value shorter than 17 would throw.
    for (const Row& r : rows) found.push_back(r[column - 1].substr(17));
    return found;
  }
};

TEST_F(RegimePurchasesTest, AnInvoiceGivesItsDelimitedLineAndItsRateLine) {
  Voucher v = purchase(1, 345);
  // The total grows with the perception, 121.00 plus 7.50, so the line stays consistent.
  v.percep = "7.50", v.total = "128.50";
  addVoucher(v);
  run("C");

  // The whole line is compared, so quotes, separators and padding count too. The last quoted value
  // holds zeros, blanks and zeros with no separator between them.
  EXPECT_EQ(lines("Compras.Csv"),
            (std::vector<std::string>{
                "\"20240312\";\"001\";\"00007\";\"00000000000000000345\";\"                \";\"80\";"
                "\"00000000030500010912\";\"Molinos del Plata S.A.        \";\"000000000012850\";"
                "\"000000000000000\";\"000000000000000\";\"000000000000000\";\"000000000000000\";"
                "\"000000000000750\";\"000000000000000\";\"000000000000000\";\"PES\";\"0001000000\";\"1\";\" \";"
                "\"000000000002100\";\"000000000000000\";"
                "\"00000000000                              000000000000000\""}));
  EXPECT_EQ(lines("Compras_Alicuotas.Csv"),
            (std::vector<std::string>{"\"001\";\"00007\";\"00000000000000000345\";\"80\";\"00000000030500010912\";"
                                      "\"000000000010000\";\"0005\";\"000000000002100\""}));
  EXPECT_TRUE(messages(user_).empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(RegimePurchasesTest, PointOfSaleTypeAndVatDecideTheRateLines) {
  Voucher noBranch = purchase(1, 1);  // point of sale 0
  noBranch.branch = 0;
  Voucher aNoVat = purchase(2, 2);  // type 001 without VAT: the zero line over its bases
  aNoVat.periodoIva = makeDate(3, 2, 2024), aNoVat.iva = "0", aNoVat.porcIva = "0", aNoVat.gravado2 = "50.00";
  Voucher cNoVat = purchase(3, 3);  // type 011 without VAT: no rate line
  cNoVat.periodoIva = makeDate(3, 3, 2024), cNoVat.type = "FCC", cNoVat.iva = "0", cNoVat.porcIva = "0";
  Voucher bExempt = purchase(4, 4);  // type 006 with an exempt amount
  bExempt.periodoIva = makeDate(3, 4, 2024), bExempt.type = "FBC", bExempt.exento = "40.00",
  bExempt.noGravado = "3.00";
  for (const Voucher& v : {noBranch, aNoVat, cNoVat, bExempt}) addVoucher(v);
  run("C");

  auto file = purchases();
  ASSERT_EQ(file.size(), 4u);
  // Point of sale 0 is written as 1 in this file, while the rate line below keeps "00000".
  EXPECT_EQ(file[0][2], "00001");
  EXPECT_EQ(file[1][18], "1");
  // Without a rate line the count is 0 and the operation code is a blank, not a "0".
  EXPECT_EQ(file[2][18], "0");
  EXPECT_EQ(file[2][19], " ");
  EXPECT_EQ(file[3][1], "006");
  // The voucher carries 40.00 exempt and 3.00 non-taxed, yet type 006 writes both columns as
  // zeros.
  EXPECT_EQ(file[3][9], kZeros15);
  EXPECT_EQ(file[3][10], kZeros15);
  EXPECT_EQ(file[3][19], "E");  // the voucher's exempt amount, not the zeroed column

  auto rates = purchaseRates();
  // Four purchases give three rate lines, as the type 011 one has none; the third line therefore
  // belongs to the fourth voucher.
  ASSERT_EQ(rates.size(), 3u);
  EXPECT_EQ(numbers(rates, 3), (std::vector<std::string>{"001", "002", "004"}));
  EXPECT_EQ(rates[0][1], "00000");
  // Both taxed nets enter the zero-rate base: 100.00 plus 50.00.
  EXPECT_EQ(rates[1][5], amount(15000));
  EXPECT_EQ(rates[1][6], "0003");
  EXPECT_EQ(rates[1][7], kZeros15);
}

TEST_F(RegimePurchasesTest, APurchaseWithoutItsImputationDateIsRefusedByName) {
  addVoucher(purchase(1, 1));
  Voucher noDate = purchase(2, 77);
  noDate.imputacion = 0, noDate.periodoIva = makeDate(3, 2, 2024);
  addVoucher(noDate);
  run("C");
  EXPECT_EQ(boxes("Error"),
            std::vector<std::string>{"Falta la fecha de imputación del comprobante FAC 77|Transacción: 2"});
  // A refusal drops its own purchase from both files and lets the run go on with the others.
  EXPECT_EQ(purchases().size(), 1u);
  EXPECT_EQ(purchaseRates().size(), 1u);
}

TEST_F(RegimePurchasesTest, TheCuitComesFromTheVoucherOrItsSupplier) {
  struct Case {
    int32_t supplier;
    std::string type, cuit, total;
    bool written;
    std::string code, number;
  } cases[] = {
      {2, "FAC", "", "121.00", true, "80", "00000000030500010912"},           // the supplier's CUIT
      {3, "FAC", "1234567", "121.00", true, "80", "00000000030600020933"},    // below 8 digits: the supplier's
      {1, "FAC", "", "121.00", false, "", ""},                                 // the generic supplier has none
      {0, "FAC", "", "121.00", false, "", ""},
      {2, "FBC", "12345678", "1500.00", true, "96", "00000000000012345678"},  // 8 digits stay; above 1000
      {2, "FBC", "1234567890", "900.00", true, "99", "00000000001234567890"},  // 10 digits, up to 1000
      {2, "FBC", "30500010912", "900.00", true, "80", "00000000030500010912"},  // a CUIT: no rule
      {2, "FAC", "30-50001091-2", "121.00", true, "80", "00000000030500010912"},  // hyphens: the supplier's
  };
  // One counter serves as transaction, number and day of the period, which keeps the file in the
  // table's order and lets the error boxes name a case by its position.
  int32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    Voucher v = purchase(n, n);
    v.periodoIva = makeDate(3, n, 2024), v.supplier = c.supplier, v.type = c.type, v.cuit = c.cuit,
    v.total = c.total;
    addVoucher(v);
  }
  run("C");

  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{"Cuit inválido.  |Transacción: 3",
                                                      "Cuit inválido.  |Transacción: 4"}));
  auto file = purchases();
  auto rates = purchaseRates();
  // Refused cases leave no row, so the file's position is counted apart from the table's: the
  // fifth case is found in row 2, after two written and two refused.
  size_t row = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!cases[i].written) continue;
    SCOPED_TRACE(i);
    ASSERT_LT(row, file.size());
    EXPECT_EQ(file[row][5], cases[i].code);
    EXPECT_EQ(file[row][6], cases[i].number);
    // The rate line carries the same document.
    ASSERT_LT(row, rates.size());
    EXPECT_EQ(rates[row][3], cases[i].code);
    EXPECT_EQ(rates[row][4], cases[i].number);
    ++row;
  }
  // No row may remain beyond the written cases.
  EXPECT_EQ(file.size(), row);
  EXPECT_EQ(rates.size(), row);
  // The voucher rows keep their own CUIT.
  EXPECT_EQ(sqlRows("SELECT Cuit FROM Cbtes WHERE Id_Trans = 1"), (std::vector<std::string>{""}));
}

TEST_F(RegimePurchasesTest, ExcludedSuppliersAreLeftOutOfBothFilesOnlyWhenAsked) {
  Voucher a = purchase(1, 1);
  Voucher b = purchase(2, 2);
  b.periodoIva = makeDate(3, 2, 2024), b.supplier = 3, b.cuit = "30600020933";
  for (const Voucher& v : {a, b}) addVoucher(v);
  tagSet(kSupplierTagSet).add("3");
  tagSet(kSupplierTagSet).add("99");  // no such supplier

  run("C", {{"Loc:FiltrarProveedores", "1"}});
  EXPECT_EQ(numbers(purchases(), 4), (std::vector<std::string>{"001"}));
  EXPECT_EQ(numbers(purchaseRates(), 3), (std::vector<std::string>{"001"}));
  // Only ids that exist as suppliers reach the query, so 99 is dropped from the list.
  EXPECT_NE(GLO_QUERY.find(" AND C.ID_PROVEEDOR NOT IN(3) ORDER BY"), std::string::npos) << GLO_QUERY;

  // The tags are still set, so the check box alone decides. The second purchase returning also
  // shows that each run writes the file anew.
  run("C");  // the box is clear: nobody is excluded
  EXPECT_EQ(numbers(purchases(), 4), (std::vector<std::string>{"001", "002"}));

  // Without this, supplier 3 would still be tagged and its purchase left out again.
  tagSet(kSupplierTagSet).clear();
  tagSet(kSupplierTagSet).add("99");  // only ids no supplier has: nobody is excluded
  run("C", {{"Loc:FiltrarProveedores", "1"}});
  EXPECT_EQ(numbers(purchases(), 4), (std::vector<std::string>{"001", "002"}));
  // With no id left, the whole condition must go, since an empty NOT IN list is not valid in
  // standard SQL.
  EXPECT_EQ(GLO_QUERY.find("ID_PROVEEDOR"), std::string::npos) << GLO_QUERY;
}

TEST_F(RegimePurchasesTest, TheSupplierPickerFillsTheExclusion) {
  Voucher a = purchase(1, 1);
  Voucher b = purchase(2, 2);
  b.periodoIva = makeDate(3, 2, 2024), b.supplier = 3, b.cuit = "30600020933";
  for (const Voucher& v : {a, b}) addVoucher(v);

  RegInfoVtasComprasCsv procedure;
  ScriptedUser script = scriptFor("C");
  // The script follows the window's order: tick the box, open the picker, choose a row, then start
  // the run. The exclusion comes only from that choice, as the test tags no supplier itself.
  script.set("Loc:FiltrarProveedores", "1")
      .press("Elegir Proveedores")
      .pickRow("2")
      .press("?Pause");
  play(procedure, script);

  // The choice of "2" leaves out the first purchase, and the one given supplier 3 stays.
  EXPECT_EQ(numbers(purchases(), 4), (std::vector<std::string>{"002"}));
}

}  // namespace
}  // namespace tolv::regime::testing
