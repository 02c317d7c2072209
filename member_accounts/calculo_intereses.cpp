// Calculo:Intereses:Descubierto and Calculo:Intereses:CajasAhorro: the
// windows P184$PROGRESSWINDOW and P63$PROGRESSWINDOW, the daily interest of
// each account, its report line, CSV row and posting.
#include "member_accounts/calculo_intereses.h"

#include "frame/lifetime/library_lifetime.h"
#include "member_accounts/member_run.h"
#include "frame/lifetime/params.h"
#include "frame/lifetime/user_vars.h"
#include "frame/skeleton/report_printer.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes_ctas_contables.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/plan_ctas_cuentas_contables.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"

namespace tolv {
namespace member {

const InterestRunKind kOverdraftRun{
    "Calculo:Intereses:Descubierto", "P184$PROGRESSWINDOW", "P184$REPORT", ".\\Descubierto.csv",
    "Bco_Cta_Tipo_Haber",            "Tasa_Int_Descubierto", "Tipo_Cbte_Deb_Int", "Loc:Interes",
    11,                              true,                   &kOverdraftInterest,  "Saldo Descubierto",
    "Cantidad Dias"};

const InterestRunKind kSavingsRun{
    "Calculo:Intereses:CajasAhorro", "P63$PROGRESSWINDOW", "P63$REPORT",    ".\\InteresesCA.csv",
    "Bco_Cta_T_CAhorro",             "Tasa_Int_CAhorro",   "Tipo_Cbte_Cred_Int", "Loc:Interes_Diario",
    13,                              false,                &kSavingsInterest, "Saldo",
    "Cant.Dias"};

namespace {

// 10^21 units of 2 places: what DECIMAL(21,2) holds.
constexpr __int128 kFits = __int128{1000000000000000000} * 1000;

// A product of `scale` places (more than 2) in units of 2 places, rounded
// half away from zero; in whichever width the factors allow.
template <typename Int>
Int roundedToTwoPlaces(Int product, int scale) {
  Int divisor = 1;
  for (int k = 2; k < scale; ++k) divisor *= 10;
  const bool negative = product < 0;
  const Int magnitude = negative ? -product : product;
  Int quotient = magnitude / divisor;
  if ((magnitude % divisor) * 2 >= divisor) ++quotient;
  return negative ? -quotient : quotient;
}

// The day's interest of a balance as Decimal arithmetic gives it (the
// product at the sum of the scales, rounded half away from zero into the
// result's 2 places) worked out in 128 bits: false when the factors are too
// large for that, or the result may not fit 21 digits, so that the Decimal
// arithmetic decides, with its own overflow.
bool dayInterestUnits(const Decimal& balance, const Decimal& rate, __int128& units) {
  constexpr __int128 kSmall = __int128{1} << 62;
  const __int128 a = balance.units(), b = rate.units();
  const int scale = balance.scale() + rate.scale();
  // Past 31 places the product itself is rounded first.
  if (a <= -kSmall || a >= kSmall || b <= -kSmall || b >= kSmall || scale > 31) return false;
  if (scale > 2 && scale <= 20 && a > -(int64_t{1} << 31) && a < (int64_t{1} << 31) && b > -(int64_t{1} << 31) &&
      b < (int64_t{1} << 31)) {
    // Amounts and rates of everyday size: 64 bits hold the product (below
    // 2^62) and twice any remainder (below 2 * 10^18).
    units = roundedToTwoPlaces(static_cast<int64_t>(a) * static_cast<int64_t>(b), scale);
    return true;
  }
  __int128 product = a * b;
  if (scale < 2) {
    if (product <= -kFits || product >= kFits) return false;
    for (int k = scale; k < 2; ++k) product *= 10;
  } else if (scale > 2) {
    product = roundedToTwoPlaces(product, scale);
  }
  if (product <= -kFits || product >= kFits) return false;
  units = product;
  return true;
}

// The same, day by day, in whole units of the 2 places: false when a day or
// the running total leaves what 128 bits keep exact.
bool accountInterestUnits(bool overdraft, const std::vector<Decimal>& balances, const Decimal& dailyRate,
                          AccountInterest& out) {
  const size_t n = balances.size();
  __int128 day = 0, total = 0;
  int16_t days = 0;
  for (size_t i = 1; i <= n; ++i) {
    const Decimal& balance = balances[i - 1];
    if (overdraft ? !balance.isNegative() : balance.isNegative() || balance.isZero()) continue;
    if (!dayInterestUnits(balance, dailyRate, day)) return false;
    if (overdraft) {
      total += day < 0 ? -day : day;
      ++days;
    } else {
      total += day;
      days = toShort(static_cast<int64_t>(n - i));
    }
    if (total <= -kFits || total >= kFits) return false;
  }
  out.dayInterest = Decimal::fromUnits(day, 2);
  out.interest = Decimal::fromUnits(total, 2);
  out.days = days;
  return true;
}

}  // namespace

AccountInterest accountInterest(bool overdraft, const std::vector<Decimal>& balances, const Decimal& dailyRate) {
  // Whole units first (a run takes every account's every day): the same
  // figures as the Decimal arithmetic below, which stays for what they
  // cannot hold exactly.
  AccountInterest out;
  if (accountInterestUnits(overdraft, balances, dailyRate, out)) return out;
  out = AccountInterest{};
  const size_t n = balances.size();
  for (size_t i = 1; i <= n; ++i) {
    const Decimal& balance = balances[i - 1];
    if (overdraft) {
      if (!balance.isNegative()) continue;
      out.dayInterest = balance * dailyRate;
      out.interest += out.dayInterest.abs();
      ++out.days;
    } else {
      if (balance.isNegative() || balance.isZero()) continue;
      out.days = toShort(static_cast<int64_t>(n - i));
      out.dayInterest = balance * dailyRate;
      out.interest += out.dayInterest;
    }
  }
  return out;
}

}  // namespace member

namespace {

constexpr std::string_view kNothingPosted = "No se registró ningún interés del período.";
// A run steps accounts for at most this long per timer event.
constexpr int kTimeSlice = 50;  // milliseconds

}  // namespace

CalculoIntereses::CalculoIntereses(const member::InterestRunKind& kind)
    : ProgressProcedure(kind.procedureName, kind.window),
      Loc_Tasa_Diaria(kind.rateDigits, 7),
      kind_(kind),
      batch_(*kind.terms) {
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  bind("Loc:Impresora", VarRef::text(Loc_Impresora, 255));
  bind("Loc:UsarSiempreMismaImpresora", VarRef::byte(Loc_UsarSiempreMismaImpresora));
  bind("Loc:MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  bind("Loc:Exportar", VarRef::byte(Loc_Exportar));
  bind(kind.rateVariable, VarRef::decimal(Loc_Tasa_Diaria));
  bind("Loc:Tasa_Anual", VarRef::decimal(Loc_Tasa_Anual));
  remember("MostrarVistaPrevia", VarRef::byte(Loc_MostrarVistaPrevia));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);

  DefaultOutputName = std::string(kind.outputName);
  WriterOptions = WriterSetup{";", "", "\"", "", 1, 1};

  useReport(kind.report);
  Report& r = *PrintedReport;
  member::bindAccountLine(r);
  r.bind("Loc:MontoDescubierto", VarRef::decimal(Loc_MontoDescubierto));
  r.bind("Loc:Cantidad_Dias", VarRef::shortInt(Loc_Cantidad_Dias));
  r.bind(kind.rateVariable, VarRef::decimal(Loc_Tasa_Diaria));
  r.bind("Loc:Importe_Interes", VarRef::decimal(Loc_Importe_Interes));
  r.bind("Loc:Importe_Total", VarRef::decimal(Loc_Importe_Total));

  openTables({&RELATE_CLIENTES, &RELATE_EMPRESAS, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_LOTES, &ACCESS_TRANSACCIONES, &ACCESS_CBTES_TIPOS, &ACCESS_CBTES, &ACCESS_CBTES_ITEMS,
              &ACCESS_BANCOS_CTAS_MOV, &ACCESS_VALORES, &ACCESS_VALORES_MOV, &ACCESS_CBTES_CTAS_CONTABLES,
              &ACCESS_PRODUCTOS, &ACCESS_PLAN_CTAS_CUENTAS_CONTABLES});
  TimeSlice = kTimeSlice;
  RecordsPerCycle = 1000;
}

void CalculoIntereses::AddColumns() {
  addColumn(VarRef::text(BCTA.Cuenta_Nro, 50), "Nro.Cuenta", 0, "T", "L", 0);
  addColumn(VarRef::text(BCTA.Descripcion, 100), "Denominacion", 0, "T", "L", 0);
  addColumn(VarRef::text(CLI.Id_Cliente_Externo, 14), "Nro.Socio", 0, "T", "L", 0);
  addColumn(VarRef::text(CLI.Razon_Social, 100), "Apellido y Nombre", 0, "T", "L", 0);
  addColumn(VarRef::decimal(Loc_MontoDescubierto), kind_.balanceTitle, 0, "N", "L", 0);
  addColumn(VarRef::shortInt(Loc_Cantidad_Dias), kind_.daysTitle, 0, "N", "L", 0);
  // The daily rate keeps its 7 decimals; the writer's own form has 4.
  addColumn(VarRef::decimal(Loc_Tasa_Diaria), "Tasa Diaria", 0, "N", "L", 0, "N-20`7");
  addColumn(VarRef::decimal(Loc_Importe_Interes), "Intereses", 0, "N", "L", 0);
}

uint8_t CalculoIntereses::EmptyInit() {
  // The run's parameters, before the process's view is made from them.
  Loc_Id_Bco_Cta_Tipo = toShort(GetParam(kind_.accountTypeParam).asLong());
  Loc_Id_Tipo_Cbte = sub(clip(GetParam(kind_.voucherTypeParam).asText()), 1, 5);
  Loc_Tasa_Anual = GetParam(kind_.rateParam).asDecimal();
  Loc_Tasa_Diaria = Loc_Tasa_Anual / Decimal(365) / Decimal(100);
  return kLevelBenign;
}

ProcessView& CalculoIntereses::View() { return member::accountsOfType(view_, Loc_Id_Bco_Cta_Tipo); }

void CalculoIntereses::setLogo() { member::showCompanyLogo(*PrintedReport, kReportLogo); }

void CalculoIntereses::InitOwnControls() {
  savedPrinter_ = printerName();
  member::loadCompanyLogo(*PrintedReport, kReportLogo);
  restorePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  SkipPreview = Loc_MostrarVistaPrevia == 0;
}

void CalculoIntereses::ControlAccepted(int control) {
  if (control == kPreviewCheck) SkipPreview = Loc_MostrarVistaPrevia == 0;
  if (control == kPrinterButton) Loc_Impresora = printerName();  // the one printer there is
}

uint8_t CalculoIntereses::OpenReport() {
  uint8_t rc = ProgressProcedure::OpenReport();
  if (rc != kLevelBenign) return rc;
  member::dressReport(*PrintedReport, kReportDate, kReportPage);
  return rc;
}

// ---------------------------------------------------------------- the run

uint8_t CalculoIntereses::failed(const std::string& why) {
  batch_.rollback();
  message(why + "|" + std::string(kNothingPosted), "Error", MessageIcon::Exclamation);
  told_ = true;
  failRun();
  return kLevelNotify;
}

bool CalculoIntereses::startBatch() {
  member::BatchRequest request;
  request.voucherType = Loc_Id_Tipo_Cbte;
  request.number = Loc_Pedido;
  request.from = Loc_FechaDesde;
  request.to = Loc_FechaHasta;
  return batch_.begin(request);
}

bool CalculoIntereses::guard() {
  // Inside the batch's transaction: a second run waits for this one to end
  // and then finds its batch.
  const int64_t batchType = toShort(GetParam(kind_.terms->batchTypeParam).asLong());
  return !member::periodPosted(batchType, Loc_FechaDesde);
}

uint8_t CalculoIntereses::TakeRecord() {
  if (!guardDone_) {
    guardDone_ = true;
    if (Loc_FechaDesde == 0 || Loc_FechaHasta == 0) return failed("Indique las fechas del período a calcular.");
    if (!startBatch()) return failed(batch_.failure());
    if (!guard()) {
      // The write transaction ends before the box: other postings must not
      // wait on the person reading it.
      batch_.rollback();
      message(member::kAlreadyPosted, "Atención", MessageIcon::Stop);
      skipAll_ = true;
      told_ = true;
      return kLevelBenign;
    }
    // Every account's lines of the period in one read, inside the batch's
    // transaction; each account's days are then summed in memory.
    if (!balances_.read(Loc_Id_Bco_Cta_Tipo, Loc_FechaDesde, lastDay()))
      return failed("No se pudieron leer los saldos de las cuentas.|" + dataFailureText());
  }
  if (skipAll_) return kLevelBenign;

  setLogo();
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = BCTA.Id_Cliente;
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) ACCESS_CLIENTES.Clear();

