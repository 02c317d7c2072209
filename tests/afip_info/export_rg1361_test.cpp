// Export:RG_1361_2002 as a window: its options restored and saved, the
// period that fills the range, the type filter and its check box, the
// builders of each mode and where their files land; the voucher selection
// as the statement it runs.
#include "afip_info/export_rg1361.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/afip_info/rg1361_run_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace rg1361::testing;
using rg1361::Book;
using rg1361::voucherSelection;

TEST(Rg1361Selection, TheStatementOfEachBookWithAndWithoutTypes) {
  const std::string tables =
      " SELECT A.Id_trans FROM Cbtes A,Empresas_Suc B,Valores_Monedas C,Iva D,Cbtes_Tipos E  WHERE A.Id_Sucursal = "
      "B.Id_Sucursal AND A.Id_Moneda = C.Id_Moneda  AND A.Id_Iva = D.Id_Iva AND A.Id_Tipo_Cbte = E.Id_Tipo_Cbte  ";
  const std::string order = " ORDER BY A.Fecha,E.Id_Tributario,B.Sucursal_Nro,A.Comprobante_Nro";
  EXPECT_EQ(voucherSelection(kMarch1, kMarch31, Book::Sales, ""),
            tables + "AND A.Periodo_Iva >= '20240301' AND A.Periodo_Iva < '20240401'"
                     " AND E.Compromete_Factura IN (1,-1)  AND E.Compromete_Impuestos IN (1,-1)" + order);
  EXPECT_EQ(voucherSelection(kMarch1, makeDate(12, 31, 2023), Book::Purchases, "IN('FA','O''X')  "),
            tables + "AND A.Periodo_Iva >= '20240301' AND A.Periodo_Iva < '20240101'"
                     " AND E.Compromete_Compras IN (1,-1)  AND E.Compromete_Impuestos IN (1,-1)"
                     " AND A.Id_Tipo_Cbte IN('FA','O''X')" + order);
  // Empty dates compare below every voucher date.
  EXPECT_EQ(voucherSelection(0, 0, Book::Sales, ""),
            tables + "AND A.Periodo_Iva >= '' AND A.Periodo_Iva < ''"
                     " AND E.Compromete_Factura IN (1,-1)  AND E.Compromete_Impuestos IN (1,-1)" + order);
}

TEST(Rg1361Selection, FileNamesTakeThePeriodsYearAndMonth) {
  EXPECT_EQ(rg1361::fileName(".\\Ventas_", makeDate(3, 17, 2024)), ".\\Ventas_202403.txt");
  EXPECT_EQ(rg1361::fileName("Detalle_", makeDate(12, 1, 1999)), "Detalle_199912.txt");
}

class ExportRg1361Test : public Rg1361RunTest {
 protected:
  // A call on a procedure object the test can look into afterwards.
  void runOn(ExportRG1361& procedure, const std::function<void(ScriptedUser&)>& actions) {
    user_ = ScriptedUser();
    actions(user_);
    UserScope scope(user_);
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }
  // The .txt files of the current folder.
  static std::vector<std::string> textFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void addSales() {
    Voucher sale = usualVoucher();
    sale.idTrans = 1, sale.number = 1;
    Voucher credit = usualVoucher();
    credit.idTrans = 2, credit.type = "NCA", credit.number = 2;
    Voucher other = usualVoucher();
    other.idTrans = 3, other.type = "FB", other.number = 3;
    Voucher purchase = usualVoucher();
    purchase.idTrans = 4, purchase.type = "FC", purchase.number = 4;
    for (const Voucher& v : {sale, credit, other, purchase}) addVoucher(v);
  }
};

TEST_F(ExportRg1361Test, TheWindowOpensWithItsInstructionsAndFolderAndNoModeTheFirstTime) {
  ExportRG1361 procedure;
  runOn(procedure, [](ScriptedUser&) {});

  EXPECT_EQ(procedure.window().caption(), "Processing Records");
  EXPECT_EQ(procedure.Loc_Tipo, "");
  EXPECT_EQ(procedure.Loc_Path, currentDirectory());
  EXPECT_EQ(charLength(procedure.Loc_Instrucciones), 720u);
  EXPECT_EQ(procedure.Loc_Instrucciones.substr(0, 15), "Requisitos:\r\n\r\n");
  EXPECT_EQ(procedure.Loc_Instrucciones.substr(procedure.Loc_Instrucciones.size() - 12), "distancia.\r\n");
  EXPECT_EQ(procedure.Navigation, 1);
  EXPECT_FALSE(procedure.window().control(procedure.window().resolveControl("Filtro por Tipo de Comprobante")).enabled);
  EXPECT_EQ(procedure.window().text(procedure.PauseButton), "Comenzar");
}

TEST_F(ExportRg1361Test, WithoutAModeTheRunWritesNoFileButTheWritersOwn) {
  addSales();
  run({.tipo = "", .periodo = kMarch1});
  EXPECT_EQ(textFiles(), std::vector<std::string>{});
  EXPECT_EQ(fileText(temp_ + "/Norvalis/Registracion-Electronica.txt"), "");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ExportRg1361Test, TheOptionsOfOneCallAreTheNextCallsStart) {
  addSales();
  // The first call only sets the options; the second starts at once.
  run({.tipo = "R", .periodo = makeDate(3, 15, 2024), .desde = kMarch1, .hasta = kMarch31}, {}, false);
  EXPECT_EQ(textFiles(), std::vector<std::string>{});

  ExportRG1361 procedure;
  runOn(procedure, [](ScriptedUser& user) { user.press("?Pause"); });
  EXPECT_EQ(procedure.Loc_Tipo, "R");
  EXPECT_EQ(procedure.Loc_Periodo, makeDate(3, 15, 2024));
  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(procedure.Loc_FechaHasta, kMarch31);
  EXPECT_EQ(fileLines("Ventas_202403.txt").size(), 4u);
  EXPECT_EQ(fileLines("Compras_202403.txt").size(), 2u);
  EXPECT_EQ(fileText("Registracion-Electronica.txt"), "");
}

