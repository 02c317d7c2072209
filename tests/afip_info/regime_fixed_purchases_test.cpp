// The purchases run of Reg_Info_Vtas_Compras: "Compras.txt",
// "Compras_Alicuotas.txt" and "Despachos_Alicuotas.txt" read back line by
// line and field by field, from purchases that show one rule each: the
// perception sums by kind, the customs dispatches, the type rules, the
// supplier's CUIT and the vouchers the run refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afip_info/regime_fixed_purchases_records.h"
#include "tests/afip_info/reg_info_fixed_fixture.h"
#include "platform/dictionary/cbtes.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {
namespace {

const std::string kBlankInfo = "00000000000" + std::string(30, ' ') + kZeros15;

class FixedPurchasesTest : public RegInfoFixedTest {
 protected:
  void SetUp() override {
    RegInfoFixedTest::SetUp();
    addType("DES", "66", 0, 1, 1);   // customs dispatch
    addType("LPC", "60", 0, 1, 1);   // settlement by a third party
    addType("FXP", "", 0, 1, 1);     // a purchases type without its AFIP code
  }

  // A perception or tax type of a kind: 'P', 'R' or 'O', origin, tax.
  static void addKind(const std::string& id, const std::string& tipo, const std::string& origen,
                      const std::string& tax) {
    addRetentionType({.id = id, .tipo = tipo, .origen = origen, .kind = tax});
  }

  // One purchases run of the fixed-width procedure.
  void runPurchases(const Settings& more = {}) { runFixed("C", more); }

  // The customs dispatch fields of a voucher already added.
  void setDispatch(int32_t idTrans, uint8_t year, const std::string& office, const std::string& destination,
                   int32_t number, const std::string& check) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = idTrans;
    ASSERT_EQ(ACCESS_CBTES.Fetch(CBTES_Record::PORCOD), 0);
    CBT.Des_Anio = year;
    CBT.Des_Aduana = office;
    CBT.Des_Destina = destination;
    CBT.Des_Nro = number;
    CBT.Des_Verif = check;
    ASSERT_EQ(ACCESS_CBTES.Update(), 0);
  }

  std::vector<Fields> purchasesFile() const { return fieldTable(fixed::kPurchasesFile, kPurchaseWidths); }
  std::vector<Fields> ratesFile() const { return fieldTable(fixed::kPurchaseRatesFile, kPurchaseRateWidths); }
  std::vector<Fields> dispatchFile() const {
    return fieldTable(fixed::kDispatchRatesFile, kDispatchRateWidths);
  }
};

