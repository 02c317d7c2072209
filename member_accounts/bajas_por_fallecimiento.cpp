// BajasPorFallecimiento: the window P1$PROGRESSWINDOW of its module, the
// member's lookup, the analysis of the settled vouchers and the run over the
// salary accounts with its report.
#include "member_accounts/bajas_por_fallecimiento.h"

#include "frame/lifetime/params.h"
#include "frame/skeleton/window_steps.h"
#include "frame/skeleton/report_printer.h"
#include "frame/writer/export_forms.h"
#include "member_accounts/member_run.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv {

namespace removal {

std::string appliedVouchersStatement(int32_t member, DayNumber removal) {
  return "SELECT C.ID_TRANS,C.ID_TIPO_CBTE,C.COMPROBANTE_NRO,C.FECHA,C.IMP_TOTAL,I.Descripcion_producto  FROM CBTES "
         "C, CBTES_TIPOS T , CBTES R , CBTES_APLICA A, CBTES_ITEMS I, VALORES V, VALORES_MOV M  WHERE C.ID_CLIENTE =  " +
         sqlNumber(int64_t{member}) + " AND R.ID_TIPO_CBTE = T.ID_TIPO_CBTE AND T.COMPROMETE_RECIBOS IN (1,-1) " +
         " AND A.ID_TRANS_D = R.ID_TRANS AND A.ID_TRANS = C.ID_TRANS " + " AND R.FECHA > " + sqlDate(removal) +
         " AND I.ID_TRANS = C.ID_TRANS " + " AND M.ID_TRANS = R.ID_TRANS " + " AND V.ID_VALOR = M.ID_VALOR " +
         " AND V.ID_TARJETA IN ('30','31') ";
}

std::string listRow(const AppliedVoucher& voucher) {
  return format(voucher.voucherType, "s5") + "\t" + format(int64_t{voucher.number}, "n-8") + "\t" +
         format(int64_t{voucher.date}, "d6") + "\t" + format(voucher.total, "n-17.2") + "\t" +
         format(voucher.detail, "s100");
}

}  // namespace removal

