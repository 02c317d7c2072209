// Export:Planilla:Anmat run as a person runs it: one fixture of January's
// traceability movements loaded into the list, sorted and pruned, written as
// the ANMAT sheet and handed to a stand-in Torvisk, or written as the
// provider's three files; the Norvatrek road; statements the database
// refuses. The outside programs are small shell scripts in the test's folder
// that write down what they receive.
#include "health/export_planilla_anmat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

using Lines = std::vector<std::string>;

const DayNumber kJanuary1 = makeDate(1, 1, 2024);
const DayNumber kJanuary31 = makeDate(1, 31, 2024);

// The four movements of the sheet, in the load's order (by delivery note),
// loaded on 2 April 2024 at 10:30.
const std::string kReturnLine =
    "02/04/2024;10:30;7790000000101;30711111113;7798000000017;30712345671;A000300000009;;30/06/2025;7792222222222;"
    "L-201;S9;2;";
const std::string kSaleLine1 =
    "02/04/2024;10:30;7798000000017;30712345671;7790000000101;30711111113;A000300001234;;05/03/2025;7791111111111;"
    "L|100;S1;1;";
const std::string kSaleLine2 =
    "02/04/2024;10:30;7798000000017;30712345671;7790000000101;30711111113;A000300001234;;05/03/2025;7791111111128;"
    "L|100;S1;1;";
const std::string kDeliveryLine =
    "02/04/2024;10:30;7798000000017;30712345671;7790000000299;20222222223;R000300000045;;;7792222222222;;B200;21;";

class ExportPlanillaAnmatTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany("Droguería Central S.A.", "30712345671");
    setMode(0);
    addMovements();
  }

  // The parameters the window reads, with EXP_VERIFARMA at `mode`.
  static void setMode(int mode) {
    reloadParams();
    testing::cacheParam("EXP_VERIFARMA", mode);
    testing::cacheTextParam("GLN_Informante", "7798000000017");
    testing::cacheTextParam("Anmat_User", "farmacia central");
    testing::cacheTextParam("Anmat_Clave", "s3cr3t;x");
    testing::cacheParam("Browse_Alto_Fila", 0);
  }

  // January's vouchers: a sale (a product with two barcodes, its lote
  // holding a ';'), a delivery note to a client's delivery branch (a line
  // known by its batch alone), a credit note (a return, its serial number
  // ending in a carriage return), a return of type RECU and a stock
  // adjustment of client 436 (no CUIT), and what must stay out: a line
  // without serial or batch, a product without ANMAT number, one without
  // barcode, a cancelled voucher, a REMU, a type that moves no stock and a
  // voucher of February. Older lines of the same batches feed the back-fill.
  static void addMovements() {
    execute("INSERT INTO Empresas_Suc (Id_Sucursal, Sucursal_Nro) VALUES (1, 3)");
    execute(
        "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Letra, Id_Sucursal, Compromete_Factura, Compromete_Remitos,"
        " Compromete_Stock, Id_Anmat) VALUES ('FCA', 'A', 1, 1, 0, -1, '1'), ('REM', 'R', 1, 0, 1, -1, '5'),"
        " ('NCA', 'A', 1, -1, 0, 1, '2'), ('RECU', 'R', 1, 0, 0, 1, '3'), ('AJU', 'X', 1, 0, 0, 1, '4'),"
        " ('REMU', 'R', 1, 0, 1, -1, '9'), ('PED', 'P', 1, 1, 0, 0, '8')");
    execute(
        "INSERT INTO Clientes (Id_Cliente, CUIT, Nro_Anmat, Id_Anmat, Razon_Social, Direccion, Localidad_Descrip,"
        " Telefono) VALUES (10, '30711111113', '7790000000101', '11', 'Farmacia Sol', 'Av. Corrientes 1234', 'CABA',"
        " '4111-2222'), (20, '20222222223', '7790000000202', '21', 'Clínica Norte', 'Ruta 8', 'Pilar', '0230-444'),"
        " (436, '', '7791234567890', '31', 'Hospital Sur', 'Calle 1', 'Lanús', '')");
    execute(
        "INSERT INTO Clientes_Suc (Id_Cliente, Nro, GLN, Direccion, Localidad, Telefono)"
        " VALUES (20, 1, '7790000000299', 'Ruta 8, km 50', 'Pilar', '0230-555')");
    execute(
        "INSERT INTO Productos (Id_Producto, Nro_Anmat) VALUES ('P1', 'A1'), ('P2', 'A2'), ('P3', ''), ('P4', 'A4')");
    execute(
        "INSERT INTO Productos_Cbarras (Id_Producto, Cod_Barra) VALUES ('P1', '7791111111111'),"
        " ('P1', '7791111111128'), ('P2', '7792222222222'), ('P3', '7793333333333')");
    execute(
        "INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Estado_Cbte, Fecha, Id_Cliente, Suc_Destina,"
        " Cuit, Destinatario, Remito_Nro) VALUES"
        " (1, 'FCA', 1234, 1, '2024-01-10', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (2, 'REM', 77, 1, '2024-01-12', 20, 1, '20222222223', 'Clínica Norte, S.A.', '45'),"
        " (3, 'NCA', 9, 1, '2024-01-20', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (4, 'RECU', 5, 1, '2024-01-25', 436, 0, '', 'Hospital Sur', '6'),"
        " (5, 'FCA', 1240, 1, '2024-01-31', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (6, 'FCA', 1241, 3, '2024-01-31', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (7, 'REMU', 1, 1, '2024-01-31', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (8, 'PED', 2, 1, '2024-01-31', 10, 0, '30711111113', 'Farmacia Sol', ''),"
        " (9, 'AJU', 15, 1, '2024-01-15', 436, 0, '', 'Hospital Sur', ''),"
        " (10, 'FCA', 1250, 1, '2024-02-01', 10, 0, '30711111113', 'Farmacia Sol', '')");
    execute(
        "INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Lote, Serie, Analisis, Fecha_Venc, Cantidad)"
        " VALUES (1, 1, 'P1', 'l;100', 'S1', 'B100', '2025-03-05', 2), (1, 2, 'P3', 'X', 'S3', 'B300', NULL, 1),"
        " (2, 1, 'P2', '', '', 'B200', NULL, 5),"
        " (3, 1, 'P2', 'L-201', 's9' || char(13), 'B201', '2025-06-30', 1),"
        " (4, 1, 'P2', 'L-202', '', 'B202', '2023-01-15', 3),"
        " (5, 1, 'P4', 'L-400', 'S4', 'B400', NULL, 1), (5, 2, 'P1', 'L-300', '', '', NULL, 1),"
        " (6, 1, 'P2', 'L-600', 'S6', 'B600', NULL, 1), (7, 1, 'P2', 'L-700', 'S7', 'B700', NULL, 1),"
        " (8, 1, 'P2', 'L-800', 'S8', 'B800', NULL, 1), (9, 1, 'P2', 'l-500', '', 'b500', '2026-12-01', 100.75),"
        " (10, 1, 'P2', 'L-900', 'S10', 'B900', NULL, 1),"
        " (89, 1, 'P2', 'L-199', '', 'B200', '2025-01-01', 1), (90, 1, 'P2', 'L-200', '', 'B200', '2025-09-09', 1),"
        " (91, 1, 'P2', '', '', 'B200', '2027-01-01', 1), (92, 1, 'P2', 'L-202', '', 'B202', '2026-02-28', 1)");
  }

  // An executable stand-in for an outside program in the working folder: it
  // writes its arguments, one a line between brackets, to `<name>.args`,
  // and copies the file named by its argument `copyArgument` (the system's
  // backslashes read as slashes) to `<name>.received`.
  static void writeProgram(const std::string& name, int copyArgument = 0) {
    std::ofstream script(name);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << name << ".args'; done\n";
    if (copyArgument > 0)
      script << "cp \"$(printf '%s' \"$" << copyArgument << "\" | tr '\\\\' '/')\" '" << name << ".received'\n";
    script.close();
    ::chmod(name.c_str(), 0755);
  }
  static Lines programArguments(const std::string& name) {
    std::ifstream in(name + ".args");
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Loads January with the procedure's window and then does `then`.
  bool loadAnd(ExportPlanillaAnmat& procedure, const std::function<void(ScriptedUser&)>& then = {}) {
    return run(
        procedure,
        [&](ScriptedUser& u) {
          typeRange(u, kJanuary1, kJanuary31);
          u.press("?CARGAR");
          if (then) then(u);
        },
        false);
  }

  static Lines fileLines(const std::string& name) { return readLines(name).value_or(Lines{"<no file " + name + ">"}); }

  // Everything the user was shown, one entry a line.
  std::string shown() const { return user_.printTranscript(); }
};

