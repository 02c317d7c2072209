// Reg_Info_Vtas_Compras_csv as a window: the selection it runs and what
// narrows it (voucher types, business unit, period, state), where the four
// files land, the remembered options, and the runs that must not pass for a
// good one (a refused statement, an old file that cannot be replaced).
#include "afip_info/reg_info_vtas_compras_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "tests/afip_info/reg_info_csv_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// Plays the window with scripted input over vouchers stored in the test database, then reads back
// the query text, the files, the message boxes and the global response. A test adds its vouchers,
// fills the tag sets or the global business unit, and starts the export with run, or with play
// when it needs its own script or must inspect the procedure afterwards. Tag sets, globals and
// remembered options carry over from one run to the next within a test, so the order of runs
// matters and a step that needs a clean choice must clear or set it.
class RegInfoWindowTest : public RegInfoCsvTest {
 protected:
  // The voucher numbers of the sales file, by their last 3 digits.
  std::vector<std::string> salesNumbers() const {
    // Voucher number 2 is expected as "002": substr(17) skips the first 17 characters of the
    // number field. A field shorter than that makes substr throw, so a malformed number fails the
    // test. The order is that of the lines in the file.
    std::vector<std::string> found;
    for (const Row& r : sales()) found.push_back(r[3].substr(17));
    return found;
  }
};

// ---------------------------------------------------------------- the selection

TEST_F(RegInfoWindowTest, TheSelectionNamesTheRangeTheBooksTheChosenTypesAndTheUnit) {
  tagSet(kVoucherTypeTagSet).add("FA");
  tagSet(kVoucherTypeTagSet).add("NCA");
  GLO_ID_UNID_NEGOCIO = "CENTRAL";
  run("V", {{"Loc:FiltrarTipo", "1"}});
  // The upper bound is the day after the range's last day, compared with <, so March 31 gives
  // '20240401' and the whole last day counts. The types appear in the order they were tagged, each
  // in quotes.
  EXPECT_EQ(GLO_QUERY,
            " Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And "
            "c.Periodo_Iva >= '20240301' AND c.Periodo_Iva < '20240401' AND T.Compromete_FACTURA in (1,-1) AND "
            "T.Compromete_Impuestos in (1,-1) AND C.Id_Estado_Cbte <>3 AND C.Id_Tipo_Cbte IN('FA','NCA') AND "
            "T.Id_Unid_Negocio = 'CENTRAL' ORDER BY C.Periodo_Iva");

  // Ticked with no type chosen (the box is remembered): no type condition.
  GLO_ID_UNID_NEGOCIO = "";
  // The previous run left the type box ticked, and this run does not set it again. With FA and NCA
  // still tagged, their condition would come back into the purchases query.
  tagSet(kVoucherTypeTagSet).clear();
  tagSet(kSupplierTagSet).add("2");
  // A range of one day: from and to are both March 1, which gives >= '20240301' and < '20240302'.
  // A purchases run tests Compromete_COMPRAS where a sales run tests Compromete_FACTURA, and
  // supplier ids enter the list without quotes.
  run("C", {{"Loc:FiltrarProveedores", "1"}}, kMarch1, kMarch1);
  EXPECT_EQ(GLO_QUERY,
            " Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And "
            "c.Periodo_Iva >= '20240301' AND c.Periodo_Iva < '20240302' AND T.Compromete_COMPRAS in (1,-1) AND "
            "T.Compromete_Impuestos in (1,-1) AND C.Id_Estado_Cbte <>3  AND C.ID_PROVEEDOR NOT IN(2) "
            "ORDER BY C.Periodo_Iva");
}

TEST_F(RegInfoWindowTest, OnlyVouchersOfTheRangeBooksAndStatesAreExported) {
  // Each rejected row departs from the accepted ones in one respect only, so a wrong result points
  // to a single condition.
  struct Case {
    std::string type;
    DayNumber period;
    int16_t state;
    bool exported;
  } cases[] = {
      {"FA", kMarch1, 16, true},
      {"NCA", makeDate(3, 31, 2024), 1, true},    // a credit note, on the range's last day, another state
      {"FA", makeDate(2, 29, 2024), 16, false},   // before the range
      {"FA", makeDate(4, 1, 2024), 16, false},    // after it
      {"FA", kMarch10, 3, false},                 // state 3
      {"RM", kMarch10, 16, false},                // moves no tax book
      {"FAC", kMarch10, 16, false},               // a purchase
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    Voucher v = usualVoucher();
    // The row's position serves as both transaction id and voucher number, so a row exported by
    // mistake names itself: the state 3 row would show up as "005".
    v.idTrans = n, v.number = n, v.type = c.type, v.periodoIva = c.period, v.state = c.state;
    addVoucher(v);
  }
  run("V");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002"}));
}

