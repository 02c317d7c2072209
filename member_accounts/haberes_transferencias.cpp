// Haberes:Transferencias: the window P159$PROGRESSWINDOW, each salary
// account's amount, its posting and its report line.
#include "member_accounts/haberes_transferencias.h"

#include "frame/lifetime/library_lifetime.h"
#include "member_accounts/member_run.h"
#include "frame/lifetime/params.h"
#include "frame/lifetime/user_vars.h"
#include "frame/skeleton/report_printer.h"
#include "frame/skeleton/window_steps.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_bcos_transf.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace member {

Decimal transferAmount(const Decimal& balance) {
  // In cents, exactly: no rounding through the database.
  const Decimal exact = balance.rounded(2);
  __int128 units = exact.units();
  for (int s = exact.scale(); s < 2; ++s) units *= 10;
  if (units < 500) return Decimal::fromUnits(0, 2);
  return Decimal::fromUnits(units - units % 500, 2);
}

}  // namespace member

namespace {

constexpr std::string_view kNothingPosted = "No se registró ninguna transferencia.";
constexpr int kTimeSlice = 50;  // milliseconds
constexpr int kStartButtonFallback = 0;

// Whether a batch of the transfers' type covering the period already holds
// a transfer to this destination. The two destinations send disjoint
// accounts and both are run for a period, so each is guarded by itself: a
// transfer to a destination account is the one with its bank-transfer row.
bool transfersPosted(int64_t batchType, DayNumber from, bool toAccount) {
  const std::string statement =
      "SELECT COUNT(*) FROM CBTES_LOTES L, CBTES C WHERE C.Lote = L.Lote AND L.Id_Lote_Tipo = " + sqlNumber(batchType) +
      " AND L.Fecha_HASTA >= " + sqlDate(from) + " AND " + (toAccount ? "" : "NOT ") +
      "EXISTS (SELECT 1 FROM CBTES_BCOS_TRANSF T WHERE T.Id_Trans = C.Id_Trans)";
  return XRESP(statement) == 0 && longFromText(XR.C1) > 0;
}

}  // namespace

