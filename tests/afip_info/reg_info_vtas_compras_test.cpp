// Reg_Info_Vtas_Compras as a window: it stays shut while a perception or
// tax type is unconfigured, names its procedure and window, runs the
// selection of the numbered vouchers narrowed by the chosen types, writes
// only the files of the chosen book, in the temporary folder or beside the
// system, and is registered.
#include "afip_info/reg_info_vtas_compras.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afip_info/afip_info_procedures.h"
#include "frame/lifetime/user_vars.h"
#include "tests/afip_info/reg_info_fixed_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {
namespace {

namespace fs = std::filesystem;

class RegInfoFixedWindowTest : public RegInfoFixedTest {
 protected:
  // The voucher numbers of the sales file, by their last 3 digits.
  std::vector<std::string> salesNumbers() const {
    std::vector<std::string> found;
    for (const Fields& f : fixedSales()) found.push_back(f[3].substr(17));
    return found;
  }
};

// ---------------------------------------------------------------- the refusal to open

TEST_F(RegInfoFixedWindowTest, AnUnconfiguredPerceptionTypeKeepsTheWindowShut) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // A configured type, one without its origin, and a row without an id,
  // which is no type and is not counted.
  ASSERT_EQ(SQL.EXEC("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Tipo, Origen, Tipo_Imp) VALUES "
                     "('PIB', 'P', 'P', 'B'), ('PX', 'P', '', 'V'), ('', '', '', '')"),
            0);

  runFixed("V");
  std::vector<TranscriptEntry> shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "Existen 1 percepciones / impuestos sin configurar.|Debe corregir en Tablas / Impuestos / Tipos de "
            "Retenciones y Percepciones|para poder utilizar esta función.");
  EXPECT_EQ(shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"&Aceptar"}));
  EXPECT_FALSE(fs::exists(outputFile(std::string(fixed::kSalesFile))));
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);

  // Each unconfigured type counts, whichever of its three it lacks.
  ASSERT_EQ(SQL.EXEC("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Tipo, Origen, Tipo_Imp) VALUES "
                     "('PY', '', 'N', 'O'), ('PZ', 'P', 'N', NULL)"),
            0);
  runFixed("C");
  shown = errorBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.substr(0, shown[0].text.find('|')), "Existen 3 percepciones / impuestos sin configurar.");
  EXPECT_FALSE(fs::exists(outputFile(std::string(fixed::kPurchasesFile))));

  // The delimited form has no such check: it runs in the same database.
  run("V");
  EXPECT_EQ(lines("Ventas.csv").size(), 1u);
}

// ---------------------------------------------------------------- the window

TEST_F(RegInfoFixedWindowTest, TheWindowOpensPausedNamesItsProcedureAndRemembersItsOptions) {
  {
    RegInfoVtasCompras procedure;
    ScriptedUser script;
    script.key("Ctrl+1").set("Loc:Tipo_Proceso", "V").set("Loc:Periodo", std::to_string(kMarch10));
    script.set("Loc:FiltrarProveedores", "1");
    playFixed(procedure, script);

    EXPECT_EQ(user_.transcript().front().printLine(), "window: Regimen Informativo de Compras y Ventas");
    bool identity = false;
    for (const TranscriptEntry& e : messages(user_))
      identity = identity || e.text.find("Procedimiento: Reg_Info_Vtas_Compras - Aplicación: TOLV") == 0;
    EXPECT_TRUE(identity);
    EXPECT_EQ(procedure.window().text(procedure.PauseButton), "Comenzar");
    // The period filled the empty range with its month.
    EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
    EXPECT_EQ(procedure.Loc_FechaHasta, kMarch31);
    EXPECT_FALSE(fs::exists(outputFile(std::string(fixed::kSalesFile))));
  }
  EXPECT_EQ(FetchUserVar("Reg_Info_Vtas_Compras", "Loc:Tipo_Proceso", 1, 0), "V");
  EXPECT_EQ(FetchUserVar("Reg_Info_Vtas_Compras", "Loc:FechaHasta", 1, 0), std::to_string(kMarch31));
  RegInfoVtasCompras procedure;
  ScriptedUser nothing;
  playFixed(procedure, nothing);
  EXPECT_EQ(procedure.Loc_Tipo_Proceso, "V");
  EXPECT_EQ(procedure.Loc_Periodo, kMarch10);
  EXPECT_EQ(procedure.Loc_FiltrarProveedores, 0);
}

TEST_F(RegInfoFixedWindowTest, TheProcedureIsRegistered) {
  ProcedureRegistry registry;
  registerAfipInfoProcedures(registry);
  const ExportedEntry* entry = registry.find("Reg_Info_Vtas_Compras");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, EntryKind::Procedure);
  EXPECT_EQ(entry->procedure, &Reg_Info_Vtas_Compras);
}

