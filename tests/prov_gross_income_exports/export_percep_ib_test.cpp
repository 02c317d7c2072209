// Export:Percep_IB run as a person runs it, on one month of purchases with
// the perceptions suffered (an invoice, a credit note, a customs dispatch
// at an exchange rate of 2, and lines the export leaves out): the whole
// file of each jurisdiction criterion and customs option, the customs CUIT
// bound as typed, and the runs that cannot finish.
#include "prov_gross_income_exports/export_percep_ib.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dictionary/cbtes_reten.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/prov_gross_income_exports/gross_income_fixture.h"

namespace tolv {
namespace {

using namespace ib_testing;
using testing::VoucherRow;

const std::string kCustomsCuit = "33693450239";

class ExportPercepIBTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    addPurchaseType("FCA", 5, "A", 1);
    addPurchaseType("NCA", 5, "A", -1);
    addPurchaseType("DES", 0, "", 1);  // a customs dispatch: no point of sale, no letter
    addRetentionType({.id = "PADU", .tipo = "P", .kind = "B", .code = "2"});
    addRetentionType({.id = "PIVA", .tipo = "P", .kind = "V", .code = "1"});

    purchase({.idTrans = 1, .type = "FCA", .number = 1234, .date = day(15), .cuit = "30712345678"});
    addLine({.idTrans = 1, .type = "PIBBA", .date = day(16), .importe = "1234.5"});
    purchase({.idTrans = 2, .type = "NCA", .number = 1235, .date = day(20), .cuit = "30712345678"});
    addLine({.idTrans = 2, .type = "PIBBA", .date = day(20), .importe = "250"});
    purchase({.idTrans = 3, .type = "DES", .number = 9, .date = day(18), .branch = 7, .cuit = kCustomsCuit,
              .rate = "2"});
    execute("UPDATE Cbtes SET Des_Anio = 24, Des_Aduana = '1', Des_Destina = 'ABCD', Des_Nro = 123456, "
            "Des_Verif = 'X' WHERE Id_Trans = 3");
    addLine({.idTrans = 3, .type = "PADU", .date = day(18), .importe = "100"});
    // Left out: a VAT perception, an annulled voucher, a withholding, a voucher of April.
    addLine({.idTrans = 1, .type = "PIVA", .date = day(16), .importe = "5"});
    purchase({.idTrans = 4, .type = "FCA", .number = 1236, .date = day(21), .state = 3, .cuit = "30712345678"});
    addLine({.idTrans = 4, .type = "PIBBA", .date = day(21), .importe = "1"});
    addLine({.idTrans = 1, .type = "IBBA", .date = day(16), .importe = "7"});
    purchase({.idTrans = 5, .type = "FCA", .number = 1237, .date = makeDate(4, 2, 2024), .cuit = "30712345678"});
    addLine({.idTrans = 5, .type = "PIBBA", .date = day(31), .importe = "1"});
  }

  static DayNumber day(int d) { return makeDate(3, d, 2024); }
  static void addPurchaseType(const std::string& id, int16_t branch, const std::string& letter, int16_t sense) {
    addVoucherType({.id = id, .description = "Tipo " + id, .afip = "01", .branch = branch, .letter = letter,
                    .unit = "CENTRAL", .purchases = sense, .taxes = sense});
  }
  static void purchase(VoucherRow v) {
    v.periodoIva = v.date;
    if (v.state == 0) v.state = 2;
    if (v.branch == 0) v.branch = 3;
    if (v.rate == "0") v.rate = "1";
    addVoucher(v);
  }

  // One run with the criterion, the customs option and CUIT, and more of the user's actions.
  bool runWith(const char* criterion, const char* customs, const std::string& cuit = kCustomsCuit,
               const std::function<void(ScriptedUser&)>& more = {}) {
    ExportPercepIB procedure;
    return run(procedure, period(kMarch1, kMarch31, [&](ScriptedUser& u) {
      if (*criterion) u.set("Loc:Juridiccion", criterion);
      if (*customs) u.set("LOC:FILTRAR_ADUANA", customs);
      u.set("Loc:CUIT_ADUANA", cuit);
      if (more) more(u);
    }));
  }
};

const std::string kInvoice = "90230-71234567-815/03/2024000500001234FA00001234,50";
const std::string kCreditNote = "90230-71234567-820/03/2024000500001235CA-0000250,00";
const std::string kDispatch = "  233-69345023-918/03/2024000700000009F 00000200,00";

