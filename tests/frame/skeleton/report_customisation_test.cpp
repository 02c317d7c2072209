// Report customisation (the report's own settings and its controls' rows)
// and the report designer (recording, then the designer over the report's row).
#include "frame/skeleton/report_customisation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/datalib_designers.h"
#include "platform/dictionary/xreportes.h"
#include "platform/dictionary/xreportes_items.h"
#include "platform/runtime.h"
#include "tests/frame/service_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace {

// Stores customisation rows in the database, applies them to a small test report and checks which
// settings replace the designed ones and which leave them alone. The later tests go the other way:
// the designer entry point writes the report and its controls to the same tables, and the start it
// leaves in designerStarts() is inspected. The rows are keyed by the procedure name, not by the
// report's own name. Table records such as XREP and XREPI are shared buffers, so a helper fills
// the buffer and then inserts through its table manager. The fixture clears the list of designer
// starts before each test, because the tests count them.
constexpr const char* kCustomReports = R"(
report TEST$CUSTOMREPORT "Informe Original"
  at 0 0 1000 800
  font "Arial" 10
  band 1 Detail
  control 2 string "Socio" at 10 10 100 12
  control 3 string "Importe" at 120 10 60 12 color 0FFFFh fontcolor 0FFh
  control 5 string "Pie" at 10 30 100 12
end
)";

constexpr const char* kProcedure = "Vtas:Tar:Export";
// The literal does not fit a signed 32-bit integer, so it is written unsigned and cast. The result
// is negative but differs from kColorNone, which gives the tests a second value that must not be
// applied as a colour.
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008u);

// The report's row as the tests store it: every setting given.
XREPORTES_Record reportRow() {
  XREPORTES_Record r;
  r.Id_Reporte = kProcedure;
  r.Titulo = "Título";
  r.Font_Nombre = "Courier New";
  r.Font_Tamanio = 12;
  // Differs from Color2 below, so a check can tell which of the two became the report's font
  // colour.
  r.Font_Color = 0x0000FF;
  r.Font_Estilo = 700;
  r.Font_CharSet = 1;
  r.Color2 = 0x00FF00;
  r.Color_Fondo = 0xFFFFFF;
  r.Pos_X = 5;
  r.Pos_Y = 6;
  r.Ancho = 900;
  r.Alto = 700;
  // The two dimensions below count only with this paper type. With type 9 the page keeps width and
  // height 0 although the row still holds 2100 and 2970.
  r.Papel_Tipo = kPaperUser;
  r.Papel_DimA = 2100;
  r.Papel_DimB = 2970;
  r.Flag_Reporte = 1;
  r.Unidad = "M";
  r.Activo = 1;
  return r;
}

// One control's row, with defaults that a test overrides by name. Designated initialisers must
// follow the order of these fields, so a reordering here breaks the calls below. Position, size
// and font fields left at zero or blank stand for "keep what the report defines".
struct Item {
  int number = 0;
  bool active = true;
  bool hidden = false;
  std::string text = "";
  int x = 0, y = 0, width = 0, height = 0;
  int32_t background = 0, fontColour = 0, secondColour = 0;
  std::string fontName = "";
  int fontSize = 0, fontStyle = 0, charSet = 0;
  std::string report = kProcedure;
};

class ReportCustomisation : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // An error handler an earlier test bound to this thread's managers may be gone.
    bindTableManagers(nullptr);
    registerWindowDefinitions(kCustomReports, "report_customisation_test");
    clearDesignerStarts();
  }

  // The assignment replaces the whole record buffer, so nothing of an earlier row survives and no
  // Clear is needed. A failed ASSERT leaves only this helper: the calling test runs on, and the
  // table is not closed here.
  static void addReport(const XREPORTES_Record& row) {
    ASSERT_EQ(ACCESS_XREPORTES.Open(), 0);
    XREP = row;
    ASSERT_EQ(ACCESS_XREPORTES.Insert(), 0);
    ACCESS_XREPORTES.Close();
  }
  static void addItem(const Item& i) {
    ASSERT_EQ(ACCESS_XREPORTES_ITEMS.Open(), 0);
    // The buffer is shared and filled field by field, so it is emptied first. Otherwise a column
    // not set below would carry over from the row inserted before.
    ACCESS_XREPORTES_ITEMS.Clear();
    XREPI.Id_Reporte = i.report;
    XREPI.Nro_Control = i.number;
    XREPI.Activo = i.active;
    XREPI.Oculto = i.hidden;
    XREPI.Texto = i.text;
    XREPI.Pos_X = i.x;
    XREPI.Pos_Y = i.y;
    XREPI.Ancho = i.width;
    XREPI.Alto = i.height;
    XREPI.Color_Fondo = i.background;
    XREPI.Font_Color = i.fontColour;
    XREPI.Color2 = i.secondColour;
    XREPI.Font_Nombre = i.fontName;
    XREPI.Font_Tamanio = i.fontSize;
    XREPI.Font_Estilo = i.fontStyle;
    XREPI.Font_CharSet = i.charSet;
    ASSERT_EQ(ACCESS_XREPORTES_ITEMS.Insert(), 0);
    ACCESS_XREPORTES_ITEMS.Close();
  }
};

