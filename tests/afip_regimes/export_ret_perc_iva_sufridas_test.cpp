// Export:Ret_Perc_Iva_Sufridas run as a person runs it: the date kind, the
// range, the type filter and the host's business unit; the lines of
// "Ret_Perc_IVA.txt" read back whole.
#include "afip_regimes/export_ret_perc_iva_sufridas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tests/afip_regimes/withholding_export_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace regimes_testing;

// Names the output both for reading its lines and for checking its size in bytes, so a change here
// reaches both checks.
const std::string kFile = "Ret_Perc_IVA.txt";

// A purchase with its VAT lines: type FC moves the tax book.
Voucher purchase(int32_t id, DayNumber day = kMarch5) {
  // The number is derived from the id: voucher 1 is number 501 and appears in the file as
  // "00000501". One day serves as both voucher date and VAT period, so moving it shifts the
  // voucher in or out of a range of either kind.
  return {.idTrans = id, .type = "FC", .number = 500 + id, .date = day, .periodoIva = day};
}

// Each runVat() builds a new procedure, so runs within one test share the database rows and the
// globals but no window state. A test adds vouchers and lines, calls runVat(), then reads the
// file, the message boxes and GLOBALRESPONSE.
class ExportRetPercIvaSufridasTest : public WithholdingExportTest {
 protected:
  void SetUp() override {
    WithholdingExportTest::SetUp();
    // With the parameter at 0, field 5 takes the voucher's number instead of the withholding
    // line's own. Tests that want another value must clear the cache first, because a second entry
    // under the same name is ignored.
    tolv::testing::cacheParam("Ret_Iva_Imp_Nro", 0);
  }
  void runVat(const std::function<void(ScriptedUser&)>& actions = range()) {
    ExportRetPercIvaSufridas procedure;
    run(procedure, actions);
  }
  // The qualified call is required: this overload hides the inherited one, so a plain
  // fileLines(kFile) would not compile.
  std::vector<std::string> fileLines() const { return WithholdingExportTest::fileLines(kFile); }
  // Field 5 (the number) of every line, sorted.
  std::vector<std::string> numbers() const {
    std::vector<std::string> found;
    // Positions count from 1. Code (3), CUIT (13), date (10) and branch (8) take 34 characters, so
    // the number starts at 35.
    for (const std::string& line : fileLines()) found.push_back(sub(line, 35, 8));
    // The statement orders by voucher date and number, which leaves lines of the same voucher
    // tied. Sorting keeps the comparison independent of how the database breaks the tie, and
    // duplicates stay in the list.
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(ExportRetPercIvaSufridasTest, ALineHasCodeCuitDateBranchNumberAndAmountIn58Characters) {
  EXPECT_EQ(vatsuffered::kLine.length(), vatsuffered::kLineLength);
  addVoucher(purchase(1, makeDate(3, 4, 2024)));
  // The line is dated 20 March and its voucher 4 March. The expected "04/03/2024" therefore shows
  // that without a date kind the voucher's date is written.
  addLine({.idTrans = 1, .type = "RIVA", .nro = "77", .date = makeDate(3, 20, 2024), .importe = "12.5"});
  runVat();

  EXPECT_EQ(fileLines(), std::vector<std::string>{"005" "30-70845123-8" "04/03/2024" "00000004" "00000501"
                                                  "0000000000012,50"});
  // The fields add up to 3 + 13 + 10 + 8 + 8 + 16 = 58 characters. The line end adds two bytes,
  // making 60 for this one-line file.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), vatsuffered::kLineLength + 2);
  // The range is half-open: the last day, 31 March, becomes "before 1 April", so the whole end day
  // is included. The spacing of the literal matters because the text is searched as it stands.
  EXPECT_NE(GLO_QUERY.find("AND R.Importe > 0  AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' "
                           "ORDER BY C.Fecha,C.COMPROBANTE_NRO"),
            std::string::npos)
      << GLO_QUERY;
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRetPercIvaSufridasTest, TheCodeIsZeroFilledToThreeCharactersByTheStatement) {
  struct Case {
    // A blank code is not refused: it is padded like the others and comes out as "000". A
    // three-character code passes unchanged.
    std::string stored, written;
  } cases[] = {{"5", "005"}, {"12", "012"}, {"901", "901"}, {"", "000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Every case reuses voucher id 1, so the rows of the previous case have to go before the new
    // ones are added.
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '" + c.stored + "' WHERE Id_Tipo_Reten = 'RIVA'");
    addVoucher(purchase(1));
    addLine({.idTrans = 1, .type = "RIVA", .nro = "1", .importe = "1"});
    runVat();
    ASSERT_EQ(fileLines().size(), 1u);
    EXPECT_EQ(sub(fileLines()[0], 1, 3), c.written);
  }
}

TEST_F(ExportRetPercIvaSufridasTest, OnlyPositiveVatLinesOnVouchersThatMoveTheTaxBookAppear) {
  addVoucher(purchase(1));
  addLine({.idTrans = 1, .type = "RIVA", .nro = "11", .importe = "1"});   // VAT withholding
  addLine({.idTrans = 1, .type = "PIVA", .nro = "12", .importe = "1"});   // VAT perception
  addLine({.idTrans = 1, .type = "GAN", .nro = "13", .importe = "1"});    // income tax
  addLine({.idTrans = 1, .type = "PIB", .nro = "14", .importe = "1"});    // gross income
  addLine({.idTrans = 1, .type = "RIVA", .nro = "15", .importe = "0"});   // nothing held
  addLine({.idTrans = 1, .type = "PIVA", .nro = "16", .importe = "-3"});  // below zero
  Voucher reverse = purchase(2);
  reverse.type = "FCN";  // moves the tax book the other way
  addVoucher(reverse);
  addLine({.idTrans = 2, .type = "PIVA", .nro = "21", .importe = "1"});
  Voucher cancelled = purchase(3);
  // State 3 is what the statement leaves out, so this voucher's line is missing although its type
  // and amount would qualify.
  cancelled.state = 3;
  addVoucher(cancelled);
  addLine({.idTrans = 3, .type = "PIVA", .nro = "31", .importe = "1"});
  Voucher noBook = purchase(4);
  noBook.type = "RC";
  addVoucher(noBook);
  addLine({.idTrans = 4, .type = "PIVA", .nro = "41", .importe = "1"});
  runVat();

  // The number is the voucher's: 501 carries two lines, 502 one.
  EXPECT_EQ(numbers(), (std::vector<std::string>{"00000501", "00000501", "00000502"}));
  // Positions 4 to 16 hold the CUIT with its two hyphens, thirteen characters for eleven digits.
  for (const std::string& line : fileLines()) EXPECT_EQ(sub(line, 4, 13), "30-70845123-8");
}

TEST_F(ExportRetPercIvaSufridasTest, TheParameterChoosesTheLinesOwnNumberOnceForTheWholeRun) {
  addVoucher(purchase(1));
  addLine({.idTrans = 1, .type = "RIVA", .nro = "77", .importe = "1"});
  addLine({.idTrans = 1, .type = "PIVA", .nro = "78", .importe = "1"});
  XPARAM.Clear();  // the cache keeps the first entry of a name
  // Clearing the cache also drops these two entries, so they are put back together with the one
  // under test.
  tolv::testing::cacheParam("LockTimeOut", 0);
  tolv::testing::cacheParam("Idioma", 0);
  tolv::testing::cacheParam("Ret_Iva_Imp_Nro", 1);
  runVat();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"00000077", "00000078"}));

