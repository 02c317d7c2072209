// Export:Percep_IB_Cobradas run as a person runs it, on sales of February
// and March collected in March, in April, before March and never (a voided
// first collection, two collections on one date, a voucher applied twice to
// one receipt, two equal perception lines, a voucher at an exchange rate of
// 2): the whole file of every design line by line, the files each design
// leaves and the one the end box names, and the runs that cannot finish.
#include "prov_gross_income_exports/export_percep_ib_cobradas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;
using testing::VoucherRow;

class ExportPercepCobradasTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    addSalesType("FA", "01", 3, "A", 1);
    addSalesType("FB", "06", 0, "B", 1);   // a type without a point of sale of its own
    addSalesType("NCE", "203", 3, "A", -1);  // an electronic credit note

    // A February invoice at an exchange rate of 2, collected in March and again in April.
    sale({.idTrans = 1, .type = "FA", .number = 12345, .date = makeDate(2, 20, 2024), .vat = "RI",
          .cuit = "30712345678", .name = "Compañía Ñandú S.A.", .gravado = "1234.56", .iva = "259.26",
          .rate = "2"});
    perception(1, "PIBBA", "43.21", "3.5", "1234.56", makeDate(2, 20, 2024));
    receipt(101, day(10));
    receipt(102, makeDate(4, 5, 2024));
    applyTo(1, 102);
    applyTo(1, 101);
    // Never collected.
    sale({.idTrans = 2, .type = "FA", .number = 12346, .date = day(4), .cuit = "30712345678", .gravado = "50"});
    perception(2, "PIBBA", "1", "3.5", "50", day(4));
    // Its first collection voided, the next on the 12th; applied twice to that one.
    sale({.idTrans = 3, .type = "FA", .number = 12347, .date = day(6), .vat = "RI", .cuit = "30712345678",
          .name = "Compañía Ñandú S.A.", .gravado = "100", .iva = "21"});
    perception(3, "PIBBA", "3.5", "3.5", "100", day(6));
    receipt(103, day(7), 3);
    receipt(104, day(12));
    applyTo(3, 103);
    applyTo(3, 104);
    applyTo(3, 104);
    // A credit note collected twice on one date.
    sale({.idTrans = 4, .type = "NCE", .number = 9, .date = day(8), .vat = "RI", .cuit = "30712345678",
          .name = "Compañía Ñandú S.A.", .gravado = "200", .iva = "42"});
    perception(4, "PIBBA", "7", "3.5", "200", day(8));
    receipt(106, day(8));
    receipt(105, day(8));
    applyTo(4, 106);
    applyTo(4, 105);
    // A letter-B invoice of the voucher's own point of sale, with two equal perception lines.
    sale({.idTrans = 5, .type = "FB", .number = 77, .date = day(1), .branch = 7, .vat = "CF", .cuit = "20123456786",
          .name = "José Peña", .gravado = "500", .iva = "105"});
    perception(5, "PIBBA", "17.5", "3.5", "500", day(1));
    perception(5, "PIBBA", "17.5", "3.5", "500", day(1));
    receipt(107, day(2));
    applyTo(5, 107);
    // Collected before the period.
    sale({.idTrans = 6, .type = "FA", .number = 12348, .date = makeDate(1, 10, 2024), .cuit = "30712345678",
          .gravado = "50"});
    perception(6, "PIBBA", "1", "3.5", "50", makeDate(1, 10, 2024));
    receipt(108, makeDate(1, 15, 2024));
    applyTo(6, 108);
  }

  static DayNumber day(int d) { return makeDate(3, d, 2024); }
  static void receipt(int32_t idTrans, DayNumber date, int16_t state = 2) {
    addVoucher(VoucherRow{.idTrans = idTrans, .type = "RC", .number = idTrans, .date = date, .periodoIva = date,
                          .state = state});
  }

  bool runDesign(int design, const std::function<void(ScriptedUser&)>& more = {}, DayNumber from = kMarch1,
                 DayNumber to = kMarch31) {
    ExportPercepIBCobradas procedure;
    return run(procedure, period(from, to, [&](ScriptedUser& u) {
      u.set("Loc:Formato", std::to_string(design));
      if (more) more(u);
    }));
  }
  static std::function<void(ScriptedUser&)> operation(const char* op) {
    return [op](ScriptedUser& u) { u.set("Loc:Tipo_Operacion", op); };
  }
};

// ---------------------------------------------------------------- the Buenos Aires Province designs