TEST_F(FixedPurchasesTest, AnInvoiceGivesItsLineAndItsRateLine) {
  addVoucher(purchase(1, 345));
  runPurchases();

  const std::string name = "Molinos del Plata S.A." + std::string(8, ' ');
  EXPECT_EQ(lines("Compras.txt"),
            (std::vector<std::string>{"20240312" "001" "00007" "00000000000000000345" + std::string(16, ' ') + "80" +
                                      "00000000030500010912" + name + amount(12100) + kZeros15 + kZeros15 +
                                      kZeros15 + kZeros15 + kZeros15 + kZeros15 + kZeros15 + "PES" "0001000000" "1"
                                      "0" + amount(2100) + kZeros15 + kBlankInfo}));
  EXPECT_EQ(lines("Compras_Alicuotas.txt"),
            (std::vector<std::string>{"001" "00007" "00000000000000000345" "80" "00000000030500010912" +
                                      amount(10000) + "0005" + amount(2100)}));
  EXPECT_TRUE(lines("Despachos_Alicuotas.txt").empty());
  EXPECT_EQ(charLength(lines("Compras.txt").at(0)), 325u);
  EXPECT_TRUE(messages(user_).empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(FixedPurchasesTest, PerceptionsAndTaxesAreSummedByKindAtTheExchangeRate) {
  addKind("PIVA", "P", "N", "V");   // VAT perceptions: column 12
  addKind("RIVA", "R", "N", "V");   // a national VAT withholding counts there too
  addKind("PIB", "P", "P", "B");    // gross income: column 14
  addKind("IINT", "O", "N", "I");   // internal taxes: column 16
  addKind("PMUN", "P", "M", "O");   // municipal: column 15
  addKind("PNAC", "P", "N", "O");   // other national: column 13
  addKind("OTRO", "O", "O", "O");   // other taxes: column 22
  addKind("PPV", "P", "P", "V");    // provincial VAT: no column
  addKind("PMB", "P", "M", "B");    // municipal gross income: no column
  Voucher v = purchase(1, 1);
  v.rate = "2";
  addVoucher(v);
  addVoucher(purchase(2, 2));
  addPerception(1, "PIVA", "10.00");
  addPerception(1, "PIVA", "2.50");
  addPerception(1, "RIVA", "1.00");
  addPerception(1, "PIB", "7.00");
  addPerception(1, "IINT", "3.00");
  addPerception(1, "PMUN", "1.50");
  addPerception(1, "PNAC", "4.00");
  addPerception(1, "OTRO", "5.00");
  addPerception(1, "PPV", "9.00");
  addPerception(1, "PMB", "8.00");
  addPerception(2, "PIB", "99.00");  // another voucher's
  runPurchases();

  auto file = purchasesFile();
  ASSERT_EQ(file.size(), 2u);
  const Fields& f = file[0];
  EXPECT_EQ(f[11], amount(2700));  // (10.00 + 2.50 + 1.00) x 2
  EXPECT_EQ(f[12], amount(800));
  EXPECT_EQ(f[13], amount(1400));
  EXPECT_EQ(f[14], amount(300));
  EXPECT_EQ(f[15], amount(600));
  EXPECT_EQ(f[21], amount(1000));
  EXPECT_EQ(f[8], amount(24200));
  EXPECT_EQ(f[17], "0002000000");
  EXPECT_EQ(f[20], amount(4200));
  EXPECT_EQ(file[1][13], amount(9900));
  EXPECT_EQ(file[1][11], kZeros15);
}

TEST_F(FixedPurchasesTest, ACustomsDispatchGoesToTheDispatchRatesFileWithItsImpliedBase) {
  Voucher invoice = purchase(1, 10);
  Voucher d = purchase(2, 55);  // VAT 21.00 at 21 %, no net: the base is 100.00
  d.type = "DES", d.gravado = "0", d.total = "21.00", d.periodoIva = makeDate(3, 2, 2024);
  Voucher foreign = purchase(3, 56);  // VAT 10.50 at 10.5 % at rate 2: base 200.00
  foreign.type = "DES", foreign.gravado = "0", foreign.porcIva = "10.5", foreign.iva = "10.50",
  foreign.total = "10.50", foreign.rate = "2", foreign.periodoIva = makeDate(3, 3, 2024);
  Voucher withNet = purchase(4, 57);  // a stated net: the total stays as it is
  withNet.type = "DES", withNet.periodoIva = makeDate(3, 4, 2024);
  Voucher unnumbered = purchase(5, 58);
  unnumbered.type = "DES", unnumbered.gravado = "0", unnumbered.total = "21.00",
  unnumbered.periodoIva = makeDate(3, 5, 2024);
  for (const Voucher& v : {invoice, d, foreign, withNet, unnumbered}) addVoucher(v);
  setDispatch(2, 24, "1", "IC04", 123, "A");
  setDispatch(3, 5, "73", "IC01", 4567, "K");  // a year below 10: one character less
  setDispatch(4, 24, "1", "IC04", 124, "B");
  setDispatch(5, 24, "1", "IC04", 0, "C");     // no number: no dispatch number either
  runPurchases();

  auto file = purchasesFile();
  ASSERT_EQ(file.size(), 5u);
  const Fields& f = file[1];
  EXPECT_EQ(f[1], "066");
  EXPECT_EQ(f[2], "00000");
  EXPECT_EQ(f[3], std::string(20, '0'));
  EXPECT_EQ(f[4], "24001IC04000123A");
  EXPECT_EQ(f[8], amount(12100));
  EXPECT_EQ(f[18], "1");
  EXPECT_EQ(f[19], "X");
  EXPECT_EQ(f[20], amount(2100));
  EXPECT_EQ(file[2][4], "5073IC01004567K ");
  EXPECT_EQ(file[2][8], amount(22100));  // 10.50 x 2 + 200.00
  EXPECT_EQ(file[3][8], amount(12100));
  EXPECT_EQ(file[4][4], std::string(16, ' '));

  EXPECT_EQ(lines("Despachos_Alicuotas.txt"),
            (std::vector<std::string>{"24001IC04000123A" + amount(10000) + "0005" + amount(2100),
                                      "5073IC01004567K " + amount(20000) + "0004" + amount(2100),
                                      "24001IC04000124B" + amount(10000) + "0005" + amount(2100),
                                      std::string(16, ' ') + amount(10000) + "0005" + amount(2100)}));
  for (const Fields& r : dispatchFile()) EXPECT_EQ(r.size(), 4u);
  // Only the invoice has a purchases rate line.
  auto rates = ratesFile();
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0][2], "00000000000000000010");
}

