// Report customisation over xReportes and xReportes_Items, and the report
// designer.
//
// How the stored report settings map to the report model (ReportPage); the
// designer's recording and the customisation both go through the functions
// below, so the two always agree:
//   unit "P"      points                       ReportUnit::Points
//   unit "M"      millimetres                  ReportUnit::Millimetres
//   unit "O"      thousandths of an inch       ReportUnit::Thousandths
//   paper type    the paper code (ReportPage::paper); 256 = kPaperUser, a
//                 paper of the report's own size
//   dimension A   that paper's width  (ReportPage::paperWidth)
//   dimension B   that paper's height (ReportPage::paperHeight)
//   report flag   landscape orientation (1) as the report has it
// Colours are 0BBGGRRh; -1 (no colour), 80000008h (the system's window-text
// colour) and 0 are never applied.
#include "frame/skeleton/report_customisation.h"

#include <climits>
#include <string>

#include "frame/data/silent_errors.h"
#include "platform/datalib.h"
#include "platform/datalib_designers.h"
#include "platform/dictionary/xreportes.h"
#include "platform/dictionary/xreportes_items.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr long kReportIdLength = 50;
constexpr long kTitleLength = 200;
constexpr long kTextLength = 5000;
constexpr long kFontNameLength = 31;
constexpr int32_t kSystemWindowText = static_cast<int32_t>(0x80000008u);

bool isColour(int32_t colour) { return colour != 0 && colour != kColorNone && colour != kSystemWindowText; }

std::string unitCode(ReportUnit unit) {
  switch (unit) {
    case ReportUnit::Points: return "P";
    case ReportUnit::Millimetres: return "M";
    case ReportUnit::Thousandths: return "O";
    case ReportUnit::None: break;
  }
  return "";
}

// The unit a stored code switches on; any other code changes nothing.
void applyUnitCode(std::string_view code, ReportUnit& unit) {
  std::string c = clip(code);
  if (c == "P") unit = ReportUnit::Points;
  else if (c == "M") unit = ReportUnit::Millimetres;
  else if (c == "O") unit = ReportUnit::Thousandths;
}

bool openQuietly(TableManager& table) {
  SilentErrors quiet(table);
  return table.Open() == 0;
}

bool fetchReport(const std::string& reportId) {
  ACCESS_XREPORTES.Clear();
  XREP.Id_Reporte = reportId;
  return ACCESS_XREPORTES.Fetch(XREPORTES_Record::PorId) == 0;
}

// The report-level changes of the row in XREP.
void applyReportRow(ReportPage& page) {
  if (isColour(XREP.Color_Fondo)) page.color = XREP.Color_Fondo;
  if (!clip(XREP.Font_Nombre).empty()) page.fontName = clip(XREP.Font_Nombre);
  if (XREP.Font_Tamanio != 0) page.fontSize = XREP.Font_Tamanio;
  if (isColour(XREP.Color2)) page.fontColor = XREP.Color2;
  if (isColour(XREP.Font_Color)) page.fontColor = XREP.Font_Color;
  if (XREP.Font_Estilo != 0) page.fontStyle = XREP.Font_Estilo;
  if (XREP.Font_CharSet != 0) page.fontCharSet = XREP.Font_CharSet;
  page.x = XREP.Pos_X;
  page.y = XREP.Pos_Y;
  page.width = XREP.Ancho;
  page.height = XREP.Alto;
  if (XREP.Papel_Tipo != 0) {
    page.paper = XREP.Papel_Tipo;
    if (XREP.Papel_Tipo == kPaperUser) {
      if (XREP.Papel_DimA != 0) page.paperWidth = XREP.Papel_DimA;
      if (XREP.Papel_DimB != 0) page.paperHeight = XREP.Papel_DimB;
    }
  }
  if (XREP.Flag_Reporte != 0) page.landscape = true;
  applyUnitCode(XREP.Unidad, page.unit);
}

// The changes of one control's row in XREPI.
void applyItemRow(Control& control) {
  if (XREPI.Oculto != 0) {
    control.hidden = true;
    return;
  }
  if (XREPI.Pos_X != 0) control.x = XREPI.Pos_X;
  if (XREPI.Pos_Y != 0) control.y = XREPI.Pos_Y;
  if (XREPI.Ancho != 0) control.width = XREPI.Ancho;
  if (XREPI.Alto != 0) control.height = XREPI.Alto;
  if (!clip(XREPI.Texto).empty()) control.text = XREPI.Texto;
  if (isColour(XREPI.Color_Fondo)) control.color = XREPI.Color_Fondo;
  if (isColour(XREPI.Color2)) control.fontColor = XREPI.Color2;
  // The font setter, one property at a time.
  if (!clip(XREPI.Font_Nombre).empty()) control.fontName = clip(XREPI.Font_Nombre);
  if (XREPI.Font_Tamanio != 0) control.fontSize = XREPI.Font_Tamanio;
  if (isColour(XREPI.Font_Color)) control.fontColor = XREPI.Font_Color;
  if (XREPI.Font_Estilo != 0) control.fontStyle = XREPI.Font_Estilo;
  if (XREPI.Font_CharSet != 0) control.fontCharSet = XREPI.Font_CharSet;
}