TEST_F(ExportRg1361Test, ThePeriodFillsAnEmptyRangeAndLeavesAFilledOneAlone) {
  ExportRG1361 procedure;
  runOn(procedure, [](ScriptedUser& user) { user.set("Loc:Periodo", std::to_string(makeDate(2, 10, 2024))); });
  EXPECT_EQ(procedure.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(procedure.Loc_FechaHasta, makeDate(2, 29, 2024));

  // The next call restores February's range; a new period changes only the
  // year and month of the files.
  addSales();
  ExportRG1361 again;
  runOn(again, [](ScriptedUser& user) {
    user.set("Loc:Periodo", std::to_string(kMarch10)).set("Loc:Tipo", "R").press("?Pause");
  });
  EXPECT_EQ(again.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(again.Loc_FechaHasta, makeDate(2, 29, 2024));
  EXPECT_EQ(fileLines("Ventas_202403.txt").size(), 1u);  // March's vouchers are outside February's range
}

TEST_F(ExportRg1361Test, TheChosenTypesApplyToEveryFileEvenAfterTheBoxIsCleared) {
  addSales();
  run({}, [](ScriptedUser& user) {
    user.press("Loc:FiltrarTipo").press("Filtro por Tipo de Comprobante").pickRow("FB").pickRow("FA");
    user.press("Loc:FiltrarTipo");  // clears the box: the button is disabled, the list stays
  });
  const std::vector<std::string> sales = fileLines("Ventas_202403.txt");
  ASSERT_EQ(sales.size(), 3u);
  EXPECT_EQ(voucherColumn(sales[0], 6) + voucherColumn(sales[1], 6), "00000001" "00000003");
  // The purchases file is restricted to the same (sales) types.
  EXPECT_EQ(fileLines("Compras_202403.txt").size(), 1u);
}

TEST_F(ExportRg1361Test, TheDuplicatesHeaderIsTheRegistrationsSalesFileUnderAnotherName) {
  addSales();
  run({.tipo = "D"});
  const std::string header = fileText("Cabecera_202403.txt");
  EXPECT_FALSE(fileExists("Ventas_202403.txt"));
  EXPECT_FALSE(fileExists("Compras_202403.txt"));
  run({.tipo = "R"});
  EXPECT_EQ(fileText("Ventas_202403.txt"), header);
  EXPECT_EQ(fileLines("Ventas_202403.txt").size(), 4u);
  // The other mode's files are left as they were.
  EXPECT_EQ(fileText("Cabecera_202403.txt"), header);
}

TEST_F(ExportRg1361Test, WithoutAPeriodTheRunDoesNotStart) {
  addSales();
  ExportRG1361 procedure;
  runOn(procedure, [](ScriptedUser& user) {
    user.set("Loc:Tipo", "R").set("Loc:FechaDesde", std::to_string(kMarch1)).set("Loc:FechaHasta",
                                                                                   std::to_string(kMarch31));
    user.press("?Pause");
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{"Falta completar el período a exportar."});
  EXPECT_EQ(textFiles(), std::vector<std::string>{});
  EXPECT_EQ(procedure.PAUSED, 1);
}

TEST_F(ExportRg1361Test, AFileThatCannotBeOpenedIsReportedAndTheNextBuilderRuns) {
  addSales();
  std::filesystem::create_directory("Ventas_202403.txt");
  run();
  const std::vector<std::string> shown = boxes();
  EXPECT_EQ(shown, std::vector<std::string>{"No se pudo abrir el archivo de exportación.|Archivo: .\\Ventas_202403.txt"});
  EXPECT_EQ(fileLines("Compras_202403.txt").size(), 2u);
  EXPECT_TRUE(std::filesystem::is_directory("Ventas_202403.txt"));
}

// Writes to /dev/full fail as on a full disk; the lines are buffered, so the
// failure shows when the builder leaves its file.
TEST_F(ExportRg1361Test, LinesThatNeverReachTheFileEndTheRunWithTheErrorBox) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  ExportRG1361 procedure;
  UserScope scope(user_);
  GLO_ARCHIVOASCII = "/dev/full";
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
  ARC.RECORD = "1";
  ACCESS_ARCHIVOASCII.Add();
  EXPECT_THROW(procedure.restoreOutput(), ExportWriteError);
  EXPECT_EQ(boxes(), std::vector<std::string>{"No se pudo escribir en el archivo de exportación.|Archivo: /dev/full"});
  // The text file is left open under its idle name.
  EXPECT_EQ(GLO_ARCHIVOASCII, "Registracion-Electronica.txt");
  EXPECT_TRUE(ACCESS_ARCHIVOASCII.IsOpen());
  ACCESS_ARCHIVOASCII.Close();
}

}  // namespace
}  // namespace tolv
