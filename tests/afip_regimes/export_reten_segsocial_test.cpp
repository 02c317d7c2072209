// Export:Reten_SegSocial run as a person runs it: the date kind, the layout,
// the range, the type filter and the start button; the lines of
// "SeguSoc.txt" read back whole, in both layouts.
#include "afip_regimes/export_reten_segsocial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "afip_regimes/afip_regimes_procedures.h"
#include "tests/afip_regimes/withholding_export_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace regimes_testing;

const std::string kFile = "SeguSoc.txt";

// Takes its argument by value, so the caller's list keeps the file order. It is used where several
// lines of one voucher may come in any order.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// runSegSocial() covers the usual case of a fresh procedure per run. Tests that look at the window
// or at TypeCondition afterwards create the procedure themselves and call run(), since the local
// one is gone when the helper returns.
class ExportRetenSegSocialTest : public WithholdingExportTest {
 protected:
  void runSegSocial(const std::function<void(ScriptedUser&)>& actions = range(), bool start = true) {
    ExportRetenSegSocial procedure;
    run(procedure, actions, start);
  }
  std::vector<std::string> fileLines() const { return WithholdingExportTest::fileLines(kFile); }
  // The withholding numbers of the lines, in file order (General layout).
  std::vector<std::string> numbers() const {
    std::vector<std::string> found;
    // Code (3), CUIT (11), previous amount (11), date (10) and amount (11) take 46 characters, so
    // the number starts at 47. clip() removes the blanks that fill the column. A SICOSS line is 46
    // characters long and has nothing at that position.
    for (const std::string& line : fileLines()) found.push_back(clip(sub(line, 47, 14)));
    return found;
  }
  static std::function<void(ScriptedUser&)> sicoss(DayNumber from = kMarch1, DayNumber to = kMarch31) {
    // Selects the second layout after the range is entered. The General layout needs no such step,
    // as it is what a run gives when nothing is chosen.
    return range(from, to, [](ScriptedUser& user) { user.set("Loc:Formato", "2"); });
  }
};

TEST_F(ExportRetenSegSocialTest, TheLayoutsAddUpToTheirLineLengths) {
  using namespace segsocial;
  // The General widths are 3 + 11 + 11 + 10 + 11 + 14 = 60, and the SICOSS ones 11 + 10 + 11 + 14
  // = 46.
  EXPECT_EQ(kGeneralLine.length(), kGeneralLength);
  EXPECT_EQ(kSicossLine.length(), kSicossLength);
}

TEST_F(ExportRetenSegSocialTest, GeneralLinesCarryCodeCuitPreviousAmountDateAmountAndNumber) {
  addVoucher({.idTrans = 1, .number = 500, .date = makeDate(3, 4, 2024), .periodoIva = kMarch5});
  // The withholding's date of 20 March differs from the voucher's 4 March, so the date on the line
  // shows its source. The previous amount and the amount differ as well, which would reveal a
  // swap.
  addLine({.idTrans = 1, .type = "SUSS", .nro = "98765", .date = makeDate(3, 20, 2024), .importe = "12.5",
           .retenAnt = "1234.5"});
  addVoucher({.idTrans = 2, .number = 501, .date = makeDate(3, 4, 2024), .periodoIva = kMarch5});
  // 99999.99 is the largest amount the General layout takes: eight characters, right-aligned in
  // the column of eleven. The fourteen-digit number is shortened here, while the SICOSS layout
  // refuses a number that is too long.
  addLine({.idTrans = 2, .type = "SUSS17", .nro = "12345678901234", .importe = "99999.99", .retenAnt = "0"});
  runSegSocial();

  // The statement is compared whole, including its double blanks, so any change of wording or
  // spacing in the export has to be repeated here.
  EXPECT_EQ(GLO_QUERY,
            " SELECT C.Fecha,K.Id_Sucursal,R.NRO,R.Imp_Reten_Ant,K.Letra,R.Importe,C.CUIT,T.Id_Tributario,R.Fecha  "
            "FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
            "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND C.ID_ESTADO_CBTE <> 3  AND "
            "T.Tipo = 'R' AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY "
            "C.Fecha,C.COMPROBANTE_NRO");
  // Without a date kind the line shows the voucher's date; a code of 017
  // is the number 17; the number is cut to ten characters.
  EXPECT_EQ(fileLines(), (std::vector<std::string>{
                             "217" "30708451238" "    1234.50" "04/03/2024" "      12.50" "98765" "         ",
                             " 17" "30708451238" "       0.00" "04/03/2024" "   99999.99" "1234567890" "    ",
                         }));
  for (const std::string& line : fileLines()) EXPECT_EQ(charLength(line), segsocial::kGeneralLength);
  // Two lines of 60 characters, each with a two-byte line end, give 124 bytes.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), 2 * (segsocial::kGeneralLength + 2));
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRetenSegSocialTest, SicossLinesAreZeroFilledWithADecimalComma) {
  addVoucher({.idTrans = 1, .number = 500, .date = makeDate(3, 4, 2024)});
  addLine({.idTrans = 1, .nro = "98765", .date = makeDate(3, 20, 2024), .importe = "12.5"});
  addLine({.idTrans = 1, .nro = "7", .date = makeDate(3, 21, 2024), .importe = "0.5"});
  // Both values are at their upper limit: ten digits for the number and eleven integer digits for
  // the amount. One digit more in either is refused, as the cases further down show.
  addLine({.idTrans = 1, .nro = "9999999999", .date = makeDate(3, 22, 2024), .importe = "99999999999.99"});
  runSegSocial(sicoss(kMarch1, kMarch31));

  EXPECT_EQ(fileLines(), (std::vector<std::string>{
                             "30708451238" "20240304  " "0000098765 " "00000000012,50",
                             "30708451238" "20240304  " "0000000007 " "00000000000,50",
                             "30708451238" "20240304  " "9999999999 " "99999999999,99",
                         }));
  for (const std::string& line : fileLines()) EXPECT_EQ(charLength(line), segsocial::kSicossLength);
}