// ---------------------------------------------------------------- the selection

TEST_F(RegInfoFixedWindowTest, TheSalesSelectionTakesNumberedVouchersOfTheChosenTypes) {
  struct Case {
    std::string type;
    int32_t number;
    int16_t state;
  };
  const std::vector<Case> cases = {
      {"FA", 1, 16}, {"NCA", 2, 16}, {"FB", 3, 16},
      {"FA", 0, 16},  // numbered 0: never written
      {"FA", 5, 3},   // state 3: never written
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Voucher v = usualVoucher();
    v.idTrans = static_cast<int32_t>(i + 1), v.type = cases[i].type, v.number = cases[i].number;
    v.state = cases[i].state;
    addVoucher(v);
  }

  runFixed("V");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002", "003"}));

  tagSet(kVoucherTypeTagSet).add("FA");
  tagSet(kVoucherTypeTagSet).add("NCA");
  // Tagged but not asked for: every type.
  runFixed("V");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002", "003"}));

  RegInfoVtasCompras procedure;
  ScriptedUser script = scriptFor("V");
  script.set("Loc:FiltrarTipo", "1").press("?Pause");
  playFixed(procedure, script);
  EXPECT_EQ(procedure.Loc_Where_Tipos, "AND C.Id_Tipo_Cbte IN('FA','NCA')");
  EXPECT_EQ(GLO_QUERY,
            " Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And "
            "c.Periodo_Iva >= '20240301' AND c.Periodo_Iva < '20240401' AND T.Compromete_FACTURA in (1,-1) AND "
            "T.Compromete_Impuestos in (1,-1) AND C.Comprobante_Nro <> 0 AND C.Id_Estado_Cbte <>3 AND "
            "C.Id_Tipo_Cbte IN('FA','NCA') ORDER BY C.Periodo_Iva");
  EXPECT_EQ(salesNumbers(), (std::vector<std::string>{"001", "002"}));
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

// ---------------------------------------------------------------- the files

TEST_F(RegInfoFixedWindowTest, EachBookRewritesItsOwnFilesOnly) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  addVoucher(purchase(2, 2));

  runFixed("C");
  ASSERT_EQ(lines(std::string(fixed::kPurchasesFile)).size(), 1u);
  EXPECT_FALSE(fs::exists(outputFile(std::string(fixed::kSalesFile))));
  runFixed("V");
  EXPECT_EQ(fixedSales().size(), 1u);
  EXPECT_EQ(fixedSalesRates().size(), 1u);
  EXPECT_EQ(lines(std::string(fixed::kPurchasesFile)).size(), 1u);  // the purchases run's, untouched

  // A sales run of a month without vouchers empties the sales files only.
  runFixed("V", {}, makeDate(4, 1, 2024), makeDate(4, 30, 2024));
  for (std::string_view name : {fixed::kSalesFile, fixed::kSalesRatesFile}) {
    ASSERT_TRUE(fs::exists(outputFile(std::string(name)))) << name;
    EXPECT_EQ(fs::file_size(outputFile(std::string(name))), 0u) << name;
  }
  EXPECT_EQ(lines(std::string(fixed::kPurchasesFile)).size(), 1u);
  // The writer's own file stays in the temporary folder, empty.
  EXPECT_EQ(fs::file_size(outputFile("Archivo.txt")), 0u);

  // Without a process (the remembered one cleared) nothing is written.
  fs::remove(outputFile(std::string(fixed::kSalesFile)));
  runFixed("", {{"Loc:Tipo_Proceso", ""}});
  EXPECT_FALSE(fs::exists(outputFile(std::string(fixed::kSalesFile))));
}

TEST_F(RegInfoFixedWindowTest, BesideTheSystemTheFilesGoToTheCurrentFolder) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  RegInfoVtasCompras procedure;
  ScriptedUser script = scriptFor("V");
  script.set("Loc:GuardarLocal", "1").press("?Pause");
  playFixed(procedure, script);

  EXPECT_EQ(linesOf((folder_ / "Ventas.txt").string()).size(), 1u);
  EXPECT_EQ(linesOf((folder_ / "Ventas_Alicuotas.txt").string()).size(), 1u);
  EXPECT_EQ(procedure.Writer.FILENAME, ".\\Ventas_Alicuotas.txt");
  EXPECT_FALSE(fs::exists(outputFile("Ventas.txt")));
  // The writer's own file is still resolved into the temporary folder, and
  // the check box keeps its text.
  EXPECT_TRUE(fs::exists(outputFile("Archivo.txt")));
  EXPECT_EQ(procedure.window().text(procedure.controlNamed("Loc:GuardarLocal")),
            "Guardar Archivos en la Carpeta donde esta instalado el Sistema.");
}

}  // namespace
}  // namespace tolv::regime::testing
