// Vtas:Tar:Export: the window with its dates, card, format and printer
// options, the vouchers of the chosen dates in the order of their date, one
// report line each, and the closing total.
#include "generic_data/vtas_tar_export.h"

#include "frame/lifetime/library_lifetime.h"
#include "frame/skeleton/report_printer.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/valores_tarjetas_cred.h"
#include "platform/siblings.h"

namespace tolv {

namespace {

constexpr std::string_view kTitle = "Exportacion de Ventas con Débito Automático";

}  // namespace

VtasTarExport::VtasTarExport() : ProgressProcedure("Vtas:Tar:Export", "P69$PROGRESSWINDOW") {
  bind("Loc:DesdeFecha", VarRef::date(Loc_DesdeFecha));
  bind("Loc:HastaFecha", VarRef::date(Loc_HastaFecha));
  bind("Loc:Entidad", VarRef::text(Loc_Entidad, 10));
  bind("Loc:Impresora", VarRef::text(Loc_Impresora, 255));
  bind("Loc:Id_Tarjeta", VarRef::text(Loc_Id_Tarjeta, 10));
  bind("TAR:Descripcion", VarRef::text(TAR.Descripcion, 100));
  bind("Loc:UsarSiempreMismaImpresora", VarRef::byte(Loc_UsarSiempreMismaImpresora));
  bind("Loc:MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  bind("Loc:CantidadCopias", VarRef::shortInt(Loc_CantidadCopias));
  remember("MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  remember("Loc:DesdeFecha", VarRef::date(Loc_DesdeFecha));
  remember("Loc:HastaFecha", VarRef::date(Loc_HastaFecha));
  addDateRangeButton(kDateRangeButton, Loc_DesdeFecha, Loc_HastaFecha);
  addPicker([] { VALORES_TARJETAS_CRED_ELEGIR(); });

  useReport("P69$REPORT");
  Report& r = *PrintedReport;
  r.bind("Loc:Entidad", VarRef::text(Loc_Entidad, 10));
  r.bind("CBT:Id_Cliente", VarRef::longInt(CBT.Id_Cliente));
  r.bind("CBT:Destinatario", VarRef::text(CBT.Destinatario, 100));
  r.bind("CBT:Imp_Total", VarRef::decimal(CBT.Imp_Total));
  r.bind("CLI:TAR_TITULAR", VarRef::text(CLI.TAR_TITULAR, 50));
  r.bind("CLI:TAR_NRO", VarRef::text(CLI.TAR_NRO, 50));
  r.bind("Loc:Total", VarRef::decimal(Loc_Total));

  useStepper(std::make_unique<StepRealClass>());
  openTables({}, {&ACCESS_CLIENTES, &ACCESS_VALORES_TARJETAS_CRED});
}

ProcessView& VtasTarExport::View() {
  // The range on the voucher date is added when the run starts, with the
  // dates the user chose by then.
  if (!view_) view_.emplace(ACCESS_CBTES, CBTES_Record::PORFECHA_COMP);
  return *view_;
}

void VtasTarExport::showPauseText() {
  Window& w = window();
  if (PauseButton != 0 && w.find(PauseButton)) w.setText(PauseButton, PAUSED ? "&Continuar" : "&Pausa");
}

void VtasTarExport::InitOwnControls() {
  Window& w = window();
  // This window keeps its own caption and an empty percent line.
  w.setCaption(kTitle);
  if (PercentControl != 0 && w.find(PercentControl)) w.setText(PercentControl, "");
  if (PauseButton != 0 && w.find(PauseButton)) w.setText(PauseButton, "&Comenzar");

  restorePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  ACCESS_VALORES_TARJETAS_CRED.Clear();
  SkipPreview = Loc_MostrarVistaPrevia == 0;
}

void VtasTarExport::cardEntered() {
  Window& w = window();
  const bool required = w.find(kCardEntry) && w.control(kCardEntry).required;
  if (clip(Loc_Id_Tarjeta).empty() && !required) return;
  ACCESS_VALORES_TARJETAS_CRED.Clear();
  TAR.Id_Tarjeta = clip(Loc_Id_Tarjeta);
  if (ACCESS_VALORES_TARJETAS_CRED.Fetch(VALORES_TARJETAS_CRED_Record::PORID) != 0) {
    if (Run(1, kSelectRecord) == kRequestCompleted) {
      Loc_Id_Tarjeta = TAR.Id_Tarjeta;
    } else {
      // The typed id stays in the entry, which gets the focus back.
      w.select(kCardEntry);
      return;
    }
  }
  Reset(false);
}

void VtasTarExport::cardLookup() {
  TAR.Id_Tarjeta = clip(Loc_Id_Tarjeta);
  if (Run(1, kSelectRecord) == kRequestCompleted) Loc_Id_Tarjeta = TAR.Id_Tarjeta;
  Reset(true);
}

void VtasTarExport::ControlAccepted(int control) {
  if (control == PauseButton) showPauseText();
  if (control == kPreviewCheck) SkipPreview = Loc_MostrarVistaPrevia == 0;
  if (control == kPrinterButton) Loc_Impresora = printerName();  // the one printer there is
  if (control == kCardEntry) cardEntered();
  if (control == kCardLookup) cardLookup();
}

uint8_t VtasTarExport::OpenReport() {
  // The run lists the vouchers of the chosen dates; without them it would
  // list every voucher ever made.
  if (Loc_DesdeFecha == 0 || Loc_HastaFecha == 0) {
    message("Elija el rango de fechas de los comprobantes a informar.", "Error", MessageIcon::Exclamation);
    failRun();
    return kLevelNotify;
  }
  View();
  view_->AddRange("Fecha", db::Value::date(Loc_DesdeFecha), db::Value::date(Loc_HastaFecha));
  const uint8_t rc = ProgressProcedure::OpenReport();
  if (rc != kLevelBenign) return rc;
  Report& r = *PrintedReport;
  if (TranslatorClass* translator = libraryTranslator()) translator->TranslateReport(r);
  r.setText(kReportTime, format(int64_t{clockTime()}, "T1"));
  r.setText(kReportDate, format(int64_t{today()}, "D6"));
  r.setPageNumberControl(kReportPage);
  return rc;
}

uint8_t VtasTarExport::TakeRecord() {
  // A voucher whose client is missing is listed with empty card data.
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = CBT.Id_Cliente;
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) ACCESS_CLIENTES.Clear();
  Loc_Total += CBT.Imp_Total;
  ++vouchers_;
  PrintedReport->print("Detail");
  return kLevelBenign;
}

void VtasTarExport::AskPreview() {
  // The closing total, once, after the last voucher.
  PrintedReport->print("Totals");
  ProgressProcedure::AskPreview();
}

uint8_t VtasTarExport::Kill() {
  savePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  return ProgressProcedure::Kill();
}

void Vtas_Tar_Export() { runProcedureWindow<VtasTarExport>(); }

}  // namespace tolv