BajasPorFallecimientoWindow::BajasPorFallecimientoWindow()
    : SalaryAccountsRun("BajasPorFallecimiento", "BAJAS_FALLECIMIENTO$P1$PROGRESSWINDOW") {
  bind("Loc:Fecha_Acreditacion", VarRef::date(Loc_Fecha_Acreditacion));
  bind("Loc:Id_Cliente", VarRef::longInt(Loc_Id_Cliente));
  bind("Loc:Impresora", VarRef::text(Loc_Impresora, 255));
  bind("Loc:UsarSiempreMismaImpresora", VarRef::byte(Loc_UsarSiempreMismaImpresora));
  bind("Loc:MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  bind("GLoc:Exportar", VarRef::byte(GLoc_Exportar));
  bind("Loc:CantidadCopias", VarRef::byte(Loc_CantidadCopias));
  bind("CLI:Razon_Social", VarRef::text(CLI.Razon_Social, 100));
  remember("MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  addCalendarButton(kRemovalDate, kCalendar);
  addPicker([] { CLIENTES_ELEGIR(); });
  // The window writes no file, so none is named: an older export of that
  // name stays where it is.

  // The salary transfers' report, as it stands, comes with the run.
  openTables({&RELATE_CLIENTES, &RELATE_EMPRESAS, &RELATE_XRESPUESTA});
  RecordsPerCycle = 1000;
}

uint8_t BajasPorFallecimientoWindow::EmptyInit() {
  Loc_Id_Bco_Cta_Tipo = toShort(GetParam("Bco_Cta_Tipo_Haber").asLong());
  return kLevelBenign;
}

void BajasPorFallecimientoWindow::InitOwnControls() {
  member::loadCompanyLogo(*PrintedReport, kReportLogo);
  restorePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  SkipPreview = Loc_MostrarVistaPrevia == 0;
  giveCalendarHint(window(), kRemovalDate, kCalendar);
  // The row height is kept in 16 bits here.
  applyBrowseRowHeight(window(), kList, RowHeightWidth::Short);
  window().control(kList).gridColor = kListShade;
}

void BajasPorFallecimientoWindow::ControlAccepted(int control) {
  if (dateWithCalendarAccepted(*this, control, kRemovalDate, kCalendar, Loc_Fecha_Acreditacion)) return;
  switch (control) {
    case kPreviewCheck:
      SkipPreview = Loc_MostrarVistaPrevia == 0;
      return;
    case kPrinterButton:
      Loc_Impresora = printerName();  // the one printer there is
      return;
    case kMember:
      return lookupEntryAccepted(*this, memberLookupOf(true));
    case kMemberLookup:
      return lookupButtonAccepted(*this, memberLookupOf(false));
    case kAnalyse:
      Update();
      LoadAppliedVouchers();
      return;
    default:
      return;
  }
}

KeyLookup BajasPorFallecimientoWindow::memberLookupOf(bool clearFirst) {
  // A typed member is looked up on a cleared record; the lookup button's
  // picker opens on the record as it stands.
  return {kMember, 1, Loc_Id_Cliente == 0,
          [this, clearFirst] {
            if (clearFirst) ACCESS_CLIENTES.Clear();
            CLI.Id_Cliente = Loc_Id_Cliente;
          },
          [] { return ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) == 0; },
          [this] { Loc_Id_Cliente = CLI.Id_Cliente; }};
}

bool BajasPorFallecimientoWindow::LoadAppliedVouchers() {
  Analysis.clear();
  window().setRows(kList, {});
  // Without a removal date every receipt would count, as if the member had
  // died before all of them.
  if (Loc_Fecha_Acreditacion == 0) {
    message("Indique la Fecha Baja.", "Atención", MessageIcon::Exclamation);
    window().select(kRemovalDate);
    return false;
  }
  GLO_QUERY = removal::appliedVouchersStatement(Loc_Id_Cliente, Loc_Fecha_Acreditacion);
  // An analysis that could not be read must not look like a member without
  // settled vouchers.
  const auto unread = [] {
    message("No se pudieron leer los comprobantes aplicados del socio.|" + dataFailureText(), "Error",
            MessageIcon::Exclamation);
    return false;
  };
  if (SQL.EXEC(GLO_QUERY) != 0) return unread();
  std::vector<std::string> shown;
  for (int rc = SQL.NEXT(); rc != kErrRecordNotAvailable; rc = SQL.NEXT()) {
    if (rc != 0) {
      Analysis.clear();
      return unread();
    }
    removal::AppliedVoucher entry;
    entry.transaction = static_cast<int32_t>(longFromText(SQL.COL(1)));
    entry.voucherType = sub(SQL.COL(2), 1, 5);
    entry.number = static_cast<int32_t>(longFromText(SQL.COL(3)));
    entry.date = deformatDate(SQL.COL(4), "D10-");
    entry.total = Decimal::parse(SQL.COL(5).empty() ? "0" : SQL.COL(5));
    entry.detail = sub(SQL.COL(6), 1, 100);
    shown.push_back(removal::listRow(entry));
    Analysis.push_back(std::move(entry));
  }
  window().setRows(kList, std::move(shown));
  Reset(true);
  return true;
}

uint8_t BajasPorFallecimientoWindow::TakeRecord() {
  // No destination is chosen in this window, so no salary account takes
  // part: nothing is posted and no line is printed.
  member::showCompanyLogo(*PrintedReport, kReportLogo);
  return kLevelBenign;
}

void BajasPorFallecimientoWindow::AskPreview() {
  PrintedReport->print("Totals");
  SalaryAccountsRun::AskPreview();
}

uint8_t BajasPorFallecimientoWindow::Kill() {
  savePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  return SalaryAccountsRun::Kill();
}

void BajasPorFallecimiento() { runProcedureWindow<BajasPorFallecimientoWindow>(); }

}  // namespace tolv
