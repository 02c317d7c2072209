// The sales run of the fixed-width Reg_Info_Vtas_Compras: "Ventas.txt" and
// "Ventas_Alicuotas.txt" read back exactly and field by field, from
// vouchers that show one rule each: the rate lines and AFIP's rate codes,
// the operation code, the due date, the document, the exchange rate, the
// internal taxes and the vouchers the run refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afip_info/regime_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "tests/afip_info/reg_info_fixed_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {
namespace {

class FixedSalesTest : public RegInfoFixedTest {};

TEST_F(FixedSalesTest, AnInvoiceGivesItsFixedWidthLineAndItsRateLine) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 12;
  addVoucher(v);
  runFixed("V");

  const std::string number = "00000000000000000012";
  EXPECT_EQ(lines("Ventas.txt"),
            (std::vector<std::string>{"20240310" "001" "00003" + number + number + "80" "00000000030708451238" +
                                      "Ferretería Los Andes S.R.L.   " + amount(12100) +
                                      std::string(7 * 15, '0') +  // non-taxed .. internal taxes
                                      "PES" "0001000000" "1" "0" + kZeros15 + "20240409"}));
  EXPECT_EQ(lines("Ventas_Alicuotas.txt"),
            (std::vector<std::string>{"001" "00003" + number + amount(10000) + "0005" + amount(2100)}));
  std::vector<Fields> sales = fixedSales();  // checks the 266 characters
  std::vector<Fields> rates = fixedSalesRates();  // and the 62
  ASSERT_EQ(sales.size(), 1u);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_TRUE(messages(user_).empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(FixedSalesTest, RateLinesCarryAfipsRateCodesInTheVouchersOrder) {
  struct Case {
    std::string porc, porc2;
    std::string iva, iva2;
    std::vector<std::string> codes;  // of the voucher's rate lines, in order
  };
  const std::vector<Case> cases = {
      {"21", "10.5", "21.00", "10.50", {"0005", "0004"}},
      {"27", "0", "27.00", "0", {"0006"}},
      {"5", "0", "5.00", "0", {"0008"}},
      {"2.5", "0", "2.50", "0", {"0009"}},
      {"0", "0", "0", "0", {"0003"}},  // no VAT: the zero-rate line
      {"19", "0", "19.00", "0", {"1900"}},  // not in AFIP's table: kept in hundredths
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Voucher v = usualVoucher();
    v.idTrans = static_cast<int32_t>(i + 1), v.number = static_cast<int32_t>(i + 1);
    v.porcIva = cases[i].porc, v.porcIva2 = cases[i].porc2, v.iva = cases[i].iva, v.iva2 = cases[i].iva2;
    v.gravado2 = cases[i].iva2 == "0" ? "0" : "100.00";
    addVoucher(v);
  }
  runFixed("V");

  std::vector<Fields> sales = fixedSales();
  std::vector<Fields> rates = fixedSalesRates();
  ASSERT_EQ(sales.size(), cases.size());
  size_t r = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string number = sales[i][3];
    EXPECT_EQ(sales[i][18], std::to_string(cases[i].codes.size())) << "Cant_Iva of voucher " << i + 1;
    for (const std::string& code : cases[i].codes) {
      ASSERT_LT(r, rates.size());
      EXPECT_EQ(rates[r][2], number);
      EXPECT_EQ(rates[r][4], code) << "voucher " << i + 1;
      ++r;
    }
  }
  EXPECT_EQ(r, rates.size());
  // The two slots' own bases and VAT; the zero-rate line's base is the
  // taxed net and its VAT zeros.
  EXPECT_EQ(rates[0][3], amount(10000));
  EXPECT_EQ(rates[0][5], amount(2100));
  EXPECT_EQ(rates[1][3], amount(10000));
  EXPECT_EQ(rates[1][5], amount(1050));
  EXPECT_EQ(rates[5][3], amount(10000));
  EXPECT_EQ(rates[5][5], kZeros15);

  std::vector<TranscriptEntry> shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Alicuota no contemplada. 1900|Transacción: 6");
  EXPECT_EQ(shown[0].icon, MessageIcon::Exclamation);
}

TEST_F(FixedSalesTest, TheColumnsFollowTheTypeTheAmountsAndTheParty) {
  struct Case {
    std::string type;
    std::string exento, noGravado, total, cuit;
    int32_t client;
    std::string docCode, docNumber, operation, due;
  };
  const std::string due = "20240409";
  const std::string noDue = "00000000";
  const std::string cuit = "00000000030708451238";
  const std::vector<Case> cases = {
      {"FA", "0", "0", "121.00", "30708451238", 1, "80", cuit, "0", due},
      {"FA", "10.00", "0", "121.00", "30708451238", 1, "80", cuit, "E", due},
      {"FA", "10.00", "5.00", "121.00", "30708451238", 1, "80", cuit, "N", due},
      {"T19", "0", "0", "121.00", "30708451238", 1, "80", cuit, "X", noDue},
      {"TK", "0", "0", "121.00", "30708451238", 1, "99", cuit, "0", noDue},
      {"T81", "0", "0", "121.00", "30708451238", 1, "99", cuit, "0", due},
      {"T60", "0", "0", "121.00", "30708451238", 1, "80", cuit, "0", noDue},
      {"FE", "0", "0", "121.00", "30708451238", 1, "80", cuit, "0", noDue},
      // Type "006" to a party without a CUIT: above 1000 "96" with the
      // client's document, or "1" when the client has none worth taking.
      {"FB", "0", "0", "1500.00", "0", 1, "96", "00000000000012345678", "0", due},
      {"FB", "0", "0", "1500.00", "0", 2, "96", "00000000000000000001", "0", due},
      {"FB", "0", "0", "800.00", "0", 1, "99", std::string(20, '0'), "0", due},
      {"FB", "0", "0", "1500.00", "30708451238", 1, "80", cuit, "0", due},
      {"FA", "0", "0", "121.00", "30-70845123-8", 1, "80", std::string(20, '0'), "0", due},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Voucher v = usualVoucher();
    v.idTrans = static_cast<int32_t>(i + 1), v.number = static_cast<int32_t>(i + 1), v.type = cases[i].type;
    v.exento = cases[i].exento, v.noGravado = cases[i].noGravado, v.total = cases[i].total;
    v.cuit = cases[i].cuit, v.client = cases[i].client;
    addVoucher(v);
  }
  runFixed("V");

  std::vector<Fields> sales = fixedSales();
  ASSERT_EQ(sales.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("voucher " + std::to_string(i + 1) + " of type " + cases[i].type);
    EXPECT_EQ(sales[i][5], cases[i].docCode);
    EXPECT_EQ(sales[i][6], cases[i].docNumber);
    EXPECT_EQ(sales[i][19], cases[i].operation);
    EXPECT_EQ(sales[i][21], cases[i].due);
  }
  EXPECT_TRUE(messages(user_).empty());
}

TEST_F(FixedSalesTest, AmountsConvertAtTheVouchersRateAndInternalTaxesHaveTheirColumn) {
  Voucher dollars = usualVoucher();
  dollars.idTrans = 1, dollars.number = 1, dollars.currency = "DOL", dollars.rate = "350.75";
  dollars.total = "10.00";
  addVoucher(dollars);
  Voucher taxed = usualVoucher();
  taxed.idTrans = 2, taxed.number = 2, taxed.percep = "50.00";
  addVoucher(taxed);
  addPerceptionType("II", "I");
  addPerceptionType("IB", "B");
  addPerception(2, "II", "20.00");
  addPerception(2, "IB", "30.00");
  runFixed("V");

  std::vector<Fields> sales = fixedSales();
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_EQ(sales[0][8], amount(350750));  // 10.00 at 350.75
  EXPECT_EQ(sales[0][16], "DOL");
  EXPECT_EQ(sales[0][17], "0350750000");
  EXPECT_EQ(sales[1][17], "0001000000");
  EXPECT_EQ(sales[1][13], amount(3000));  // the perceptions but the internal taxes
  EXPECT_EQ(sales[1][15], amount(2000));
  for (size_t column : {10, 12, 14, 20}) EXPECT_EQ(sales[1][column], kZeros15) << "column " << column + 1;
  std::vector<Fields> rates = fixedSalesRates();
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0][3], amount(3507500));
  EXPECT_EQ(rates[0][5], amount(736575));
}