TEST_F(RegInfoWindowTest, TheTypeFilterAppliesOnlyWithItsBoxTicked) {
  Voucher fa = usualVoucher();
  fa.idTrans = 1, fa.number = 1;
  Voucher fb = usualVoucher();
  // The selection sorts by Periodo_Iva alone, so vouchers of the same period would have no
  // guaranteed order. A period of its own keeps the expected list stable.
  fb.idTrans = 2, fb.number = 2, fb.type = "FB", fb.periodoIva = makeDate(3, 2, 2024);
  for (const Voucher& v : {fa, fb}) addVoucher(v);

  // Chosen in the picker, which offers the sales types that move the tax books.
  RegInfoVtasComprasCsv procedure;
  // The type must be picked before ?Pause is pressed, because that button starts the run of a
  // window that opens paused.
  ScriptedUser script = scriptFor("V");
  script.set("Loc:FiltrarTipo", "1")
      .press("Elegir Tipos de Cbtes.")
      .pickRow("FB")
      .press("?Pause");
  play(procedure, script);
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"002"}));
  // The picker stores its choice in the same tag set that other tests fill directly, so both ways
  // lead to the same filter.
  EXPECT_EQ(tagSet(kVoucherTypeTagSet).ids(), (std::vector<std::string>{"FB"}));

  // FB is still tagged here, so only the box differs from the run before. It has to be set to 0
  // explicitly because the tick is remembered.
  run("V", {{"Loc:FiltrarTipo", "0"}});  // the types chosen before do not count
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002"}));

  tagSet(kVoucherTypeTagSet).clear();
  run("V", {{"Loc:FiltrarTipo", "1"}});  // none chosen: no condition
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002"}));
}

TEST_F(RegInfoWindowTest, TheBusinessUnitRestrictsTheTypesAndEntersQuoted) {
  // The last argument ties the type to a business unit. The unit condition is on the voucher's
  // type, T.Id_Unid_Negocio, not on the voucher itself.
  addType("FU", "01", 1, 0, 1, "CENTRAL");
  Voucher central = usualVoucher();
  central.idTrans = 1, central.number = 1, central.type = "FU";
  Voucher other = usualVoucher();
  other.idTrans = 2, other.number = 2, other.type = "FO", other.periodoIva = makeDate(3, 2, 2024);
  Voucher none = usualVoucher();
  none.idTrans = 3, none.number = 3, none.periodoIva = makeDate(3, 3, 2024);
  for (const Voucher& v : {central, other, none}) addVoucher(v);

  // The trailing blanks are deliberate: a padded unit must still match the type stored with
  // "CENTRAL".
  GLO_ID_UNID_NEGOCIO = "CENTRAL   ";
  run("V");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001"}));

  GLO_ID_UNID_NEGOCIO = "";
  run("V");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002", "003"}));

  // A unit with a quote stays one text: it matches no type and opens nothing.
  GLO_ID_UNID_NEGOCIO = "X' OR '1'='1";
  run("V");
  EXPECT_TRUE(sales().empty());
  // Each quote inside the value is doubled. Left single, the first would close the text, and OR
  // '1'='1' would become a condition that is true for every row, so the sales file would not be
  // empty.
  EXPECT_NE(GLO_QUERY.find("T.Id_Unid_Negocio = 'X'' OR ''1''=''1'"), std::string::npos) << GLO_QUERY;
  // Without an error box, the empty file comes from a query that ran and matched nothing, not from
  // a refused statement.
  EXPECT_TRUE(boxes("Error").empty());
}

TEST_F(RegInfoWindowTest, ASalesRunIgnoresTheSupplierExclusion) {
  Voucher v = usualVoucher();
  // The voucher carries the very supplier tagged for exclusion, so it would vanish if a sales run
  // applied that filter.
  v.idTrans = 1, v.number = 1, v.supplier = 2;
  addVoucher(v);
  tagSet(kSupplierTagSet).add("2");
  run("V", {{"Loc:FiltrarProveedores", "1"}});
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001"}));
  EXPECT_EQ(GLO_QUERY.find("ID_PROVEEDOR"), std::string::npos);
}