  const member::AccountInterest computed =
      member::accountInterest(kind_.overdraft, balances_.daily(BCTA.Id_Cliente, BCTA.Id_Cta_Banco), Loc_Tasa_Diaria);
  Loc_MontoDescubierto = computed.dayInterest;
  Loc_Cantidad_Dias = computed.days;
  Loc_Importe_Interes = computed.interest;
  if (!Loc_Importe_Interes.isNegative() && !Loc_Importe_Interes.isZero()) {
    const member::MemberAccount account = member::currentAccount();
    // An account that cannot carry both accounting lines is left out of
    // the report, the file and the batch, and named at the end.
    if (std::optional<std::string> why = batch_.refusal(account)) {
      refused_.push_back(clip(BCTA.Cuenta_Nro) + " " + clip(BCTA.Descripcion) + ": " + *why);
      return kLevelBenign;
    }
    Loc_Importe_Total += Loc_Importe_Interes;
    PrintedReport->print("Detail");
    if (Loc_Exportar) writeLine(0);
    if (!batch_.post(account, Loc_Importe_Interes)) return failed(batch_.failure());
  }
  return kLevelBenign;
}

void CalculoIntereses::AskPreview() {
  // The batch is written before its report is shown.
  if (!skipAll_ && batch_.active()) {
    if (!batch_.commit()) {
      message(batch_.failure() + "|" + std::string(kNothingPosted), "Error", MessageIcon::Exclamation);
      told_ = true;
      failRun();
      PrintedReport->close();
      return;
    }
    committed_ = true;
  }
  member::tellLeftOut(refused_, "Las siguientes cuentas no se registraron:");
  PrintedReport->print("Totals");
  ProgressProcedure::AskPreview();
}

uint8_t CalculoIntereses::Kill() {
  if (batch_.active()) {
    // Cancelled (or closed) before the end: the batch is not kept.
    batch_.rollback();
    if (!told_) message("Proceso cancelado.|" + std::string(kNothingPosted), "Atención", MessageIcon::Exclamation);
    failRun();
  }
  savePrinterChoice(procedureName(), Loc_Impresora, Loc_UsarSiempreMismaImpresora);
  // A file listing accounts whose interest was not posted would pass for the
  // run's: the failed run's file goes with the batch (the skeleton's Kill).
  return ProgressProcedure::Kill();
}

void Calculo_Intereses_Descubierto() { runProcedureWindow<CalculoIntereses>(member::kOverdraftRun); }
void Calculo_Intereses_CajasAhorro() { runProcedureWindow<CalculoIntereses>(member::kSavingsRun); }

}  // namespace tolv