// The internal taxes of the range are summed by one statement: each line's
// column must be the sum its own voucher's statement gives, for vouchers
// with several internal taxes, with other perceptions only, with none, and
// beside vouchers of other periods that carry internal taxes too.
TEST_F(FixedSalesTest, TheRangesInternalTaxSumsAreEachVouchersOwnSum) {
  addPerceptionType("II", "I");
  addPerceptionType("I2", "I");
  addPerceptionType("IB", "B");
  const std::vector<std::vector<std::pair<std::string, std::string>>> perceptions = {
      {{"II", "20.00"}},
      {{"II", "0.10"}, {"I2", "0.20"}, {"II", "0.05"}},
      {{"IB", "30.00"}},
      {},
      {{"I2", "1234.56"}, {"IB", "1.00"}},
      {{"II", "0.00"}},
  };
  int32_t id = 0;
  for (const auto& list : perceptions) {
    Voucher v = usualVoucher();
    v.idTrans = ++id, v.number = id, v.percep = "5000.00";
    addVoucher(v);
    for (const auto& [type, amount] : list) addPerception(id, type, amount);
  }
  // Another period's voucher with internal taxes of its own.
  Voucher april = usualVoucher();
  april.idTrans = ++id, april.number = id, april.periodoIva = makeDate(4, 2, 2024);
  addVoucher(april);
  addPerception(id, "II", "99.00");
  runFixed("V");

  std::vector<Fields> sales = fixedSales();
  ASSERT_EQ(sales.size(), perceptions.size());
  for (size_t i = 0; i < sales.size(); ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_EQ(XRESP(internalTaxStatement(), {db::Value(int64_t(i + 1))}), 0);
    Decimal own(15, 2);
    own = numberFromText(XR.C1);
    EXPECT_EQ(sales[i][15], amountForm(own, Decimal(1)));
    EXPECT_EQ(sales[i][13], amountForm(Decimal::parse("5000.00") - own, Decimal(1)));
  }
  EXPECT_EQ(sales[1][15], amount(35));
  EXPECT_EQ(sales[3][15], kZeros15);
}