TEST_F(FixedPurchasesTest, TheTypeCodeDecidesZerosRateLinesOperationCodeAndInfo) {
  Voucher cExempt = purchase(1, 1);  // C voucher without VAT: no rate line, zeros, E
  cExempt.type = "FCC", cExempt.iva = "0", cExempt.porcIva = "0", cExempt.exento = "40.00";
  Voucher cNonTaxed = purchase(2, 2);  // ... and N once it has a non-taxed amount
  cNonTaxed.type = "FCC", cNonTaxed.iva = "0", cNonTaxed.porcIva = "0", cNonTaxed.exento = "40.00",
  cNonTaxed.noGravado = "3.00", cNonTaxed.periodoIva = makeDate(3, 2, 2024);
  Voucher aNoVat = purchase(3, 3);  // A voucher without VAT: the zero line over its bases
  aNoVat.iva = "0", aNoVat.porcIva = "0", aNoVat.gravado2 = "50.00", aNoVat.periodoIva = makeDate(3, 3, 2024);
  Voucher settlement = purchase(4, 4);  // type 060: the company in Info, a negative VAT perception
  settlement.type = "LPC", settlement.iva = "0", settlement.porcIva = "0", settlement.periodoIva = makeDate(3, 4, 2024);
  Voucher noBranch = purchase(5, 5);  // point of sale 0
  noBranch.branch = 0, noBranch.periodoIva = makeDate(3, 5, 2024);
  Voucher twoSlots = purchase(6, 6);
  twoSlots.porcIva2 = "10.5", twoSlots.gravado2 = "20.00", twoSlots.iva2 = "2.10", twoSlots.noGravado = "1.00",
  twoSlots.periodoIva = makeDate(3, 6, 2024);
  for (const Voucher& v : {cExempt, cNonTaxed, aNoVat, settlement, noBranch, twoSlots}) addVoucher(v);
  addKind("PIVA", "P", "N", "V");
  addPerception(4, "PIVA", "-10.00");
  runPurchases();

  auto file = purchasesFile();
  ASSERT_EQ(file.size(), 6u);
  EXPECT_EQ(file[0][1], "011");
  EXPECT_EQ(file[0][9], kZeros15);
  EXPECT_EQ(file[0][10], kZeros15);
  EXPECT_EQ(file[0][18], "0");
  EXPECT_EQ(file[0][19], "E");
  EXPECT_EQ(file[1][10], kZeros15);
  EXPECT_EQ(file[1][19], "N");
  EXPECT_EQ(file[2][18], "1");
  EXPECT_EQ(file[2][19], "0");
  EXPECT_EQ(file[3][1], "060");
  EXPECT_EQ(file[3][11], "-" + std::string(10, '0') + "1000");
  EXPECT_EQ(file[3][22], "30712345671" "Distribuidora del Sur S.A.    " + kZeros15);
  EXPECT_EQ(file[4][2], "00001");
  EXPECT_EQ(file[5][9], amount(100));
  EXPECT_EQ(file[5][18], "2");
  EXPECT_EQ(file[5][19], "N");
  EXPECT_EQ(file[5][20], amount(2310));
  for (size_t i : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(file[i][22], kBlankInfo) << i;

  // In the order of the vouchers and, within one, of its slots.
  auto rates = ratesFile();
  ASSERT_EQ(rates.size(), 5u);
  auto numberOf = [](const Fields& r) { return r[2].substr(17); };
  EXPECT_EQ(numberOf(rates[0]), "003");
  EXPECT_EQ(rates[0][5], amount(15000));
  EXPECT_EQ(rates[0][6], "0003");
  EXPECT_EQ(rates[0][7], kZeros15);
  EXPECT_EQ(numberOf(rates[1]), "004");
  EXPECT_EQ(rates[1][0], "060");
  EXPECT_EQ(rates[1][6], "0003");
  EXPECT_EQ(numberOf(rates[2]), "005");
  EXPECT_EQ(rates[2][1], "00000");
  EXPECT_EQ(rates[3][6], "0005");
  EXPECT_EQ(rates[4][5], amount(2000));
  EXPECT_EQ(rates[4][6], "0004");
  EXPECT_EQ(rates[4][7], amount(210));
}

TEST_F(FixedPurchasesTest, TheDocumentComesFromTheVoucherOrItsSupplier) {
  struct Case {
    int32_t supplier;
    std::string type, cuit, total;
    std::string code, number;
  } cases[] = {
      {3, "FAC", "1234567", "121.00", "80", "00000000030600020933"},      // short: the supplier's CUIT
      {1, "FAC", "1234567", "121.00", "80", "00000000000001234567"},      // the generic supplier: its own
      {3, "FAC", "12345678", "121.00", "80", "00000000000012345678"},     // 8 digits stay
      {2, "FBC", "12345678", "2000.00", "96", "00000000000012345678"},    // B without CUIT, above 1000
      {2, "FBC", "12345678", "900.00", "99", "00000000000012345678"},     // ... up to 1000
      {2, "FBC", "30500010912", "2000.00", "80", "00000000030500010912"},  // B with a CUIT: no rule
      {3, "FAC", "30-50001091-2", "121.00", "80", "00000000030600020933"},  // hyphens: the supplier's
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    Voucher v = purchase(n, n);
    v.periodoIva = makeDate(3, n, 2024), v.supplier = c.supplier, v.type = c.type, v.cuit = c.cuit,
    v.total = c.total;
    addVoucher(v);
  }
  runPurchases();

  auto file = purchasesFile();
  auto rates = ratesFile();
  ASSERT_EQ(file.size(), std::size(cases));
  ASSERT_EQ(rates.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file[i][5], cases[i].code);
    EXPECT_EQ(file[i][6], cases[i].number);
    EXPECT_EQ(rates[i][3], cases[i].code);
    EXPECT_EQ(rates[i][4], cases[i].number);
  }
  // The voucher rows keep their own CUIT.
  EXPECT_EQ(sqlRows("SELECT Cuit FROM Cbtes WHERE Id_Trans = 1"), (std::vector<std::string>{"1234567"}));
}

