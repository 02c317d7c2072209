// Export:Reten_IB run as a person runs it: the 79-character line of a
// withholding suffered read back field by field, the system parameter that
// puts the certificate in place of the voucher number, the voucher kind,
// the date kind, which lines are exported and in what order, and the
// values that no field can hold.
#include "prov_gross_income_exports/export_reten_sufridas.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;
using testing::column;

const std::string kFile = "Reten_IB.txt";

// Field n (1-based) of a line.
std::string field(const std::string& line, size_t n) { return column(line, reten_ib::kLine, n); }

class ExportRetenIBTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    // Present with the value 0, the parameter leaves the voucher number in field 8 and raises no
    // missing-parameter box, which would break the tests that expect no box or exactly one.
    replaceVoucherNumber(0);
  }
  // The parameters cache with IB_Reemp_Nro_Rec at `value`, or without it.
  static void replaceVoucherNumber(std::optional<int> value) {
    // The cache is emptied first and filled last, so a value from an earlier call cannot survive.
    // With nullopt the other two parameters are still cached, so IB_Reemp_Nro_Rec is the one left
    // out.
    XPARAM.Clear();
    ForgetParamsLoaded();
    LoadParams();
    testing::cacheParam("LockTimeOut", 0);
    testing::cacheParam("Idioma", 0);
    if (value) testing::cacheParam("IB_Reemp_Nro_Rec", *value);
  }
  // Voucher 3456 of branch 2, dated 1 March (VAT period 1 March), agent
  // CUIT 30712345678, with a withholding of 1234.50 of jurisdiction 902,
  // certificate 15, dated 5 March.
  void addExample(int32_t id = 1, const std::string& type = "RC", const std::string& nro = "15") {
    // The voucher and its VAT period fall on 1 March but the withholding on 5 March, so a date
    // read from the wrong row shows in field 3. receiptVoucher() supplies branch 2, state 10 and
    // the CUIT.
    addVoucher(receiptVoucher({.idTrans = id, .type = type, .number = 3456, .date = kMarch1, .periodoIva = kMarch1}));
    addLine({.idTrans = id, .type = "IBBA", .nro = nro, .date = kMarch5, .importe = "1234.5"});
  }
  // Each call builds a new procedure, so a test can run several times without options carried over
  // from the run before.
  bool runRetenIB(const std::function<void(ScriptedUser&)>& actions = period(), bool start = true) {
    ExportRetenIB procedure;
    return run(procedure, actions, start);
  }
  // Kind "R" does two things: it filters the period by the withholding's date and prints that date
  // in the line.
  static std::function<void(ScriptedUser&)> byWithholdingDate() {
    return period(kMarch1, kMarch31, [](ScriptedUser& u) { u.set("Loc:FechaTipo", "R"); });
  }
  // An empty result means that the file exists and has no lines; a missing file gives "(no file)"
  // instead.
  std::vector<std::string> written() const { return fileLines(kFile); }
};

TEST_F(ExportRetenIBTest, TheWidthsAddUpToTheLine) {
  using namespace reten_ib;
  // The widths are 3 + 13 + 10 + 4 + 16 + 1 + 1 + 20 + 11 = 79.
  EXPECT_EQ(kLine.length(), kLineLength);
}

TEST_F(ExportRetenIBTest, AWithholdingOnAReceiptGivesItsLine) {
  addExample();
  ASSERT_TRUE(runRetenIB(byWithholdingDate()));

  const std::string expected = "902" "30-71234567-8" "05/03/2024" "0002" "0000000000000015" "R" "A"
                               "00000000000000003456" "00001234,50";
  // Checks the literal itself first, so a mistyped expectation is not taken for an error of the
  // export.
  ASSERT_EQ(expected.size(), reten_ib::kLineLength);
  EXPECT_EQ(written(), std::vector<std::string>{expected});
  // The two bytes beyond the record are its line ending; the line is plain ASCII, so bytes and
  // characters agree.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), reten_ib::kLineLength + 2);

  // The statement as the system runs it, traced but not copied.
  EXPECT_EQ(GLO_QUERY, reten_ib::baseStatement().substr(0, reten_ib::baseStatement().size() - 1) +
                           " AND R.Fecha >= '20240301' AND R.Fecha < '20240401' ORDER BY R.Fecha,C.COMPROBANTE_NRO");
  EXPECT_EQ(clipboard(), "");
  EXPECT_TRUE(boxes().empty());
  // The offer to open the file is not among boxes(), which is empty after this same run, so it is
  // looked up by its title.
  EXPECT_EQ(boxEntries(user_, "Apertura de Archivo").size(), 1u);
}