TEST_F(ExportPercepCobradasTest, ArbaWithoutOperationTypeIsDatedByTheCollection) {
  ASSERT_TRUE(runDesign(2, operation("N")));
  const std::vector<std::string> expected = {
      // Collected on the 10th; the amounts as the voucher stores them, not at its rate of 2.
      "30-71234567-810/03/2024FA000300012345000001234,5600000043,21",
      // Two equal perception lines are two lines; the voucher's own point of sale.
      "20-12345678-602/03/2024FB000700000077000000500,0000000017,50",
      "20-12345678-602/03/2024FB000700000077000000500,0000000017,50",
      // The voided collection does not count; applied twice to one receipt, written once.
      "30-71234567-812/03/2024FA000300012347000000100,0000000003,50",
      // Code 203 is a credit note, negative; collected twice on one day, written once.
      "30-71234567-808/03/2024CA000300000009-00000200,00-0000007,00",
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
  EXPECT_EQ(readFileBytes(outputFile("Percep_IB.txt"))->size(), expected.size() * 62);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(offeredFile(), "Percep_IB.txt");
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_StaFe.txt")));
}

TEST_F(ExportPercepCobradasTest, WithAnOperationTypeTheLineIsDatedByTheVoucherAndTheFortnightlyByBoth) {
  ASSERT_TRUE(runDesign(2, operation("B")));
  std::vector<std::string> lines = fileLines("Percep_IB.txt");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "30-71234567-820/02/2024FA000300012345000001234,5600000043,21B");
  EXPECT_EQ(lines[4], "30-71234567-808/03/2024CA000300000009-00000200,00-0000007,00B");

  ASSERT_TRUE(runDesign(4, operation("A")));
  lines = fileLines("Percep_IB.txt");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "30-71234567-810/03/2024FA000300012345000001234,5600000043,2120/02/2024A");
  EXPECT_EQ(lines[3], "30-71234567-812/03/2024FA000300012347000000100,0000000003,5006/03/2024A");
}

TEST_F(ExportPercepCobradasTest, AnInvoiceIsExportedOnceInThePeriodOfItsFirstCollection) {
  struct Case {
    DayNumber from, to;
    std::vector<std::string> numbers;
  } cases[] = {
      {kMarch1, kMarch31, {"00012345", "00000077", "00000077", "00012347", "00000009"}},
      {makeDate(4, 1, 2024), makeDate(4, 30, 2024), {}},
      {makeDate(1, 1, 2024), makeDate(1, 31, 2024), {"00012348"}},
      {makeDate(2, 1, 2024), makeDate(2, 29, 2024), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ASSERT_TRUE(runDesign(2, operation("N"), c.from, c.to));
    std::vector<std::string> numbers;
    for (const std::string& line : fileLines("Percep_IB.txt")) numbers.push_back(line.substr(29, 8));
    EXPECT_EQ(numbers, c.numbers);
  }
  // Letter B is exported whatever the parameter says, and the statement is on the clipboard.
  EXPECT_EQ(clipboard(), GLO_QUERY);
  EXPECT_NE(GLO_QUERY.find(" AND CBRec.Fecha >= '20240201' AND CBRec.Fecha < '20240301' ORDER BY CR.Fecha, "
                           "CB.Comprobante_Nro"),
            std::string::npos)
      << GLO_QUERY;
}

TEST_F(ExportPercepCobradasTest, TheWindowOpensWithAltaAndRemembersTheCollectionAsDateKind) {
  ASSERT_TRUE(runDesign(2, operation("N")));
  ExportPercepIBCobradas procedure;
  ASSERT_TRUE(run(procedure, {}, true));
  EXPECT_EQ(procedure.Loc_Formato, 2);
  EXPECT_EQ(procedure.Loc_FechaTipo, "O");
  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(fileLines("Percep_IB.txt")[0].back(), 'A');
}

// ---------------------------------------------------------------- Santa Fe

TEST_F(ExportPercepCobradasTest, SipribWritesTheLineOf192IntoItsOwnFile) {
  ASSERT_TRUE(runDesign(3));
  const std::vector<std::string> lines = fileLines("Percep_IB_StaFe.txt");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "2" "20/02/2024" "030" "01" "A" "0003" "00012345   " "20/02/2024" "00000001234,56" "3"
                      "30712345678" "1" "1111111119" "1" "00" "000000000,00" "000000259,26" "00000001234,56" "03,50"
                      "00000000043,21" "000000000,00" "00000000043,21" "009" + std::string(24, ' '));
  // The type's point of sale, 0 for the letter-B type; the credit note as stored.
  EXPECT_EQ(lines[1].substr(16, 19), "B000000000077   01/");
  EXPECT_EQ(lines[4].substr(42, 14), "00000000200,00");
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 192u);
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_EQ(offeredFile(), "Percep_IB_StaFe.txt");

  // Another design leaves that file as it was.
  ASSERT_TRUE(runDesign(2, operation("N")));
  ASSERT_TRUE(runDesign(5));
  EXPECT_EQ(fileLines("Percep_IB_StaFe.txt"), lines);
}