  // A missing parameter is reported once, and the voucher's number is used.
  XPARAM.Clear();
  tolv::testing::cacheParam("LockTimeOut", 0);
  tolv::testing::cacheParam("Idioma", 0);
  runVat();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"00000501", "00000501"}));
  // This run writes two lines, so looking the parameter up line by line would give two messages. A
  // count of 1 shows one lookup for the run.
  size_t reported = 0;
  for (const TranscriptEntry& box : messages(user_))
    if (box.text.find("RET_IVA_IMP_NRO") != std::string::npos) ++reported;
  EXPECT_EQ(reported, 1u);
}

TEST_F(ExportRetPercIvaSufridasTest, TheBusinessUnitLeavesOutVoucherTypesOfOtherUnits) {
  addVoucher(purchase(1));
  addLine({.idTrans = 1, .type = "RIVA", .nro = "1", .importe = "1"});
  Voucher north = purchase(2);
  north.type = "FCN";
  addVoucher(north);
  addLine({.idTrans = 2, .type = "RIVA", .nro = "2", .importe = "1"});

  GLO_ID_UNID_NEGOCIO = "NORTE";
  runVat();
  // Voucher 1 is of type FC, which does not belong to NORTE. Voucher 2, of type FCN, does, so 502
  // is left alone.
  EXPECT_EQ(numbers(), std::vector<std::string>{"00000502"});
  EXPECT_NE(GLO_QUERY.find(" AND K.Id_Unid_Negocio = 'NORTE' AND C.Periodo_Iva"), std::string::npos) << GLO_QUERY;

  // A quote in the unit stays inside its literal.
  GLO_ID_UNID_NEGOCIO = "NORTE' OR '1'='1";
  runVat();
  // An empty list means the file exists without lines, which differs from no file at all. If the
  // quote had closed the literal, the OR would have let vouchers through.
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Error").empty());

  // A unit of blanks counts as no unit: the condition is dropped from the statement instead of
  // being compared with blanks.
  GLO_ID_UNID_NEGOCIO = "   ";
  runVat();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"00000501", "00000502"}));
  EXPECT_EQ(GLO_QUERY.find("Id_Unid_Negocio"), std::string::npos);
}