TEST_F(ExportPlanillaAnmatTest, TheSheetHoldsTheListAndTorviskReceivesIt) {
  writeProgram("Torvisk", 3);
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO"); });

  const Lines sheet = fileLines("Planilla_Anmat.csv");
  EXPECT_EQ(sheet, (Lines{kReturnLine, kSaleLine1, kSaleLine2, kDeliveryLine}));
  // One argument per value: the user name keeps its blank, the password its ';'.
  EXPECT_EQ(programArguments("Torvisk"), (Lines{"[farmacia central]", "[s3cr3t;x]", "[.\\Planilla_Anmat.csv]"}));
  EXPECT_EQ(fileText("Torvisk.received"), fileText("Planilla_Anmat.csv"));
  EXPECT_EQ(boxes("Proceso listo para comenzar"),
            Lines{"Controle que el archivo se haya generado y para conectar con la Anmat, presione OK"});
  EXPECT_EQ(boxes("1"), Lines{".\\Torvisk \"farmacia central\" ******** .\\Planilla_Anmat.csv"});
  EXPECT_EQ(shown().find("s3cr3t"), std::string::npos) << shown();
  EXPECT_TRUE(boxes().empty()) << shown();
}

TEST_F(ExportPlanillaAnmatTest, TheFileIsWrittenInCodePage1252) {
  writeProgram("Torvisk");
  execute("UPDATE Cbtes_Items SET Lote = 'lñ-1' WHERE Id_Trans = 3");
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO"); });
  const std::optional<std::string> bytes = readFileBytes("Planilla_Anmat.csv");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->find(";L\xD1-1;"), std::string::npos) << *bytes;
}

TEST_F(ExportPlanillaAnmatTest, TheUserSortsAndDeletesBeforeTheSheetIsWritten) {
  writeProgram("Torvisk");
  ExportPlanillaAnmat procedure;
  // The second row (the sale's first barcode) is deleted with the Delete
  // key; by invoice the entries order by barcode, lote, expiry and serial.
  loadAnd(procedure, [](ScriptedUser& u) { u.set("Loc:Fila", "2").key("Delete").press("?FACTURA").press("?INFO"); });
  EXPECT_EQ(fileLines("Planilla_Anmat.csv"), (Lines{kSaleLine2, kDeliveryLine, kReturnLine}));
  EXPECT_TRUE(user_.remaining().empty());
}

TEST_F(ExportPlanillaAnmatTest, ADeletedEntryComesBackWithTheNextLoad) {
  writeProgram("Torvisk");
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) {
    u.set("Loc:Fila", "1").press("?BORRAR").press("?FACTURA").press("?CARGAR").press("?INFO");
  });
  EXPECT_EQ(fileLines("Planilla_Anmat.csv"), (Lines{kReturnLine, kSaleLine1, kSaleLine2, kDeliveryLine}));
}

TEST_F(ExportPlanillaAnmatTest, TheBatchModeTakesOnlyLinesWithABatch) {
  writeProgram("Torvisk");
  // Without a batch the sale's line is left out; the adjustment has none of
  // the CUITs (the voucher's, in this mode) and is dropped in both modes.
  execute("UPDATE Cbtes_Items SET Analisis = '' WHERE Id_Trans = 1");
  setMode(1);
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO"); });
  EXPECT_EQ(fileLines("Planilla_Anmat.csv"), (Lines{kReturnLine, kDeliveryLine}));
}