TEST_F(FixedSalesTest, AVoucherWithoutItsAfipCodeIsLeftOutOfBothFiles) {
  Voucher good = usualVoucher();
  good.idTrans = 1, good.number = 1;
  addVoucher(good);
  Voucher uncoded = usualVoucher();
  uncoded.idTrans = 2, uncoded.number = 2, uncoded.type = "FX", uncoded.porcIva = "19", uncoded.iva = "19.00";
  addVoucher(uncoded);
  Voucher last = usualVoucher();
  last.idTrans = 3, last.number = 3;
  addVoucher(last);
  runFixed("V");

  std::vector<Fields> sales = fixedSales();
  std::vector<Fields> rates = fixedSalesRates();
  ASSERT_EQ(sales.size(), 2u);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(sales[1][3], "00000000000000000003");
  EXPECT_EQ(rates[1][2], "00000000000000000003");
  // Refused before its rates are looked at: one box, none for its 19 %.
  std::vector<TranscriptEntry> shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Falta completar el código tributaro al tipo de cbte. FX|Transacción: 2");
  EXPECT_EQ(shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(FixedSalesTest, AnInternalTaxSumTheEngineCannotGiveRefusesTheVoucher) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  ASSERT_EQ(SQL.EXEC("DROP TABLE Cbtes_Reten"), 0);
  runFixed("V");

  EXPECT_TRUE(fixedSales().empty());
  EXPECT_TRUE(fixedSalesRates().empty());
  std::vector<TranscriptEntry> shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.find("No se pudieron sumar los impuestos internos. "), 0u) << shown[0].text;
  EXPECT_NE(shown[0].text.find("|Transacción: 1"), std::string::npos) << shown[0].text;
}

}  // namespace
}  // namespace tolv::regime::testing