TEST_F(ExportRetenIBTest, TheParameterPutsTheCertificateInPlaceOfTheVoucherNumber) {
  addExample();
  replaceVoucherNumber(1);
  ASSERT_TRUE(runRetenIB(byWithholdingDate()));
  ASSERT_EQ(written().size(), 1u);
  // Certificate 15 now fills both fields, to 20 digits here and to 16 in field 5; voucher number
  // 3456 no longer appears in the line.
  EXPECT_EQ(field(written()[0], 8), "00000000000000000015");
  EXPECT_EQ(field(written()[0], 5), "0000000000000015");
}

TEST_F(ExportRetenIBTest, TheVoucherKindAndTheCertificateFollowTheRow) {
  struct Case {
    const char* type;
    const char* nro;
    const char* kind;
    const char* certificate;
  } cases[] = {
      {"RC", "15", "R", "0000000000000015"},   // a receipt
      {"RCA", "15", "R", "0000000000000015"},  // a receipt reversed
      {"FC", "15", "F", "0000000000000015"},   // a purchase commits purchases
      {"NCC", "15", "F", "0000000000000015"},  // in either sense
      {"RC", "0", "R", "0000000000003456"},    // no certificate: the voucher number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.nro);
    // Every case reuses Id_Trans 1, so the previous case's withholding and then its voucher are
    // removed before the new ones are added.
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    addExample(1, c.type, c.nro);
    ASSERT_TRUE(runRetenIB(byWithholdingDate()));
    ASSERT_EQ(written().size(), 1u);
    // The kind comes from what the voucher type commits, whatever the sign: RC (1) and RCA (-1) on
    // receipts give R, FC (1) and NCC (-1) on purchases give F.
    EXPECT_EQ(field(written()[0], 6), c.kind);
    EXPECT_EQ(field(written()[0], 5), c.certificate);
    // Field 7 is "A" in every case, although the fixture gives these types the letters X and B.
    EXPECT_EQ(field(written()[0], 7), "A");
  }
}