TEST_F(ExportPlanillaAnmatTest, AnEmptyListWritesAnEmptySheetAndStartsNothing) {
  writeProgram("Torvisk");
  ASSERT_EQ(writeFileBytes("Planilla_Anmat.csv", "old sheet\r\n"), 0);
  ExportPlanillaAnmat procedure;
  run(procedure, [](ScriptedUser& u) { u.press("?INFO").press("?INFO").press("?REMITO"); }, false);
  EXPECT_EQ(readFileBytes("Planilla_Anmat.csv"), std::optional<std::string>(""));
  EXPECT_TRUE(programArguments("Torvisk").empty());
  EXPECT_TRUE(messages(user_).empty()) << shown();
  EXPECT_TRUE(user_.remaining().empty()) << "the window stays open";
}

TEST_F(ExportPlanillaAnmatTest, AMissingTorviskIsToldByNameAndTheListStays) {
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO").set("Loc:Fila", "1").press("?BORRAR"); });
  const Lines errors = boxes();
  ASSERT_EQ(errors.size(), 1u) << shown();
  EXPECT_EQ(errors[0].rfind("No se pudo iniciar el programa .\\Torvisk.|", 0), 0u) << errors[0];
  EXPECT_EQ(fileLines("Planilla_Anmat.csv"), (Lines{kReturnLine, kSaleLine1, kSaleLine2, kDeliveryLine}));
  // The window stayed open with its list: the deletion after the box ran.
  EXPECT_TRUE(user_.remaining().empty());
  EXPECT_EQ(procedure.Loc_Q.size(), 3u);
  EXPECT_EQ(shown().find("s3cr3t"), std::string::npos) << shown();
}

TEST_F(ExportPlanillaAnmatTest, AStatementTheDatabaseRefusesIsToldAndNothingIsHandedOn) {
  writeProgram("Torvisk");
  execute("DROP TABLE Productos_Cbarras");
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO"); });
  const Lines errors = boxes();
  ASSERT_EQ(errors.size(), 1u) << shown();
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los movimientos a informar.|", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("Productos_Cbarras"), std::string::npos) << errors[0];
  EXPECT_EQ(readFileBytes("Planilla_Anmat.csv"), std::optional<std::string>(""));
  EXPECT_TRUE(programArguments("Torvisk").empty());
}