TEST_F(ExportRetenSegSocialTest, EveryWithholdingOfTheRangeIsWrittenButNoPerceptionNorCancelledVoucher) {
  addVoucher({.idTrans = 1, .number = 2, .date = makeDate(3, 6, 2024)});
  addLine({.idTrans = 1, .type = "SUSS", .nro = "11", .importe = "1"});
  addLine({.idTrans = 1, .type = "GAN", .nro = "12", .importe = "1"});   // income tax: still a withholding
  addLine({.idTrans = 1, .type = "RIVA", .nro = "13", .importe = "1"});  // VAT withholding
  addLine({.idTrans = 1, .type = "PIVA", .nro = "14", .importe = "1"});  // a perception: never
  addVoucher({.idTrans = 2, .number = 1, .date = makeDate(3, 6, 2024)});
  addLine({.idTrans = 2, .nro = "21", .importe = "1"});
  addVoucher({.idTrans = 3, .number = 3, .date = makeDate(3, 2, 2024), .state = 3});  // cancelled
  addLine({.idTrans = 3, .nro = "31", .importe = "1"});
  addVoucher({.idTrans = 4, .number = 4, .date = makeDate(3, 1, 2024), .periodoIva = makeDate(4, 1, 2024)});
  addLine({.idTrans = 4, .nro = "41", .importe = "1"});  // outside the VAT period
  // The voucher is dated before the range, but its VAT period is the last day of it. The period
  // selects it and the voucher date sorts it, so it becomes the first line of the file.
  addVoucher({.idTrans = 5, .number = 5, .date = makeDate(2, 20, 2024), .periodoIva = kMarch31});
  addLine({.idTrans = 5, .nro = "51", .importe = "1"});  // the end day is included
  runSegSocial();

  // By voucher date, then number (the lines of one voucher in any order).
  std::vector<std::string> found = numbers();
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0], "51");
  EXPECT_EQ(found[1], "21");
  // The first two positions are settled by date and number. The other three lines share a voucher,
  // so just that tail is sorted before comparing.
  std::sort(found.begin() + 2, found.end());
  EXPECT_EQ((std::vector<std::string>(found.begin() + 2, found.end())),
            (std::vector<std::string>{"11", "12", "13"}));
  EXPECT_EQ(sub(fileLines()[0], 26, 10), "20/02/2024");  // the voucher's date, outside the range
}