bool recordReport(const Report& report, const std::string& reportId) {
  if (fetchReport(reportId)) return true;
  const ReportPage& page = report.page();
  ACCESS_XREPORTES.Clear();
  XREP.Id_Reporte = reportId;
  XREP.Titulo = sub(report.caption(), 1, kTitleLength);
  XREP.Font_Nombre = sub(page.fontName, 1, kFontNameLength);
  XREP.Font_Tamanio = page.fontSize;
  XREP.Font_Color = page.fontColor;
  XREP.Font_Estilo = page.fontStyle;
  XREP.Font_CharSet = page.fontCharSet;
  XREP.Color2 = page.fontColor;
  XREP.Color_Fondo = page.color;
  XREP.Pos_X = page.x;
  XREP.Pos_Y = page.y;
  XREP.Ancho = page.width;
  XREP.Alto = page.height;
  XREP.Papel_Tipo = page.paper;
  XREP.Papel_DimA = page.paperWidth;
  XREP.Papel_DimB = page.paperHeight;
  XREP.Flag_Reporte = page.landscape ? 1 : 0;
  XREP.Unidad = unitCode(page.unit);
  XREP.Activo = 0;
  return ACCESS_XREPORTES.Insert() == 0;
}

// A row for every control that has none; a failed insert is passed over.
void recordControls(Report& report, const std::string& reportId) {
  SilentErrors quiet(ACCESS_XREPORTES_ITEMS);
  for (int number = 1; number <= report.lastField(); ++number) {
    const Control* c = report.find(number);
    if (c == nullptr) continue;
    ACCESS_XREPORTES_ITEMS.Clear();
    XREPI.Id_Reporte = reportId;
    XREPI.Nro_Control = number;
    if (ACCESS_XREPORTES_ITEMS.Fetch(XREPORTES_ITEMS_Record::PorId) == 0) continue;
    ACCESS_XREPORTES_ITEMS.Clear();
    XREPI.Id_Reporte = reportId;
    XREPI.Nro_Control = number;
    XREPI.Texto = sub(c->text, 1, kTextLength);
    XREPI.Tipo_Control = toShort(controlTypeCode(c->kind));
    XREPI.Font_Nombre = sub(c->fontName, 1, kFontNameLength);
    XREPI.Font_Tamanio = c->fontSize;
    XREPI.Font_Color = c->fontColor;
    XREPI.Font_Estilo = c->fontStyle;
    XREPI.Font_CharSet = c->fontCharSet;
    XREPI.Color2 = c->fontColor;
    XREPI.Color_Fondo = c->color;
    XREPI.Pos_X = c->x;
    XREPI.Pos_Y = c->y;
    XREPI.Ancho = c->width;
    XREPI.Alto = c->height;
    ACCESS_XREPORTES_ITEMS.Insert();
  }
}

}  // namespace

void ApplyReportCustomisation(Report& report, std::string_view procedure) {
  const std::string reportId = sub(procedure, 1, kReportIdLength);
  const bool reportsOpen = openQuietly(ACCESS_XREPORTES);
  const bool itemsOpen = openQuietly(ACCESS_XREPORTES_ITEMS);
  if (reportsOpen && fetchReport(reportId) && XREP.Activo == 1) applyReportRow(report.page());
  if (itemsOpen) {
    // The report's rows in key order, from its first control on.
    ACCESS_XREPORTES_ITEMS.Clear();
    XREPI.Id_Reporte = reportId;
    XREPI.Nro_Control = INT32_MIN;
    const std::string wanted = upper(clip(reportId));
    if (ACCESS_XREPORTES_ITEMS.SetFrom(XREPORTES_ITEMS_Record::PorId) == 0) {
      while (ACCESS_XREPORTES_ITEMS.Next() == 0 && upper(clip(XREPI.Id_Reporte)) == wanted) {
        if (XREPI.Activo == 0) continue;
        if (Control* control = report.find(XREPI.Nro_Control)) applyItemRow(*control);
      }
    }
  }
  if (itemsOpen) ACCESS_XREPORTES_ITEMS.Close();
  if (reportsOpen) ACCESS_XREPORTES.Close();
}

void OpenReportDesigner(Report& report, std::string_view procedure) {
  const std::string reportId = sub(procedure, 1, kReportIdLength);
  if (ACCESS_XREPORTES.Open() != 0) return;
  bool recorded = false;
  bool itemsOpen = false;
  {
    // The rows are written before the designer opens, so that the designer
    // (and anybody else) finds them while it edits.
    Transaction transaction;
    recorded = recordReport(report, reportId);
    if (recorded) {
      itemsOpen = ACCESS_XREPORTES_ITEMS.Open() == 0;
      if (itemsOpen) recordControls(report, reportId);
    }
    transaction.commit();
  }
  if (recorded && fetchReport(reportId)) {
    GLOBALREQUEST = kChangeRecord;
    REPORTES_CONFIG();
  }
  if (itemsOpen) ACCESS_XREPORTES_ITEMS.Close();
  ACCESS_XREPORTES.Close();
}

}  // namespace tolv