TEST_F(ExportPlanillaAnmatTest, AFileThatRefusesItsLinesIsToldAndNothingIsReportedDone) {
  writeProgram("Torvisk");
  setMode(1);
  struct Case {
    std::string file;
    std::function<void(ScriptedUser&)> press;
  };
  const std::vector<Case> cases{
      {"Planilla_Anmat.csv", [](ScriptedUser& u) { u.press("?INFO"); }},
      {"#VF_DESPACHAR.csv", [](ScriptedUser& u) { u.answer(2).press("?VERIFARMA"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A full disk: the name stands for a device that takes no line.
    std::filesystem::create_symlink("/dev/full", c.file);
    ExportPlanillaAnmat procedure;
    loadAnd(procedure, c.press);
    const Lines errors = boxes();
    ASSERT_EQ(errors.size(), 1u) << shown();
    EXPECT_EQ(errors[0], "No se pudo escribir en el archivo de exportación.|Archivo: .\\" + c.file);
    EXPECT_TRUE(boxes("Proceso listo para comenzar").empty());
    EXPECT_TRUE(boxes("Fin Proceso").empty());
    EXPECT_TRUE(programArguments("Torvisk").empty());
    std::filesystem::remove(c.file);
  }
}

TEST_F(ExportPlanillaAnmatTest, TheStatementsTakeTheRangeBound) {
  EXPECT_EQ(anmat::rangeValues(kJanuary1, kJanuary31),
            (std::vector<db::Value>{db::Value("20240101"), db::Value("20240201")}));
  for (const std::string& text : {anmat::movementsStatement(0), anmat::movementsStatement(1), anmat::providerStatement()})
    EXPECT_NE(text.find("C.Fecha >= ? AND C.Fecha < ?"), std::string::npos) << text;
}

// ---------------------------------------------------------------- the provider's files

struct ProviderCase {
  int button;
  std::string file;
  Lines lines;
};

TEST_F(ExportPlanillaAnmatTest, EachProviderFileHoldsItsKindOfMovement) {
  const std::vector<ProviderCase> cases{
      {1, "#VF_ALTA_DE_LOTE.csv", {" 7792222222222,B500,L-500,01/12/2026,100"}},
      {2,
       "#VF_DESPACHAR.csv",
       {"7791111111111 ,B100,L;100,05/03/2025,2,,,10/01/2024,A-0003-00001234,Farmacia Sol,30711111113,7790000000101,"
        "4111-2222,Av. Corrientes 1234 CABA,10",
        "7791111111128 ,B100,L;100,05/03/2025,2,,,10/01/2024,A-0003-00001234,Farmacia Sol,30711111113,7790000000101,"
        "4111-2222,Av. Corrientes 1234 CABA,10",
        "7792222222222 ,B200,L-200,09/09/2025,5,12/01/2024,R-0003-00000045,12/01/2024,R-0003-00000077,"
        "Clínica Norte| S.A.,20222222223,7790000000299,0230-555,Ruta 8| km 50 Pilar,20"}},
      {3,
       "#VF_DEVOLUCION.csv",
       {"7792222222222 ,B201,L-201,30/06/2025,1,,,20/01/2024,A-0003-00000009,Farmacia Sol,30711111113,7790000000101,"
        "4111-2222,Av. Corrientes 1234 CABA,10",
        "7792222222222 ,B202,L-202,28/02/2026,3,25/01/2024,R-0003-00000006,25/01/2024,R-0003-00000005,Hospital Sur,"
        "77912345678,9999999999999,,Calle 1 Lanús,436"}},
  };
  setMode(1);
  for (const ProviderCase& c : cases) {
    SCOPED_TRACE(c.file);
    ExportPlanillaAnmat procedure;
    loadAnd(procedure, [&](ScriptedUser& u) { u.answer(c.button).press("?VERIFARMA"); });
    EXPECT_EQ(fileLines(c.file), c.lines);
    EXPECT_EQ(boxes("Fin Proceso"), Lines{"Proceso finalizado con éxito"});
    EXPECT_TRUE(boxes().empty()) << shown();
  }
}

TEST_F(ExportPlanillaAnmatTest, AClientWhoseCuitIsItsGlnIsReportedWithoutGln) {
  execute("UPDATE Clientes SET Nro_Anmat = CUIT WHERE Id_Cliente = 10");
  // A sale to a client without CUIT is not reported at all.
  execute("UPDATE Clientes SET CUIT = '' WHERE Id_Cliente = 20");
  execute("UPDATE Cbtes_Tipos SET Compromete_Factura = 1 WHERE Id_Tipo_Cbte = 'REM'");
  setMode(1);
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.answer(2).press("?VERIFARMA"); });
  EXPECT_EQ(fileLines("#VF_DESPACHAR.csv"),
            (Lines{"7791111111111 ,B100,L;100,05/03/2025,2,,,10/01/2024,A-0003-00001234,Farmacia Sol,30711111113,"
                   "9999999999999,4111-2222,Av. Corrientes 1234 CABA,10",
                   "7791111111128 ,B100,L;100,05/03/2025,2,,,10/01/2024,A-0003-00001234,Farmacia Sol,30711111113,"
                   "9999999999999,4111-2222,Av. Corrientes 1234 CABA,10"}));
}

TEST_F(ExportPlanillaAnmatTest, EveryEntryOfABatchTakesTheLatestLoteAndExpiry) {
  // A second line of the delivery note's batch, without lote and with an
  // expiry more than a year old; the batch's latest lines hold both.
  execute("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Lote, Serie, Analisis, Fecha_Venc, Cantidad)"
          " VALUES (2, 2, 'P2', '', '', 'b200', '2023-04-03', 7)");
  setMode(1);
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.answer(2).press("?VERIFARMA"); });
  const Lines lines = fileLines("#VF_DESPACHAR.csv");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3],
            "7792222222222 ,B200,L-200,09/09/2025,7,12/01/2024,R-0003-00000045,12/01/2024,R-0003-00000077,"
            "Clínica Norte| S.A.,20222222223,7790000000299,0230-555,Ruta 8| km 50 Pilar,20");
}