TEST_F(ExportPercepCobradasTest, SircarWritesTheCollectedPerceptionsNumberedFromOne) {
  ASSERT_TRUE(runDesign(5));
  const std::vector<std::string> expected = {
      "00001,001,A,000300012345,30712345678,20/02/2024,000001234.56,003.50,000000043.21,650,921",
      "00002,001,B,000000000077,20123456786,01/03/2024,000000500.00,003.50,000000017.50,650,921",
      "00003,001,B,000000000077,20123456786,01/03/2024,000000500.00,003.50,000000017.50,650,921",
      "00004,001,A,000300012347,30712345678,06/03/2024,000000100.00,003.50,000000003.50,650,921",
      "00005,102,A,000300000009,30712345678,08/03/2024,-00000200.00,003.50,-00000007.00,650,921",
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
}

// ---------------------------------------------------------------- the City design

TEST_F(ExportPercepCobradasTest, TheCityDesignWritesInvoicesWithTheCollectionAsTheVoucherDate) {
  ASSERT_TRUE(runDesign(1));
  const std::vector<std::string> lines = fileLines("Percep_IB.txt");
  ASSERT_EQ(lines.size(), 4u);  // the credit note is left out
  EXPECT_EQ(lines[0], "2029" "20/02/2024" "01" "A" "0003" "000000012345" "10/03/2024" "0000000001493,82" +
                          std::string(16, ' ') + "3" "30712345678" "4" "00000000000" "1" +
                          alignLeft("Compañía Ñandú S.A.", 30) + "0000000000000,00" "0000000000259,26"
                          "0000000001234,56" "03,50" "0000000000043,21" "0000000000043,21");
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 215u);
}

// ---------------------------------------------------------------- Salta

TEST_F(ExportPercepCobradasTest, SaltaPassesTheVoucherAloneAndSelectsByTheVatPeriod) {
  fixClock(makeDate(3, 7, 2025), makeTime(9, 0, 0));
  addRetentionType({.id = "PSAL", .tipo = "P", .kind = "B", .code = "917"});
  perception(2, "PSAL", "20", "2", "50", day(4));  // never collected: Salta does not look
  ASSERT_TRUE(runDesign(6));
  const std::vector<std::string> lines = fileLines("Percep_IB_Salta.txt");
  // The voucher's two perception lines are two calls with the voucher; its Salta line both times.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 36), "04/03/2024001A0003000123463071234567");
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(fileLines("Percep_IB_Salta_070325.txt"), lines);
  EXPECT_EQ(offeredFile(), "Percep_IB_Salta.txt");
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_StaFe.txt")));
  EXPECT_EQ(GLO_QUERY.rfind(" SELECT CB.Id_Trans FROM Cbtes CB,", 0), 0u) << GLO_QUERY;
}

// ---------------------------------------------------------------- runs that cannot finish

TEST_F(ExportPercepCobradasTest, AValueTooWideOrAStatementRefusedStopsTheRun) {
  perception(1, "PIBBA", "1000000000000", "3.5", "1", makeDate(2, 21, 2024));
  for (int design : {2, 3}) {
    SCOPED_TRACE(design);
    ASSERT_TRUE(runDesign(design, operation("N")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].rfind("Comprobante 3-12345 del 20/02/2024 cobrado el 10/03/2024 (CUIT 30712345678, "
                               "percepción 1000000000000.00): El importe percibido",
                               0),
              0u)
        << boxes()[0];
    EXPECT_EQ(offeredFile(), "");
  }
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_StaFe.txt")));

  execute("ALTER TABLE Cbtes_Aplica RENAME COLUMN Id_Trans_D TO Destino");
  ASSERT_TRUE(runDesign(2));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("No se pudieron leer las retenciones y percepciones del período.|", 0), 0u);
  EXPECT_EQ(offeredFile(), "");
}

}  // namespace
}  // namespace tolv