TEST_F(ReportCustomisation, AnActiveReportRowSetsTheReportsOwnSettings) {
  addReport(reportRow());
  Report report("TEST$CUSTOMREPORT");
  report.open();
  // Applied here to a report that is already open; the other tests apply the rows without opening
  // it first.
  ApplyReportCustomisation(report, kProcedure);
  const ReportPage& p = report.page();
  EXPECT_EQ(p.color, 0xFFFFFF);
  EXPECT_EQ(p.fontName, "Courier New");
  EXPECT_EQ(p.fontSize, 12);
  EXPECT_EQ(p.fontColor, 0x0000FF);  // the font colour over its copy
  EXPECT_EQ(p.fontStyle, 700);
  EXPECT_EQ(p.fontCharSet, 1);
  EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), (std::vector<int>{5, 6, 900, 700}));
  EXPECT_EQ(p.paper, kPaperUser);
  EXPECT_EQ(p.paperWidth, 2100);
  EXPECT_EQ(p.paperHeight, 2970);
  EXPECT_TRUE(p.landscape);
  EXPECT_EQ(p.unit, ReportUnit::Millimetres);
}

// Runs one complete row through a series of single changes. A setting that holds no usable value
// must leave the definition's own, such as Arial 10 for a blank font name and size 0.
TEST_F(ReportCustomisation, ReportSettingsThatAreNotValuesAreLeftAlone) {
  // Each case changes the full row in one way; the check names what stays.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // that captured would not convert.
    void (*change)(XREPORTES_Record&);
    bool (*holds)(const ReportPage&);
  };
  // In the window-text case both colours are unusable: the background stays none, and the font
  // colour falls back to Color2, 0x00FF00. Width is the exception to leaving values alone: a zero
  // Ancho in the report's row is applied, whereas a zero width in a control's row is not.
  const Case cases[] = {
      {"inactive row", [](XREPORTES_Record& r) { r.Activo = 0; },
       [](const ReportPage& p) { return p.fontName == "Arial" && p.width == 1000 && p.paper == 0; }},
      {"no colour", [](XREPORTES_Record& r) { r.Color_Fondo = kColorNone; },
       [](const ReportPage& p) { return p.color == kColorNone; }},
      {"window-text colour", [](XREPORTES_Record& r) { r.Color_Fondo = kWindowText; r.Font_Color = kWindowText; },
       [](const ReportPage& p) { return p.color == kColorNone && p.fontColor == 0x00FF00; }},
      {"zero width applied", [](XREPORTES_Record& r) { r.Ancho = 0; },
       [](const ReportPage& p) { return p.width == 0; }},
      {"a printer's paper", [](XREPORTES_Record& r) { r.Papel_Tipo = 9; },
       [](const ReportPage& p) { return p.paper == 9 && p.paperWidth == 0 && p.paperHeight == 0; }},
      {"no paper", [](XREPORTES_Record& r) { r.Papel_Tipo = 0; },
       [](const ReportPage& p) { return p.paper == 0 && p.paperWidth == 0; }},
      {"unknown unit", [](XREPORTES_Record& r) { r.Unidad = "X"; },
       [](const ReportPage& p) { return p.unit == ReportUnit::None; }},
      {"points", [](XREPORTES_Record& r) { r.Unidad = "P"; },
       [](const ReportPage& p) { return p.unit == ReportUnit::Points; }},
      {"thousandths", [](XREPORTES_Record& r) { r.Unidad = "O"; },
       [](const ReportPage& p) { return p.unit == ReportUnit::Thousandths; }},
      {"blank font name", [](XREPORTES_Record& r) { r.Font_Nombre = ""; r.Font_Tamanio = 0; },
       [](const ReportPage& p) { return p.fontName == "Arial" && p.fontSize == 10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SQLODBCCLASS query;
    // The cases share one report id, so the previous row has to go before the next is stored.
    ASSERT_EQ(query.EXEC("DELETE FROM xReportes"), 0);
    // Built afresh for each case, so that one case's change does not leak into the next.
    XREPORTES_Record row = reportRow();
    c.change(row);
    addReport(row);
    Report report("TEST$CUSTOMREPORT");
    ApplyReportCustomisation(report, kProcedure);
    EXPECT_TRUE(c.holds(report.page()));
  }
}

TEST_F(ReportCustomisation, ActiveItemRowsChangeTheirControlsWithOrWithoutAReportRow) {
  // The report's row is switched off on purpose: the control rows must apply without it, while the
  // page keeps its own font.
  addReport([] {
    XREPORTES_Record r = reportRow();
    r.Activo = 0;
    return r;
  }());
  // Only x is given among the position fields. It goes from 10 to 15, while y, width and height
  // are 0 in the row and stay at 10, 100 and 12. Both font colours are set, and fontColour wins
  // over secondColour.
  addItem({.number = 2, .text = "Asociado", .x = 15, .width = 0, .background = kColorNone, .fontColour = 0xFF0000,
           .secondColour = 0x00FF00, .fontName = "Verdana", .fontSize = 9, .fontStyle = 400, .charSet = 2});
  // Text and x are filled in only to show that they are ignored once the row hides the control.
  addItem({.number = 3, .hidden = true, .text = "Oculto", .x = 99});
  addItem({.number = 5, .active = false, .text = "Inactivo"});
  // Rows of other reports, on either side in key order, change nothing here.
  addItem({.number = 5, .text = "Otro informe", .report = "Vtas:Tar:Export2"});
  // This id sorts just before the report's own and the one above just after it, and each shares
  // its leading letters. Reading too far in key order or matching on a prefix would put "Otro
  // informe" into control 2 or 5.
  addItem({.number = 2, .text = "Otro informe", .report = "Vtas:Tar:Expor"});
  Report report("TEST$CUSTOMREPORT");
  ApplyReportCustomisation(report, kProcedure);

  const Control& socio = report.control(2);
  EXPECT_EQ(socio.text, "Asociado");
  EXPECT_EQ((std::vector<int>{socio.x, socio.y, socio.width, socio.height}), (std::vector<int>{15, 10, 100, 12}));
  EXPECT_EQ(socio.color, kColorNone);
  EXPECT_EQ(socio.fontColor, 0xFF0000);
  EXPECT_EQ(socio.fontName, "Verdana");
  EXPECT_EQ(socio.fontSize, 9);
  EXPECT_EQ(socio.fontStyle, 400);
  EXPECT_EQ(socio.fontCharSet, 2);
  // Hidden: nothing else of the row applies.
  const Control& importe = report.control(3);
  EXPECT_TRUE(importe.hidden);
  EXPECT_EQ(importe.text, "Importe");
  EXPECT_EQ(importe.x, 120);
  EXPECT_EQ(report.control(5).text, "Pie");
  EXPECT_EQ(report.page().fontName, "Arial");

  report.print("Detail");
  // The printed line joins the texts of the visible controls, so the hidden "Importe" leaves no
  // gap or extra separator.
  EXPECT_EQ(report.lines().back().text, "Asociado | Pie");
}

TEST_F(ReportCustomisation, ItemColoursThatAreNoColoursAreNotApplied) {
  // None of the three colours is usable, so control 3 keeps the 0FFFFh and 0FFh of its definition.
  addItem({.number = 3, .background = kWindowText, .fontColour = kColorNone, .secondColour = kWindowText});
  // A font colour of 0 counts as none in a control's row, which lets the second colour in.
  addItem({.number = 2, .fontColour = 0, .secondColour = 0x00FF00});
  Report report("TEST$CUSTOMREPORT");
  ApplyReportCustomisation(report, kProcedure);
  EXPECT_EQ(report.control(3).color, 0x00FFFF);
  EXPECT_EQ(report.control(3).fontColor, 0x0000FF);
  // The second colour stands in as the font colour when the font colour is none.
  EXPECT_EQ(report.control(2).fontColor, 0x00FF00);
}

// ---------------------------------------------------------------- the designer

TEST_F(ReportCustomisation, DesignerRecordsTheReportOnceAndIsHandedItsCurrentRow) {
  {
    Report report("TEST$CUSTOMREPORT");
    report.page().unit = ReportUnit::Thousandths;
    report.page().paper = kPaperUser;
    report.page().paperWidth = 8500;
    report.page().paperHeight = 11000;
    report.open();
    OpenReportDesigner(report, kProcedure);
  }
  ASSERT_EQ(designerStarts().size(), 1u);
  DesignerStart start = designerStarts()[0];
  EXPECT_EQ(start.kind, DesignerStart::Kind::Report);
  EXPECT_EQ(start.id, kProcedure);
  // The designer is asked to change a record, not insert one, because the row has already been
  // written when it starts.
  EXPECT_EQ(start.request, kChangeRecord);
  EXPECT_EQ(start.report.Titulo, "Informe Original");
  EXPECT_EQ(start.report.Font_Nombre, "Arial");
  EXPECT_EQ(start.report.Font_Tamanio, 10);
  EXPECT_EQ(start.report.Ancho, 1000);
  EXPECT_EQ(start.report.Papel_DimA, 8500);
  EXPECT_EQ(start.report.Papel_DimB, 11000);
  EXPECT_EQ(start.report.Unidad, "O");
  // A recorded row starts switched off, so opening the designer does not by itself alter the
  // report.
  EXPECT_EQ(start.report.Activo, 0);
  // The designer took the request; the next window on this thread does not get it.
  EXPECT_EQ(GLOBALREQUEST, 0);

  // The sum of Oculto and Activo is 0 only when both flags are off. The band is recorded as well,
  // as control 1 with a blank text. Control 3 gives 65535 for 0FFFFh, and its font colour 255
  // appears twice because Color2 receives a copy.
  std::vector<std::string> rows = sqlRows(
      "SELECT Nro_Control, Texto, Tipo_Control, Color_Fondo, Font_Color, Color2, Pos_X, Ancho, Oculto + Activo "
      "FROM xReportes_Items ORDER BY Nro_Control");
  const std::string text = std::to_string(controlTypeCode(ControlKind::String));
  const std::string band = std::to_string(controlTypeCode(ControlKind::Region));
  EXPECT_EQ(rows, (std::vector<std::string>{"1||" + band + "|-1|-1|-1|8|160|0",
                                            "2|Socio|" + text + "|-1|-1|-1|10|100|0",
                                            "3|Importe|" + text + "|65535|255|255|120|60|0",
                                            "5|Pie|" + text + "|-1|-1|-1|10|100|0"}));

  // Once more, after the designer's person changed the title and a control
  // row went missing: the row as it stands now is handed over, nothing doubles.
  SQLODBCCLASS query;
  ASSERT_EQ(query.EXEC("UPDATE xReportes SET Titulo = 'Editado'"), 0);
  ASSERT_EQ(query.EXEC("DELETE FROM xReportes_Items WHERE Nro_Control = 5"), 0);
  {
    Report report("TEST$CUSTOMREPORT");
    OpenReportDesigner(report, kProcedure);
  }
  ASSERT_EQ(designerStarts().size(), 2u);
  EXPECT_EQ(designerStarts()[1].report.Titulo, "Editado");
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xReportes"), 1);
  // Three rows were left after the delete; the second call adds only the missing one for control
  // 5.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xReportes_Items"), 4);
}

TEST_F(ReportCustomisation, WhatTheDesignerRecordedComesBackWhenSwitchedOn) {
  ReportPage designed;
  {
    Report report("TEST$CUSTOMREPORT");
    ReportPage& p = report.page();
    p.unit = ReportUnit::Points;
    p.paper = kPaperUser;
    p.paperWidth = 600;
    p.paperHeight = 800;
    p.landscape = true;
    p.color = 0x123456;
    // Copied before the report goes out of scope, to compare with a second report that starts from
    // the plain definition.
    designed = p;
    OpenReportDesigner(report, kProcedure);
  }
  SQLODBCCLASS query;
  // Recording leaves Activo at 0, so without this update the second report would keep its
  // definition's settings.
  ASSERT_EQ(query.EXEC("UPDATE xReportes SET Activo = 1"), 0);
  Report report("TEST$CUSTOMREPORT");
  ApplyReportCustomisation(report, kProcedure);
  const ReportPage& p = report.page();
  EXPECT_EQ(p.unit, designed.unit);
  EXPECT_EQ(p.paper, designed.paper);
  EXPECT_EQ(p.paperWidth, designed.paperWidth);
  EXPECT_EQ(p.paperHeight, designed.paperHeight);
  EXPECT_EQ(p.landscape, designed.landscape);
  EXPECT_EQ(p.color, designed.color);
  EXPECT_EQ(p.width, designed.width);
}

TEST_F(ReportCustomisation, AReportRowThatCannotBeWrittenEndsTheDesigner) {
  // Another report holds the title, which the database then refuses twice.
  SQLODBCCLASS query;
  ASSERT_EQ(query.EXEC("CREATE UNIQUE INDEX OneReportPerTitle ON xReportes (Titulo)"), 0);
  XREPORTES_Record other = reportRow();
  // The id differs from the procedure's, so the title is the only thing the two rows clash on.
  other.Id_Reporte = "Otro";
  other.Titulo = "Informe Original";
  addReport(other);
  Report report("TEST$CUSTOMREPORT");
  OpenReportDesigner(report, kProcedure);
  EXPECT_TRUE(designerStarts().empty());
  // The report's row comes first: when it fails, no control rows are left behind without it.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xReportes_Items"), 0);
}

}  // namespace
}  // namespace tolv
