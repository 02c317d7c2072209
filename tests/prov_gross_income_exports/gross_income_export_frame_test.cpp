// The gross-income export window, driven as a person drives it, through a
// small export of the frame's own that writes the certificate number of
// every row its statement selects: the window opens paused with blank
// options, the type filter outlives its check box, the date-range button
// offers the range another procedure chose, the filters reach the
// statement quoted, and the end box offers the file only after a run that
// wrote it whole.
#include "prov_gross_income_exports/gross_income_export_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "tests/frame/watching_user.h"
#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;

const std::string kFile = "Probe_IB.txt";

// An export on the frame: one line per selected withholding line, its
// certificate number; the procedure's window is the suffered-withholdings
// one, which has exactly the frame's controls.
class ProbeExport : public ib::GrossIncomeExport {
 public:
  explicit ProbeExport(bool keepTitle = false, bool rememberOptions = false)
      : GrossIncomeExport("Export:Probe_IB", "RETEN_IB$PROGRESSWINDOW", ".\\Probe_IB.txt") {
    KeepTitle = keepTitle;
    if (rememberOptions) {
      remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
      remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
      remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
      remember("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
    }
  }
  void AddColumns() override { addColumn(VarRef::text(nro_), "", 0, "T", "L", 0); }
  void InitProcedureControls() override { ++ownControlsInits; }
  uint8_t TakeRecord() override {
    ++runs;
    const std::string statement = statementOf(
        " SELECT R.Nro FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans"
        " AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte ");
    return forEachRow(
        statement,
        [&] {
          nro_ = SQL.COL(1);
          if (nro_ == "666") throw ValueRefused("El número 666 no se escribe");
          writeLine(0);
        },
        [&] { return "Línea " + nro_; });
  }

  int runs = 0;
  int ownControlsInits = 0;

 private:
  std::string nro_;
};

class GrossIncomeFrameTest : public GrossIncomeTest {
 protected:
  // A receipt dated 5 March with one gross-income withholding line per
  // certificate number given.
  void addReceipt(int32_t id, std::vector<std::string> certificates, const std::string& type = "RC",
                  DayNumber date = kMarch5, const std::string& lineType = "IBBA") {
    addVoucher(receiptVoucher({.idTrans = id, .type = type, .number = id, .date = date, .periodoIva = date}));
    for (const std::string& nro : certificates)
      addLine({.idTrans = id, .type = lineType, .nro = nro, .date = date, .importe = "1"});
  }
  // Runs the probe with a watching user, which notes every view of the window.
  bool watch(ProbeExport& probe, const std::function<void(ScriptedUser&)>& actions) {
    watcher_ = testing::WatchingUser();
    actions(watcher_);
    UserScope scope(watcher_);
    return runProcedure([&] { GLOBALRESPONSE = probe.Run(); });
  }
  std::vector<std::string> written() const { return fileLines(kFile); }

  testing::WatchingUser watcher_;
};

TEST_F(GrossIncomeFrameTest, TheWindowOpensPausedWithBlankOptionsAndItsTypeButtonOff) {
  ProbeExport probe;
  watch(probe, [](ScriptedUser&) {});  // the user closes the window at once

  const testing::Seen* first = watcher_.seen.empty() ? nullptr : &watcher_.seen.front();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->caption, "Processing Records");
  EXPECT_EQ(first->contents.at("?Pause"), "Comenzar");
  EXPECT_EQ(first->contents.at("?Progress:PctText"), "0% Completed");
  EXPECT_FALSE(first->enabled.at("?FILTRAR"));
  EXPECT_EQ(probe.Loc_FechaTipo, "");
  EXPECT_EQ(probe.Loc_FechaDesde, 0);
  EXPECT_EQ(probe.Loc_FiltrarTipo, 0);
  EXPECT_EQ(probe.ownControlsInits, 1);
  EXPECT_EQ(probe.runs, 0);
  // Closed before the start: the older file is already replaced by an
  // empty one, and nothing is offered.
  EXPECT_EQ(written(), std::vector<std::string>{});
  EXPECT_TRUE(messages(watcher_).empty());

  ProbeExport titled(/*keepTitle=*/true);
  watch(titled, [](ScriptedUser&) {});
  ASSERT_FALSE(watcher_.seen.empty());
  EXPECT_EQ(watcher_.seen.front().caption, "Exportación Retenciones de Ingresos Brutos Percibidas");
}