// ---------------------------------------------------------------- the window

TEST_F(RegInfoWindowTest, TheWindowOpensPausedAndNamesItsProcedure) {
  RegInfoVtasComprasCsv procedure;
  ScriptedUser script;
  // The script never presses ?Pause, so the window opens, answers the key and closes without
  // starting the export.
  script.key("Ctrl+1");
  play(procedure, script);

  EXPECT_EQ(user_.transcript().front().printLine(), "window: Control Regimen Informativo de Compras y Ventas");
  bool identity = false;
  // Only the start of the message is compared, and one match among all the messages is enough.
  for (const TranscriptEntry& e : messages(user_))
    identity = identity || e.text.find("Procedimiento: Reg_Info_Vtas_Compras_csv - Aplicación: TOLV") == 0;
  EXPECT_TRUE(identity);
  EXPECT_EQ(procedure.window().text(procedure.PauseButton), "Comenzar");
  // A window closed before its start writes nothing and asks nothing.
  EXPECT_FALSE(fs::exists(outputFile("Ventas.csv")));
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
}

TEST_F(RegInfoWindowTest, APeriodFillsAnEmptyRangeWithItsMonthOnly) {
  RegInfoVtasComprasCsv procedure;
  ScriptedUser script;
  // Dates are typed as day numbers. The first period fills the empty range with February 1 to 29,
  // 2024 being a leap year; the second finds the range filled and changes only Loc_Periodo.
  script.set("Loc:Periodo", std::to_string(makeDate(2, 14, 2024))).set("Loc:Periodo", std::to_string(kMarch10));
  play(procedure, script);
  EXPECT_EQ(procedure.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(procedure.Loc_FechaHasta, makeDate(2, 29, 2024));
  EXPECT_EQ(procedure.Loc_Periodo, kMarch10);
}

TEST_F(RegInfoWindowTest, TheSixOptionsAreRememberedButNotTheSupplierBox) {
  {
    RegInfoVtasComprasCsv procedure;
    ScriptedUser script;
    script.set("Loc:Tipo_Proceso", "C")
        .set("Loc:Periodo", std::to_string(kMarch10))
        .set("Loc:FiltrarTipo", "1")
        .set("Loc:GuardarLocal", "1")
        .set("Loc:FiltrarProveedores", "1");
    play(procedure, script);
  }
  // The first window is destroyed at the end of its block and this one gets no input, so the
  // values checked below can only come from the stored options. The two dates were never typed:
  // they were derived from the period and stored with the rest.
  RegInfoVtasComprasCsv procedure;
  ScriptedUser nothing;
  play(procedure, nothing);
  EXPECT_EQ(procedure.Loc_Tipo_Proceso, "C");
  EXPECT_EQ(procedure.Loc_Periodo, kMarch10);
  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(procedure.Loc_FechaHasta, kMarch31);
  EXPECT_EQ(procedure.Loc_FiltrarTipo, 1);
  EXPECT_EQ(procedure.Loc_GuardarLocal, 1);
  EXPECT_EQ(procedure.Loc_FiltrarProveedores, 0);
  EXPECT_EQ(FetchUserVar(std::string(kProcedureName), "Loc:FechaHasta", 1, 0), std::to_string(kMarch31));
}

// ---------------------------------------------------------------- the files

TEST_F(RegInfoWindowTest, TheFilesLandInTheTemporaryFolderOrBesideTheSystem) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  Voucher p = purchase(2, 2);
  addVoucher(p);

  run("V");
  EXPECT_EQ(lines("Ventas.csv").size(), 1u);
  EXPECT_EQ(lines("Ventas_Alicuotas.Csv").size(), 1u);
  EXPECT_TRUE(fs::exists(outputFile("Archivo.CSV")));  // the writer's own, empty
  EXPECT_EQ(fs::file_size(outputFile("Archivo.CSV")), 0u);
  run("C");
  EXPECT_EQ(lines("Compras.Csv").size(), 1u);
  EXPECT_EQ(lines("Compras_Alicuotas.Csv").size(), 1u);

  // The procedure is kept here, instead of calling run, so that its window text and its writer can
  // be read after the run.
  RegInfoVtasComprasCsv procedure;
  runWith(procedure, "V", {{"Loc:GuardarLocal", "1"}});
  EXPECT_EQ(procedure.window().text(procedure.controlNamed("Loc:GuardarLocal")),
            "Guardar Archivos en la Carpeta del Sistema: " + currentDirectory());
  EXPECT_EQ(linesOf((folder_ / "Ventas.csv").string()).size(), 1u);
  EXPECT_EQ(linesOf((folder_ / "Ventas_Alicuotas.Csv").string()).size(), 1u);
  // The writer keeps the name of the last file it worked on, which is the rates file, so its path
  // shows the current folder form for the local option.
  EXPECT_EQ(procedure.Writer.FILENAME, ".\\Ventas_Alicuotas.Csv");
  run("C", {{"Loc:GuardarLocal", "1"}});
  EXPECT_EQ(linesOf((folder_ / "Compras.Csv").string()).size(), 1u);
  EXPECT_EQ(linesOf((folder_ / "Compras_Alicuotas.Csv").string()).size(), 1u);
}