TEST_F(ExportRetPercIvaSufridasTest, WithTheLinesOwnDateTheRangeAndTheLineFollowIt) {
  addVoucher(purchase(1, makeDate(2, 20, 2024)));
  // The voucher's VAT period is in February, so this line can enter only through its own date, and
  // 31 March tests the last day. The line of 1 April falls just outside, and voucher 2 shows the
  // reverse: a March voucher whose line of 29 February is left out.
  addLine({.idTrans = 1, .type = "RIVA", .nro = "1", .date = makeDate(3, 31, 2024), .importe = "1"});
  addLine({.idTrans = 1, .type = "RIVA", .nro = "2", .date = makeDate(4, 1, 2024), .importe = "1"});
  addVoucher(purchase(2, kMarch5));
  addLine({.idTrans = 2, .type = "RIVA", .nro = "3", .date = makeDate(2, 29, 2024), .importe = "1"});
  runVat(range(kMarch1, kMarch31, [](ScriptedUser& user) { user.set("Loc:FechaTipo", "R"); }));

  ASSERT_EQ(fileLines().size(), 1u);
  EXPECT_EQ(sub(fileLines()[0], 17, 10), "31/03/2024");
  EXPECT_EQ(sub(fileLines()[0], 35, 8), "00000501");
}

TEST_F(ExportRetPercIvaSufridasTest, TheChosenTypesRestrictTheRunEvenWithTheBoxCleared) {
  addVoucher(purchase(1));
  addLine({.idTrans = 1, .type = "RIVA", .nro = "1", .importe = "1"});
  Voucher other = purchase(2);
  addVoucher(other);
  addLine({.idTrans = 2, .type = "PIVA", .nro = "2", .importe = "1"});
  ExportRetPercIvaSufridas procedure;
  run(procedure, range(kMarch1, kMarch31, [](ScriptedUser& user) {
        // The order counts: ticking the box comes before pressing the button, which is disabled at
        // opening, and the box is cleared after the pick. Clearing it leaves the chosen condition
        // in force.
        user.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("PIVA").set("Loc:FiltrarTipo", "0");
      }));
  EXPECT_EQ(procedure.TypeCondition, "IN('PIVA')");
  EXPECT_EQ(numbers(), std::vector<std::string>{"00000502"});
}

TEST_F(ExportRetPercIvaSufridasTest, AValueThatCannotTakeItsFormStopsTheRun) {
  struct Case {
    const char* what;
    std::string code, cuit;
    int32_t number;
    const char* reason;
  } cases[] = {
      {"four-character code", "0217", "30708451238", 1, "El código tributario \"0217\" no cabe en 3 caracteres"},
      {"nine-digit number", "5", "30708451238", 123456789, "El número de comprobante 123456789 no cabe en 8 dígitos"},
      {"no CUIT", "5", "", 1, "El CUIT \"\" no tiene 11 dígitos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '" + c.code + "' WHERE Id_Tipo_Reten = 'RIVA'");
    // Built whole first: a blank CUIT is the case, not a value left out.
    Voucher v = paymentOrder(purchase(1));
    // The number and CUIT are overwritten after paymentOrder() has run, so the values of the case
    // are the ones handed to the insert.
    v.number = c.number, v.cuit = c.cuit;
    ProcedureTest::addVoucher(v);
    addLine({.idTrans = 1, .type = "RIVA", .nro = "1", .importe = "1"});
    runVat();
    std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 and result 0 is a "starts with" test. The message shows the number
    // without zero filling, since 123456789 would not fit the eight-digit field.
    EXPECT_EQ(errors[0].rfind("Comprobante " + std::to_string(c.number) + " del 05/03/2024", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(ExportRetPercIvaSufridasTest, NothingIsRememberedFromAnEarlierCall) {
  ExportRetPercIvaSufridas first;
  // The last argument, false, leaves the run unstarted: the window is opened, filled and closed.
  // The second procedure must then start with a blank date kind and no dates.
  run(first, range(kMarch1, kMarch31, [](ScriptedUser& user) { user.set("Loc:FechaTipo", "R"); }), false);
  ExportRetPercIvaSufridas second;
  run(second, {}, false);
  EXPECT_EQ(second.Loc_FechaTipo, "");
  EXPECT_EQ(second.Loc_FechaDesde, 0);
  EXPECT_FALSE(second.window().control(second.TypeButton).enabled);
  EXPECT_EQ(second.window().caption(), "Processing Records");
}

}  // namespace
}  // namespace tolv