TEST_F(GrossIncomeFrameTest, ARunProcessesTheCompanyOnceAndOffersTheFile) {
  addReceipt(1, {"11", "12"});
  ProbeExport probe;
  ASSERT_TRUE(run(probe, period()));

  EXPECT_EQ(probe.runs, 1);
  EXPECT_EQ(written(), (std::vector<std::string>{"11", "12"}));
  const std::vector<TranscriptEntry> offered = boxEntries(user_, "Apertura de Archivo");
  ASSERT_EQ(offered.size(), 1u);
  // The folder from TEMP, as the file system names it.
  const std::string folder = temp_ + "/Norvalis/";
  EXPECT_EQ(offered[0].text, "¿Abrir el archivo?|||Archivo Generado: Probe_IB.txt|Carpeta Destino: " + folder + "||");
  EXPECT_EQ(offered[0].buttons, (std::vector<std::string>{"&Abrir Archivo", "&Mostrar en Carpeta", "Ca&ncelar"}));
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);

  // A period without lines is an empty file, and still a complete run.
  ProbeExport empty;
  ASSERT_TRUE(run(empty, period(makeDate(4, 1, 2024), makeDate(4, 30, 2024))));
  EXPECT_EQ(written(), std::vector<std::string>{});
  EXPECT_EQ(boxEntries(user_, "Apertura de Archivo").size(), 1u);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(GrossIncomeFrameTest, TheTypeFilterIsChosenWithTheButtonAndOutlivesTheCheckBox) {
  addReceipt(1, {"11"}, "RC", kMarch5, "IBBA");
  addReceipt(2, {"21"}, "RC", kMarch5, "IBCF");
  struct Case {
    const char* what;
    std::function<void(ScriptedUser&)> choose;
    std::string list;
    std::vector<std::string> lines;
  } cases[] = {
      {"one type chosen", [](ScriptedUser& u) { u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF"); },
       "IN('IBCF')", {"21"}},
      {"the box cleared after the choice",
       [](ScriptedUser& u) { u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF").set("Loc:FiltrarTipo", "0"); },
       "IN('IBCF')", {"21"}},
      {"two types", [](ScriptedUser& u) {
         u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBBA").pickRow("IBCF");
       },
       "IN('IBBA','IBCF')", {"11", "21"}},
      {"nothing tagged the second time", [](ScriptedUser& u) {
         // The picker confirmed with no type tagged.
         u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF").press("?Filtrar").pickRow("(ninguno)");
       },
       "", {"11", "21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagSet(kWithholdingTypeTagSet).clear();
    ProbeExport probe;
    ASSERT_TRUE(run(probe, period(kMarch1, kMarch31, c.choose)));
    EXPECT_EQ(probe.Loc_FiltroCbte, c.list);
    EXPECT_EQ(written(), c.lines);
    if (!c.list.empty()) {
      EXPECT_NE(GLO_QUERY.find(" AND T.Id_Tipo_Reten " + c.list + " AND C.Periodo_Iva"), std::string::npos);
    }
  }

  // The check box enables and disables the button.
  ProbeExport probe;
  watch(probe, [](ScriptedUser& u) { u.set("Loc:FiltrarTipo", "1").set("Loc:FiltrarTipo", "0"); });
  std::vector<bool> states;
  for (const testing::Seen& s : watcher_.seen) states.push_back(s.enabled.at("?FILTRAR"));
  ASSERT_GE(states.size(), 3u);
  EXPECT_FALSE(states.front());
  EXPECT_NE(std::find(states.begin(), states.end(), true), states.end());
  EXPECT_FALSE(states.back());
}

TEST_F(GrossIncomeFrameTest, TheFiltersSelectByDateKindPeriodAndBusinessUnit) {
  // Certificate numbers tell the lines apart: the first digit is the voucher.
  addReceipt(1, {"11"});                                  // 5 March, central unit
  addReceipt(2, {"21"}, "RCN");                           // 5 March, another unit
  addVoucher(receiptVoucher({.idTrans = 3, .number = 3, .date = kMarch5, .periodoIva = makeDate(4, 1, 2024)}));
  addLine({.idTrans = 3, .nro = "31", .date = kMarch31, .importe = "1"});  // a line of 31 March, VAT period April
  addReceipt(4, {"41"}, "RC", makeDate(4, 1, 2024));     // April

  struct Case {
    const char* what;
    std::string kind, unit;
    DayNumber from, to;
    std::vector<std::string> lines;
  } cases[] = {
      {"the VAT period", "C", "", kMarch1, kMarch31, {"11", "21"}},
      {"no date kind is the VAT period", "", "", kMarch1, kMarch31, {"11", "21"}},
      {"the line's date, the last day included", "R", "", kMarch1, kMarch31, {"11", "21", "31"}},
      {"the host's business unit", "R", "NORTE", kMarch1, kMarch31, {"21"}},
      {"a unit with a quote finds nothing and breaks nothing", "R", "NO'RTE", kMarch1, kMarch31, {}},
      {"no end date", "R", "", kMarch1, 0, {}},
      {"no start date", "R", "", 0, kMarch31, {"11", "21", "31"}},
      {"a start after the end", "R", "", kMarch31, kMarch1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLO_ID_UNID_NEGOCIO = c.unit;
    ProbeExport probe;
    ASSERT_TRUE(run(probe, period(c.from, c.to, [&](ScriptedUser& u) {
                  if (!c.kind.empty()) u.set("Loc:FechaTipo", c.kind);
                })));
    std::vector<std::string> lines = written();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(GrossIncomeFrameTest, TheDateRangeButtonOffersTheRangeAnotherProcedureChose) {
  // Another procedure left its range in the globals: the window's own dates
  // do not replace it, and the range chosen comes back into the window.
  GLO_FECHA_DESDE = makeDate(2, 1, 2024);
  GLO_FECHA_HASTA = makeDate(2, 29, 2024);
  ProbeExport probe;
  watch(probe, [](ScriptedUser& u) {
    typeRange(u, kMarch1, kMarch31);
    u.press("?RangoDeFechas").press("&Aceptar");
  });
  const testing::Seen* range = watcher_.last("P5$WINDOWRANGODEFECHAS");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->contents.at("?GLO:FECHA_DESDE"), "01/02/2024");
  EXPECT_EQ(range->contents.at("?GLO:FECHA_HASTA"), "29/02/2024");
  EXPECT_EQ(probe.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(probe.Loc_FechaHasta, makeDate(2, 29, 2024));
}

TEST_F(GrossIncomeFrameTest, RememberedOptionsComeBackButTheTypeListNever) {
  addReceipt(1, {"11"}, "RC", kMarch5, "IBBA");
  addReceipt(2, {"21"}, "RC", kMarch5, "IBCF");
  ProbeExport first(false, /*rememberOptions=*/true);
  ASSERT_TRUE(run(first, period(kMarch1, kMarch31, [](ScriptedUser& u) {
                    u.set("Loc:FechaTipo", "R").set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF");
                  })));
  EXPECT_EQ(written(), std::vector<std::string>{"21"});
  EXPECT_EQ(FetchUserVar("Export:Probe_IB", "Loc:FechaTipo", 1, 0), "R");

  ProbeExport second(false, true);
  ASSERT_TRUE(run(second, {}));
  EXPECT_EQ(second.Loc_FechaTipo, "R");
  EXPECT_EQ(second.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(second.Loc_FechaHasta, kMarch31);
  EXPECT_EQ(second.Loc_FiltrarTipo, 1);
  EXPECT_EQ(second.Loc_FiltroCbte, "");
  EXPECT_EQ(written(), (std::vector<std::string>{"11", "21"}));
}

TEST_F(GrossIncomeFrameTest, AStatementThatFailsOrARefusedValueIsToldAndTheFileNotOffered) {
  addReceipt(1, {"11", "666", "13"});
  ProbeExport refused;
  ASSERT_TRUE(run(refused, period()));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "Línea 666: El número 666 no se escribe.|El archivo " + mapPath(refused.OutputName) +
                            " quedó incompleto y se eliminó.");
  EXPECT_FALSE(fileExists(refused.OutputName));
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);

  SQL.Close();  // the last run's statement is done with the table
  execute("ALTER TABLE Cbtes_Reten RENAME COLUMN Nro TO Numero");
  ProbeExport broken;
  ASSERT_TRUE(run(broken, period()));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("No se pudieron leer las retenciones y percepciones del período.|", 0), 0u);
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

}  // namespace
}  // namespace tolv