TEST_F(FixedPurchasesTest, ARefusedVoucherLeavesNoLineInAnyFile) {
  Voucher good = purchase(1, 1);
  Voucher noCode = purchase(2, 2);
  noCode.type = "FXP", noCode.periodoIva = makeDate(3, 2, 2024);
  Voucher noCuit = purchase(3, 3);  // its supplier has a CUIT, but the voucher's own is tested
  noCuit.cuit = "", noCuit.periodoIva = makeDate(3, 3, 2024);
  Voucher zeroRateDispatch = purchase(4, 4);  // VAT without a rate: no base can be implied
  zeroRateDispatch.type = "DES", zeroRateDispatch.porcIva = "0", zeroRateDispatch.gravado = "0",
  zeroRateDispatch.periodoIva = makeDate(3, 4, 2024);
  Voucher tooHighRate = purchase(5, 5);  // an exchange rate wider than its field
  tooHighRate.rate = "10000", tooHighRate.periodoIva = makeDate(3, 5, 2024);
  Voucher noDate = purchase(6, 66);  // a declaration never carries a blank date
  noDate.imputacion = 0, noDate.periodoIva = makeDate(3, 6, 2024);
  for (const Voucher& v : {good, noCode, noCuit, zeroRateDispatch, tooHighRate, noDate}) addVoucher(v);
  setDispatch(4, 24, "1", "IC04", 9, "A");
  runPurchases();

  auto shown = boxes("Error");
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[4], "Falta la fecha de imputación del comprobante FAC 66|Transacción: 6");
  EXPECT_EQ(shown[0], "Falta completar el código tributario al tipo de cbte: FXP|Transacción: 2");
  EXPECT_EQ(shown[1], "Cuit inválido.  |Transacción: 3");
  EXPECT_EQ(shown[2],
            "El despacho tiene IVA 21.00 con alícuota 0: no se puede calcular su base imponible.|Transacción: 4");
  EXPECT_NE(shown[3].find("10000"), std::string::npos) << shown[3];
  EXPECT_NE(shown[3].find("|Transacción: 5|El comprobante no se informa."), std::string::npos) << shown[3];
  for (const TranscriptEntry& e : messages(user_)) EXPECT_EQ(e.icon, MessageIcon::Exclamation) << e.text;

  auto file = purchasesFile();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0][3], "00000000000000000001");
  EXPECT_EQ(ratesFile().size(), 1u);
  EXPECT_TRUE(lines("Despachos_Alicuotas.txt").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(FixedPurchasesTest, ASumTheEngineCannotGiveRefusesTheVoucherInsteadOfWritingZeros) {
  addVoucher(purchase(1, 1));
  {
    SQLODBCCLASS query;
    ASSERT_EQ(query.EXEC("DROP TABLE Cbtes_Reten"), 0);
  }
  runPurchases();

  auto shown = boxes("Error");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("No se pudieron sumar las percepciones e impuestos del comprobante. ", 0), 0u)
      << shown[0];
  EXPECT_NE(shown[0].find("|Transacción: 1"), std::string::npos) << shown[0];
  EXPECT_TRUE(lines("Compras.txt").empty());
  EXPECT_TRUE(lines("Compras_Alicuotas.txt").empty());
}