TEST_F(RegInfoWindowTest, ARunWithoutVouchersLeavesBothFilesEmptyAndANewRunReplacesTheOld) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  run("V");
  ASSERT_EQ(lines("Ventas.csv").size(), 1u);

  // April has no vouchers. The files must exist with size 0, which shows that the line from March
  // was replaced and not merely left alone, and the run still counts as completed.
  run("V", {}, makeDate(4, 1, 2024), makeDate(4, 30, 2024));
  for (const char* name : {"Ventas.csv", "Ventas_Alicuotas.Csv"}) {
    ASSERT_TRUE(fs::exists(outputFile(name))) << name;
    EXPECT_EQ(fs::file_size(outputFile(name)), 0u) << name;
  }
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(RegInfoWindowTest, WithoutAProcessNothingIsWritten) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  run("");
  for (const char* name : {"Ventas.csv", "Ventas_Alicuotas.Csv", "Compras.Csv", "Compras_Alicuotas.Csv"})
    EXPECT_FALSE(fs::exists(outputFile(name))) << name;
}

// ---------------------------------------------------------------- runs that must not pass for good ones

TEST_F(RegInfoWindowTest, ARefusedSelectionIsShownAndTheRunDoesNotComplete) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // The selection tests this column, so dropping it makes the engine refuse the statement while
  // the tables and the voucher remain in place.
  ASSERT_EQ(SQL.EXEC("ALTER TABLE Cbtes_Tipos DROP COLUMN Compromete_Impuestos"), 0);
  run("V");

  std::vector<std::string> shown = boxes("Error");
  ASSERT_EQ(shown.size(), 1u);
  // rfind with position 0 tests the start of the text only; what follows the bar is left open.
  EXPECT_EQ(shown[0].rfind("No se pudieron leer los comprobantes a informar.|", 0), 0u) << shown[0];
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  EXPECT_FALSE(fs::exists(outputFile("Ventas_Alicuotas.Csv")));
}

TEST_F(RegInfoWindowTest, AnOldFileThatCannotBeReplacedStopsTheRun) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // A folder of that name cannot be removed like a file.
  fs::create_directories(outputFile("Ventas_Alicuotas.Csv") + "/held");
  ScriptedUser script = scriptFor("V");
  // The retry meets the same obstacle and brings up a second, identical box, and the second answer
  // ends the run. That is why two boxes are expected.
  script.press("?Pause")
      .answer(1)   // retry
      .answer(2);  // give up
  RegInfoVtasComprasCsv procedure;
  play(procedure, script);

  std::vector<std::string> shown = boxes("Error");
  ASSERT_EQ(shown.size(), 2u);
  // The qualified name reaches the free function, which also takes the local folder flag, instead
  // of the fixture's member of the same name.
  EXPECT_EQ(shown[0], "No se pudo eliminar el archivo " + regime::outputFile(kSalesRatesFile, false) +
                          ".|Si lo tiene abierto, ciérrelo y presione Reintentar.");
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  // The sales file is complete although the run is cancelled, because it is written before the
  // rates file is replaced. A cancelled run can therefore leave one new file behind.
  EXPECT_EQ(lines("Ventas.csv").size(), 1u);
}

}  // namespace
}  // namespace tolv::regime::testing