TEST_F(ExportRetenIBTest, TheDateKindChoosesTheDateOfTheLine) {
  addExample();
  struct Case {
    const char* kind;
    const char* date;
  } cases[] = {{"C", "01/03/2024"}, {"", "01/03/2024"}, {"R", "05/03/2024"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(runRetenIB(period(kMarch1, kMarch31, [&](ScriptedUser& u) {
      // The blank case leaves the option untouched, which tests the window's default: it prints
      // the voucher's date, as "C" does.
      if (*c.kind) u.set("Loc:FechaTipo", c.kind);
    })));
    ASSERT_EQ(written().size(), 1u);
    EXPECT_EQ(field(written()[0], 3), c.date);
  }
}

TEST_F(ExportRetenIBTest, OnlyGrossIncomeWithholdingsSufferedAppearInTheStatementsOrder) {
  // The voucher number tells the lines apart.
  auto receipt = [&](int32_t id, const std::string& type, int32_t number, DayNumber date, const std::string& line,
                     int16_t state = 10) {
    // Voucher, VAT period and withholding share one date, so the date kind left blank below cannot
    // change which rows are selected.
    addVoucher(receiptVoucher({.idTrans = id, .type = type, .number = number, .date = date, .periodoIva = date,
                               .state = state}));
    addLine({.idTrans = id, .type = line, .nro = "0", .date = date, .importe = "10"});
  };
  receipt(1, "RC", 30, makeDate(3, 20, 2024), "IBBA");
  receipt(2, "FC", 20, makeDate(3, 10, 2024), "IBCF");
  receipt(3, "RC", 10, makeDate(3, 20, 2024), "IBBA");  // same day, lower number: before voucher 30
  receipt(4, "RC", 40, kMarch5, "GAN");                  // another tax
  receipt(5, "RC", 50, kMarch5, "PIBBA");                // a perception
  receipt(6, "OP", 60, kMarch5, "IBBA");                 // a payment: a withholding made
  receipt(7, "RC", 70, kMarch5, "IBBA", 3);              // an annulled voucher
  ASSERT_TRUE(runRetenIB());

  std::vector<std::string> numbers;
  // Field 8 has 20 digits; dropping the first 12 leaves the last 8, enough to recognise each
  // voucher.
  for (const std::string& line : written()) numbers.push_back(field(line, 8).substr(12));
  EXPECT_EQ(numbers, (std::vector<std::string>{"00000020", "00000010", "00000030"}));
  for (const std::string& line : written()) EXPECT_EQ(charLength(line), reten_ib::kLineLength);
  // The first line is voucher 20 of 10 March, whose type IBCF belongs to jurisdiction 901.
  EXPECT_EQ(field(written()[0], 1), "901");
}

TEST_F(ExportRetenIBTest, ShortCodesAndNumbersAreFilledAsTheirFieldsSay) {
  Voucher v = receiptVoucher({.idTrans = 1, .number = 7, .date = kMarch5, .cuit = "20-12345678-6"});
  // Set after receiptVoucher(), which would take a 0 in the description as left out and put branch
  // 2 there.
  v.branch = 0;  // no branch is the case
  addVoucher(v);
  // 99999999 is the largest certificate accepted: the field is 16 wide, but nine digits are
  // refused, as the next test shows.
  addLine({.idTrans = 1, .nro = "99999999", .date = kMarch5, .importe = "0.5"});
  execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '7' WHERE Id_Tipo_Reten = 'IBBA'");
  ASSERT_TRUE(runRetenIB());
  ASSERT_EQ(written().size(), 1u);
  const std::string line = written()[0];
  // The jurisdiction is filled with blanks on the left, unlike the numeric fields, which are
  // filled with zeros.
  EXPECT_EQ(field(line, 1), "  7");
  EXPECT_EQ(field(line, 2), "20-12345678-6");
  EXPECT_EQ(field(line, 4), "0000");
  EXPECT_EQ(field(line, 5), "0000000099999999");
  EXPECT_EQ(field(line, 8), "00000000000000000007");
  EXPECT_EQ(field(line, 9), "00000000,50");
}

TEST_F(ExportRetenIBTest, AValueThatNoFieldCanHoldStopsTheRunNamingTheVoucher) {
  struct Case {
    const char* what;
    std::string importe, nro, cuit, code;
    const char* reason;
  } cases[] = {
      {"an amount of a hundred million", "100000000", "15", "30712345678", "902",
       "El importe retenido 100000000.00 no cabe en 8 dígitos enteros"},
      {"a negative amount", "-5", "15", "30712345678", "902", "El importe retenido -5.00 es negativo"},
      {"a nine-digit certificate", "1", "123456789", "30712345678", "902",
       "El número de certificado 123456789 no cabe en 8 dígitos"},
      {"no CUIT", "1", "15", "", "902", "El CUIT \"\" no tiene 11 dígitos"},
      {"a four-digit jurisdiction", "1", "15", "30712345678", "9020",
       "El código de jurisdicción 9020 no cabe en 3 dígitos"},
      {"a jurisdiction that is no number", "1", "15", "30712345678", "CF",
       "El código de jurisdicción \"CF\" no es un número entero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    // Written for every case, because the code set by the case before stays in the types table.
    execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '" + c.code + "' WHERE Id_Tipo_Reten = 'IBBA'");
    Voucher v = receiptVoucher({.idTrans = 1, .number = 3456, .date = kMarch1, .periodoIva = kMarch1});
    v.cuit = c.cuit;  // a blank CUIT is a case of its own
    addVoucher(v);
    addLine({.idTrans = 1, .nro = c.nro, .date = kMarch5, .importe = c.importe});
    // True here means only that the procedure ran to its end; the refusal shows in the box and in
    // GLOBALRESPONSE.
    ASSERT_TRUE(runRetenIB());
    ASSERT_EQ(boxes().size(), 1u);
    // Only the start of the message is compared, since the path of the file follows "El archivo ".
    EXPECT_EQ(boxes()[0].rfind("Comprobante 3456 del 01/03/2024 (CUIT " + c.cuit + ", certificado Nro " +
                                   Decimal::parse(c.nro).toString() + "): " + c.reason + ".|El archivo ",
                               0),
              0u)
        << boxes()[0];
    EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(ExportRetenIBTest, AMissingParameterIsReportedOnceARun) {
  replaceVoucherNumber(std::nullopt);
  addExample(1);
  addExample(2);
  ASSERT_TRUE(runRetenIB(byWithholdingDate()));
  // Two vouchers are exported but the box appears once, so the report is not repeated for each
  // row.
  EXPECT_EQ(boxes("ERROR! - Ruvo_Parametros").size(), 1u);
  ASSERT_EQ(written().size(), 2u);
  EXPECT_EQ(field(written()[0], 8), "00000000000000003456");  // read as 0
}

TEST_F(ExportRetenIBTest, NothingIsRememberedBetweenCalls) {
  addExample();
  ASSERT_TRUE(runRetenIB(byWithholdingDate()));
  ExportRetenIB again;
  // No options are typed and the export is not started, so the values checked next are those the
  // window opens with.
  ASSERT_TRUE(run(again, {}, /*start=*/false));
  EXPECT_EQ(again.Loc_FechaTipo, "");
  EXPECT_EQ(again.Loc_FechaDesde, 0);
  EXPECT_EQ(again.Loc_FechaHasta, 0);
  EXPECT_EQ(again.window().caption(), "Processing Records");
  // Opening the window again emptied the file; closing it offers nothing.
  EXPECT_EQ(written(), std::vector<std::string>{});
  // The first run did offer its file; user_ holds only the latest run's boxes, so that offer is
  // not counted here.
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
}

}  // namespace
}  // namespace tolv