TEST_F(FixedPurchasesTest, ARunRewritesTheThreePurchasesFilesAndLeavesTheSalesFiles) {
  std::filesystem::create_directories(temp_ + "/Norvalis");
  for (const char* name : {"Compras.txt", "Compras_Alicuotas.txt", "Despachos_Alicuotas.txt", "Ventas.txt"})
    ASSERT_EQ(writeFileBytes(outputFile(name), "de una corrida anterior\r\n"), 0);
  addVoucher(purchase(1, 1));
  runPurchases();

  EXPECT_EQ(lines("Compras.txt").size(), 1u);
  EXPECT_EQ(lines("Compras_Alicuotas.txt").size(), 1u);
  EXPECT_TRUE(lines("Despachos_Alicuotas.txt").empty());
  EXPECT_EQ(lines("Ventas.txt"), (std::vector<std::string>{"de una corrida anterior"}));

  // With the box ticked the files go to the current folder.
  runPurchases({{"Loc:GuardarLocal", "1"}});
  EXPECT_EQ(linesOf("Compras.txt").size(), 1u);
  EXPECT_EQ(linesOf("Despachos_Alicuotas.txt").size(), 0u);
  EXPECT_TRUE(std::filesystem::exists("Compras_Alicuotas.txt"));
}

// ---------------------------------------------------------------- the forms

TEST(FixedPurchaseForms, DispatchNumber) {
  using fixed::dispatchNumber;
  EXPECT_EQ(dispatchNumber(24, "1", "IC04", 123, "A"), "24001IC04000123A");
  EXPECT_EQ(dispatchNumber(5, "1", "IC04", 123, "A"), "5001IC04000123A");
  EXPECT_EQ(dispatchNumber(24, " 73", "IC", 999999, "Z"), "24073IC  999999Z");
  EXPECT_EQ(dispatchNumber(124, "1", "IC04", 1, "A"), "124001IC04000001");  // cut at 16
  EXPECT_EQ(dispatchNumber(24, "", "", 1, ""), "24000    000001 ");
  EXPECT_THROW(dispatchNumber(24, "1", "IC04", 1234567, "A"), DecimalOverflow);
  EXPECT_THROW(dispatchNumber(24, "1234", "IC04", 1, "A"), DecimalOverflow);
}

TEST(FixedPurchaseForms, OperationCode) {
  using fixed::purchaseOperationCode;
  const Decimal none(0), some(5);
  struct Case {
    std::string type;
    Decimal exempt, nonTaxed;
    std::string code;
  } cases[] = {
      {"001", none, none, "0"}, {"001", some, none, "E"}, {"011", some, some, "N"}, {"001", none, some, "N"},
      {"066", some, some, "X"}, {"019", none, none, "X"}, {"020", some, none, "X"}, {"021", none, some, "X"},
      {"060", none, none, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(purchaseOperationCode(c.type, c.exempt, c.nonTaxed), c.code) << c.type;
}

}  // namespace
}  // namespace tolv::regime::testing