TEST_F(ExportRetenSegSocialTest, WithTheWithholdingDateTheRangeOrderAndLineFollowIt) {
  // Neither the voucher date nor the VAT period is in March, so the lines of this voucher can be
  // selected only by their own dates. They are added out of date order to show that the file
  // follows R.Fecha.
  addVoucher({.idTrans = 1, .number = 1, .date = makeDate(2, 10, 2024), .periodoIva = makeDate(2, 10, 2024)});
  addLine({.idTrans = 1, .nro = "1", .date = makeDate(3, 31, 2024), .importe = "1"});
  addLine({.idTrans = 1, .nro = "2", .date = makeDate(3, 2, 2024), .importe = "1"});
  addLine({.idTrans = 1, .nro = "3", .date = makeDate(4, 1, 2024), .importe = "1"});
  addVoucher({.idTrans = 2, .number = 2, .date = kMarch5, .periodoIva = kMarch5});
  // The opposite case: the voucher is in March, but its line is dated one day before the range and
  // is left out.
  addLine({.idTrans = 2, .nro = "4", .date = makeDate(2, 29, 2024), .importe = "1"});
  runSegSocial(range(kMarch1, kMarch31, [](ScriptedUser& user) { user.set("Loc:FechaTipo", "R"); }));

  EXPECT_EQ(numbers(), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(sub(fileLines()[0], 26, 10), "02/03/2024");
  EXPECT_NE(GLO_QUERY.find(" AND R.Fecha >= '20240301' AND R.Fecha < '20240401' ORDER BY R.Fecha,C.COMPROBANTE_NRO"),
            std::string::npos)
      << GLO_QUERY;
}

TEST_F(ExportRetenSegSocialTest, EmptyDatesSelectNothingAndTheEmptyFileIsStillOffered) {
  addVoucher({.idTrans = 1, .number = 1});
  addLine({.idTrans = 1, .nro = "1", .importe = "1"});
  // With no actions the dates stay empty and the run is started anyway. That counts as a completed
  // request, not an error, and the file is written with no lines.
  runSegSocial({});
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRetenSegSocialTest, TheChosenTypesRestrictEveryRunUntilTheyAreChosenAgain) {
  addVoucher({.idTrans = 1, .number = 1});
  addLine({.idTrans = 1, .type = "SUSS", .nro = "1", .importe = "1"});
  addLine({.idTrans = 1, .type = "GAN", .nro = "2", .importe = "1"});
  addLine({.idTrans = 1, .type = "RIVA", .nro = "3", .importe = "1"});

  ExportRetenSegSocial procedure;
  run(procedure, range(kMarch1, kMarch31, [](ScriptedUser& user) {
        user.set("Loc:FiltrarTipo", "1");
        user.press("?Filtrar");
        user.pickRow("SUSS").pickRow("RIVA");
        user.set("Loc:FiltrarTipo", "0");  // only disables the button
      }));
  // The ids stand in the order they were picked. Clearing the box afterwards changed the state of
  // the button but not this condition.
  EXPECT_EQ(procedure.TypeCondition, "IN('SUSS','RIVA')");
  EXPECT_EQ(sorted(numbers()), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(procedure.window().control(procedure.TypeButton).enabled);

  // The choice stays in tag set 140: a second window that does not choose
  // has no restriction of its own, one that confirms an empty choice neither.
  ExportRetenSegSocial again;
  run(again, range(kMarch1, kMarch31, [](ScriptedUser& user) {
        user.set("Loc:FiltrarTipo", "1");
        user.press("?Filtrar");
        // Confirming an empty choice gives an empty condition, so the statement has no type
        // restriction and all three withholdings return.
        user.pickRow("(ninguno)");
      }));
  EXPECT_EQ(again.TypeCondition, "");
  EXPECT_EQ(sorted(numbers()), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ExportRetenSegSocialTest, ATypeIdWithAQuoteEntersTheStatementAsText) {
  addWithholdingType("S'1", "R", "S", "217");
  addVoucher({.idTrans = 1, .number = 1});
  addLine({.idTrans = 1, .type = "S'1", .nro = "1", .importe = "1"});
  addLine({.idTrans = 1, .type = "SUSS", .nro = "2", .importe = "1"});
  ExportRetenSegSocial procedure;
  run(procedure, range(kMarch1, kMarch31, [](ScriptedUser& user) {
        user.set("Loc:FiltrarTipo", "1");
        user.press("?Filtrar");
        // The row is picked by the id as stored. The quote is doubled only when the condition is
        // built, so the database compares with S'1 again.
        user.pickRow("S'1");
      }));
  EXPECT_EQ(procedure.TypeCondition, "IN('S''1')");
  EXPECT_EQ(numbers(), std::vector<std::string>{"1"});
  EXPECT_TRUE(boxes("Error").empty());
}

TEST_F(ExportRetenSegSocialTest, AHyphenatedCuitIsWrittenAsItsElevenDigits) {
  addVoucher({.idTrans = 1, .number = 1, .cuit = "20-12345678-6"});
  addLine({.idTrans = 1, .nro = "1", .importe = "1"});
  runSegSocial();
  // The CUIT follows the three-character code here and opens the line in the SICOSS layout, hence
  // positions 4 and 1. Both layouts drop the hyphens.
  EXPECT_EQ(sub(fileLines()[0], 4, 11), "20123456786");
  runSegSocial(sicoss());
  EXPECT_EQ(sub(fileLines()[0], 1, 11), "20123456786");
}

TEST_F(ExportRetenSegSocialTest, AValueThatDoesNotFitItsFieldStopsTheRunInsteadOfWritingHashes) {
  struct Case {
    const char* what;
    bool sicoss;
    std::string nro, importe, code;
    const char* reason;
  } cases[] = {
      {"amount of 100000", false, "1", "100000.00", "217", "El importe 100000.00 no cabe en 8 caracteres"},
      {"four-digit code", false, "1", "1", "2170", "no cabe en 3 dígitos"},
      {"code that is no number", false, "1", "1", "SUSS", "no es un número entero"},
      {"eleven-digit number", true, "12345678901", "1", "217", "El número de retención 12345678901 no cabe"},
      {"negative SICOSS amount", true, "1", "-5", "217", "El importe -5.00 es negativo"},
      {"SICOSS amount of 10^11", true, "1", "100000000000", "217", "no cabe en 11 dígitos enteros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    // The code belongs to the type, not to a line, so it is set again for each case. Otherwise a
    // bad code from one case would carry over into the next.
    execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '" + c.code + "' WHERE Id_Tipo_Reten = 'SUSS'");
    addVoucher({.idTrans = 1, .number = 1});
    addLine({.idTrans = 1, .nro = "2", .importe = "1"});  // written before the refused one
    // The voucher keeps its own date of 5 March, and that is the date the message shows, not this
    // line's 6 March.
    addLine({.idTrans = 1, .nro = c.nro, .date = makeDate(3, 6, 2024), .importe = c.importe});
    runSegSocial(c.sicoss ? sicoss() : range());

    std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // The number after this prefix is left open because the refused line varies: with a bad amount
    // it is the second, with a bad code already the first one read.
    EXPECT_EQ(errors[0].rfind("Retención Nro ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(" del 05/03/2024 (CUIT 30708451238): "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("SeguSoc.txt quedó incompleto y se eliminó."), std::string::npos) << errors[0];
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
    // fileLines() gives "(no file)" when the file is missing. An empty period gives an empty list
    // instead, so the two outcomes cannot be confused.
    EXPECT_EQ(fileLines(), std::vector<std::string>{"(no file)"});
  }
}

TEST_F(ExportRetenSegSocialTest, AStatementTheDatabaseRefusesIsNotPassedOffAsAnEmptyPeriod) {
  addVoucher({.idTrans = 1, .number = 1});
  addLine({.idTrans = 1, .nro = "1", .importe = "1"});
  // Dropping a table the statement reads makes the query itself fail. The user must get an error
  // and a cancelled request, because an empty file would look like a period without withholdings.
  execute("DROP TABLE Cbtes_Reten_Tipos");
  runSegSocial();

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("No se pudieron leer las retenciones del período.|", 0), 0u) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(ExportRetenSegSocialTest, TheLayoutAndDateKindComeBackAtTheNextOpening) {
  ExportRetenSegSocial first;
  // No run is started: closing the window is enough for both choices to be kept.
  run(first, [](ScriptedUser& user) { user.set("Loc:Formato", "2").set("Loc:FechaTipo", "R"); }, false);

  ExportRetenSegSocial second;
  run(second, {}, false);
  EXPECT_EQ(second.Loc_Formato, segsocial::kSicoss);
  EXPECT_EQ(second.Loc_FechaTipo, "R");
  // The dates and the filter box are not kept. The button depends on that box, so it is disabled
  // again.
  EXPECT_EQ(second.Loc_FechaDesde, 0);
  EXPECT_EQ(second.Loc_FiltrarTipo, 0);
  EXPECT_FALSE(second.window().control(second.TypeButton).enabled);
}

TEST_F(ExportRetenSegSocialTest, TheHostRunsItByItsName) {
  ProcedureRegistry registry;
  registerAfipRegimesProcedures(registry);
  // The host finds the procedure by this exact text, so the name must stay the same in the
  // registration and in its callers.
  const ExportedEntry* entry = registry.find("Export:Reten_SegSocial");
  // ASSERT ends the test on a null entry, which the next check would otherwise dereference.
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->procedure, &Export_Reten_SegSocial);
}

}  // namespace
}  // namespace tolv