TEST_F(ExportPlanillaAnmatTest, WithoutAProviderLoadTheFileIsLeftEmptyAndTheWindowOpen) {
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.answer(2).press("?VERIFARMA").press("?REMITO"); });
  EXPECT_EQ(readFileBytes("#VF_DESPACHAR.csv"), std::optional<std::string>(""));
  EXPECT_TRUE(boxes("Fin Proceso").empty());
  EXPECT_TRUE(user_.remaining().empty());
}

TEST_F(ExportPlanillaAnmatTest, AProviderStatementTheDatabaseRefusesLeavesBothListsEmpty) {
  // The movements' statement does not read the telephone; the provider's does.
  execute("ALTER TABLE Clientes DROP COLUMN Telefono");
  setMode(1);
  ExportPlanillaAnmat procedure;
  // The error box of the load takes the first answer, the choice the second.
  loadAnd(procedure, [](ScriptedUser& u) { u.answer(1).answer(2).press("?VERIFARMA").press("?INFO"); });
  const Lines errors = boxes();
  ASSERT_EQ(errors.size(), 1u) << shown();
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los movimientos para el proveedor de trazabilidad.|", 0), 0u)
      << errors[0];
  EXPECT_EQ(readFileBytes("#VF_DESPACHAR.csv"), std::optional<std::string>(""));
  EXPECT_EQ(readFileBytes("Planilla_Anmat.csv"), std::optional<std::string>(""));
  EXPECT_TRUE(boxes("Fin Proceso").empty());
}

// ---------------------------------------------------------------- Norvatrek

TEST_F(ExportPlanillaAnmatTest, NorvatrekTakesThePlaceOfTheWindow) {
  writeProgram("Norvatrek.exe");
  setSystemSetting("DB", "Server", "srv\\sql 2019");
  setSystemSetting("DB", "User", "sa");
  setSystemSetting("DB", "Pass", "p@ss word");
  setMode(2);
  ExportPlanillaAnmat procedure;
  run(procedure, [](ScriptedUser& u) { typeRange(u, kJanuary1, kJanuary31); }, false);
  EXPECT_EQ(programArguments("Norvatrek.exe"),
            (Lines{"[srv\\sql 2019]", "[Droguería Central S.A.]", "[sa]", "[p@ss word]"}));
  for (const TranscriptEntry& e : user_.transcript()) EXPECT_NE(e.kind, TranscriptEntry::Kind::Window) << e.caption;
  EXPECT_EQ(shown(), "shell: Run .\\Norvatrek.exe ******** \"Droguería Central S.A.\" ******** ********\n");
  clearSystemSettings();
}

TEST_F(ExportPlanillaAnmatTest, WithoutTheCompanysRecordTheWindowOpensInstead) {
  writeProgram("Norvatrek.exe");
  writeProgram("Torvisk");
  setMode(2);
  GLO_ID_EMPRESA = 2;
  ExportPlanillaAnmat procedure;
  loadAnd(procedure, [](ScriptedUser& u) { u.press("?INFO"); });
  EXPECT_TRUE(programArguments("Norvatrek.exe").empty());
  EXPECT_NE(shown().find("window: Informe de Movimientos ANMAT"), std::string::npos) << shown();
  // Without the company's CUIT the returns are dropped, the sales keep a
  // blank origin CUIT; the batch mode takes the lines with a batch.
  const Lines sheet = fileLines("Planilla_Anmat.csv");
  ASSERT_EQ(sheet.size(), 3u);
  EXPECT_EQ(sheet[0],
            "02/04/2024;10:30;7798000000017;;7790000000101;30711111113;A000300001234;;05/03/2025;7791111111111;L|100;"
            "S1;1;");
}

}  // namespace
}  // namespace tolv