TEST_F(ExportPercepIBTest, TheAgreementLineWithoutAChoiceHoldsEveryGrossIncomePerception) {
  ASSERT_TRUE(runWith("", ""));
  // By VAT period; the dispatch at its rate of 2, of the voucher's own point of sale, without letter.
  EXPECT_EQ(fileLines("Percep_IB.txt"), (std::vector<std::string>{kInvoice, kDispatch, kCreditNote}));
  EXPECT_EQ(readFileBytes(outputFile("Percep_IB.txt"))->size(), 3u * 53);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(offeredFile(), "Percep_IB.txt");
  EXPECT_NE(GLO_QUERY.find(" AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY "
                           "C.Periodo_IVA,C.COMPROBANTE_NRO"),
            std::string::npos)
      << GLO_QUERY;

  // By the perception's date the line carries it.
  ASSERT_TRUE(runWith("1", "1", kCustomsCuit, [](ScriptedUser& u) { u.set("Loc:FechaTipo", "R"); }));
  EXPECT_EQ(fileLines("Percep_IB.txt")[0], "90230-71234567-816/03/2024000500001234FA00001234,50");
}

TEST_F(ExportPercepIBTest, TheCustomsOptionKeepsOrLeavesOutTheCustomsCuitsVouchers) {
  struct Case {
    const char* criterion;
    const char* customs;
    std::vector<std::string> lines;
  } cases[] = {
      {"1", "1", {kInvoice, kDispatch, kCreditNote}},
      {"1", "2", {kInvoice, kCreditNote}},
      {"1", "3", {"233-69345023-918/03/202424001ABCD123456X00000200,00"}},  // the customs form
      {"2", "3", {"33-69345023-918/03/2024F 000700000009" "00000200,00"}},
      {"2", "2", {"30-71234567-815/03/2024FA00050000123400001234,50", "30-71234567-820/03/2024CA000500001235-0000250,00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.criterion) + "/" + c.customs);
    ASSERT_TRUE(runWith(c.criterion, c.customs));
    EXPECT_EQ(fileLines("Percep_IB.txt"), c.lines);
    EXPECT_TRUE(boxes().empty());
  }
  // The CUIT is a value of the statement, never its text.
  EXPECT_NE(GLO_QUERY.find(" AND C.CUIT <> ? AND C.Periodo_Iva >= "), std::string::npos) << GLO_QUERY;
  EXPECT_EQ(GLO_QUERY.find(kCustomsCuit), std::string::npos);
}

TEST_F(ExportPercepIBTest, ACustomsCuitWithAQuoteMatchesNothingAndBreaksNothing) {
  ASSERT_TRUE(runWith("1", "3", "3369' OR '1'='1"));
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_TRUE(boxes().empty());
  ASSERT_TRUE(runWith("1", "2", "3369' OR '1'='1"));
  EXPECT_EQ(fileLines("Percep_IB.txt"), (std::vector<std::string>{kInvoice, kDispatch, kCreditNote}));
  EXPECT_TRUE(boxes().empty());

  // The CUIT, the option and the date kind come back at the next opening; the criterion does not.
  ExportPercepIB procedure;
  ASSERT_TRUE(run(procedure, {}, true));
  EXPECT_EQ(procedure.Loc_CUIT_ADUANA, "3369' OR '1'=");
  EXPECT_EQ(procedure.LOC_FILTRAR_ADUANA, 2);
  EXPECT_EQ(procedure.Loc_Juridiccion, 0);
  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
}

TEST_F(ExportPercepIBTest, AValueTooWideStopsTheRunNamingTheVoucher) {
  addLine({.idTrans = 1, .type = "PIBBA", .date = day(16), .importe = "100000000"});
  ASSERT_TRUE(runWith("", ""));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Comprobante 5-1234 del 15/03/2024 (CUIT 30712345678, percepción 100000000): ", 0), 0u)
      << boxes()[0];
  EXPECT_NE(boxes()[0].find("no cabe en 8 dígitos enteros"), std::string::npos) << boxes()[0];
  EXPECT_EQ(offeredFile(), "");

  // A dispatch number too wide for its six digits, in the customs form only.
  execute("DELETE FROM Cbtes_Reten WHERE Importe = 100000000");
  execute("UPDATE Cbtes SET Des_Nro = 1234567 WHERE Id_Trans = 3");
  ASSERT_TRUE(runWith("1", "1"));
  EXPECT_TRUE(boxes().empty());
  ASSERT_TRUE(runWith("1", "3"));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("El número del despacho"), std::string::npos) << boxes()[0];
}

}  // namespace
}  // namespace tolv