HaberesTransferencias::HaberesTransferencias()
    : SalaryAccountsRun("Haberes:Transferencias", "P159$PROGRESSWINDOW") {
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:Fecha_Acreditacion", VarRef::date(Loc_Fecha_Acreditacion));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  bind("Loc:Impresora", VarRef::text(Loc_Impresora, 255));
  bind("Loc:UsarSiempreMismaImpresora", VarRef::byte(Loc_UsarSiempreMismaImpresora));
  bind("Loc:MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  bind("Loc:Banco_Formato", VarRef::byte(Loc_Banco_Formato));
  remember("MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  addCalendarButton(kCreditingDate, kCalendar);

  openTables({&RELATE_CLIENTES, &RELATE_EMPRESAS, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_LOTES, &ACCESS_TRANSACCIONES, &ACCESS_CBTES_TIPOS, &ACCESS_CBTES, &ACCESS_CBTES_ITEMS,
              &ACCESS_BANCOS_CTAS_MOV, &ACCESS_VALORES, &ACCESS_VALORES_MOV, &ACCESS_PRODUCTOS,
              &ACCESS_BANCOS_CTAS2, &ACCESS_CBTES_BCOS_TRANSF});
  TimeSlice = kTimeSlice;
  RecordsPerCycle = 1000;
}

uint8_t HaberesTransferencias::EmptyInit() {
  Loc_Bco_Cta_Tranf_Dest = toShort(GetParam("Bco_Cta_Tranf_Dest").asLong());
  Loc_Id_Bco_Cta_Tipo = toShort(GetParam("Bco_Cta_Tipo_Haber").asLong());
  Loc_Id_Tipo_Cbte = sub(clip(GetParam("Tipo_cbte_TR_HAB").asText()), 1, 5);
  return kLevelBenign;
}

void HaberesTransferencias::setLogo() { member::showCompanyLogo(*PrintedReport, kReportLogo); }

void HaberesTransferencias::InitOwnControls() {
  member::loadCompanyLogo(*PrintedReport, kReportLogo);
  restorePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  SkipPreview = Loc_MostrarVistaPrevia == 0;
  giveCalendarHint(window(), kCreditingDate, kCalendar);
}

void HaberesTransferencias::ControlAccepted(int control) {
  if (dateWithCalendarAccepted(*this, control, kCreditingDate, kCalendar, Loc_Fecha_Acreditacion)) return;
  if (control == kPreviewCheck) SkipPreview = Loc_MostrarVistaPrevia == 0;
  if (control == kPrinterButton) Loc_Impresora = printerName();  // the one printer there is
}

uint8_t HaberesTransferencias::TakeAccepted() {
  if (!started_ && PauseButton != kStartButtonFallback && event().control == PauseButton) {
    // Nothing starts without a destination, nor a transfer to the CBU
    // without the day the money arrives (a transfer to the destination
    // account arrives on the period's end).
    if (Loc_Banco_Formato == 0) {
      message("Debe seleccionar el destino de la transferencia", "ATENCIÓN", MessageIcon::Stop);
      return kLevelBenign;
    }
    if (Loc_Banco_Formato == 1 && Loc_Fecha_Acreditacion == 0) {
      message("Debe indicar la Fecha Acreditación de la transferencia", "ATENCIÓN", MessageIcon::Stop);
      return kLevelBenign;
    }
    started_ = true;
  }
  return SalaryAccountsRun::TakeAccepted();
}

uint8_t HaberesTransferencias::failed(const std::string& why) {
  if (batch_) batch_->rollback();
  message(why + "|" + std::string(kNothingPosted), "Error", MessageIcon::Exclamation);
  told_ = true;
  failRun();
  return kLevelNotify;
}

bool HaberesTransferencias::takesPart() const {
  const int32_t destination = BCTA.Id_Cta_Destino;
  if (Loc_Banco_Formato == 1) return destination == Loc_Bco_Cta_Tranf_Dest;
  if (Loc_Banco_Formato == 2) return destination != 0 && destination != Loc_Bco_Cta_Tranf_Dest;
  return false;  // the third destination selects no account yet
}

uint8_t HaberesTransferencias::TakeRecord() {
  if (!guardDone_) {
    guardDone_ = true;
    if (Loc_FechaDesde == 0 || Loc_FechaHasta == 0) return failed("Indique las fechas del período a transferir.");
    batch_.emplace(Loc_Banco_Formato == 2 ? member::kSalaryTransferToAccount : member::kSalaryTransfer);
    member::BatchRequest request;
    request.voucherType = Loc_Id_Tipo_Cbte;
    request.number = Loc_Pedido;
    request.from = Loc_FechaDesde;
    request.to = Loc_FechaHasta;
    request.credited = Loc_Fecha_Acreditacion;
    if (!batch_->begin(request)) return failed(batch_->failure());
    // Inside the batch's transaction: a second run waits for this one and
    // then finds its batch.
    const int64_t batchType = toShort(GetParam("Lote_Tipo_TraHab").asLong());
    if (transfersPosted(batchType, Loc_FechaDesde, Loc_Banco_Formato == 2)) {
      // The write transaction ends before the box: other postings must not
      // wait on the person reading it.
      batch_->rollback();
      message(member::kTransfersAlreadyPosted, "Atención", MessageIcon::Stop);
      skipAll_ = true;
      told_ = true;
      return kLevelBenign;
    }
  }
  if (skipAll_) return kLevelBenign;

  setLogo();
  if (!takesPart()) return kLevelBenign;
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = BCTA.Id_Cliente;
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) ACCESS_CLIENTES.Clear();

  Loc_Saldo_Cuenta = member::transferAmount(BANCO_CTA_CLIENTE_FECHA_SALDO(BCTA.Id_Cliente, BCTA.Id_Cta_Banco,
                                                                          Loc_FechaHasta));
  if (Loc_Saldo_Cuenta.isZero() || Loc_Saldo_Cuenta.isNegative()) return kLevelBenign;

  const member::MemberAccount account = member::currentAccount();
  // An account that cannot be sent whole (no member, no destination
  // account) is left out of the report and the batch, and named at the end.
  if (std::optional<std::string> why = batch_->refusal(account)) {
    refused_.push_back(clip(BCTA.Cuenta_Nro) + " " + clip(BCTA.Descripcion) + ": " + *why);
    return kLevelBenign;
  }
  if (!batch_->post(account, Loc_Saldo_Cuenta)) return failed(batch_->failure());
  Loc_Importe_Total += Loc_Saldo_Cuenta;
  PrintedReport->print("Detail");
  return kLevelBenign;
}

void HaberesTransferencias::AskPreview() {
  if (!skipAll_ && batch_ && batch_->active()) {
    if (!batch_->commit()) {
      message(batch_->failure() + "|" + std::string(kNothingPosted), "Error", MessageIcon::Exclamation);
      told_ = true;
      failRun();
      PrintedReport->close();
      return;
    }
    committed_ = true;
  }
  member::tellLeftOut(refused_, "Las siguientes cuentas no se transfirieron:");
  PrintedReport->print("Totals");
  SalaryAccountsRun::AskPreview();
}

uint8_t HaberesTransferencias::Kill() {
  if (batch_ && batch_->active()) {
    batch_->rollback();
    if (!told_) message("Proceso cancelado.|" + std::string(kNothingPosted), "Atención", MessageIcon::Exclamation);
    failRun();
  }
  savePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  return SalaryAccountsRun::Kill();
}

void Haberes_Transferencias() { runProcedureWindow<HaberesTransferencias>(); }

}  // namespace tolv
