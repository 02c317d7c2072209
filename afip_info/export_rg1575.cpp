// Export:RG_1575_2003: the window P191$PROGRESSWINDOW over the sales
// vouchers by date; each voucher the view delivers is written as its lines.
#include "afip_info/export_rg1575.h"

#include <memory>

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace rg1575 {

// Builds the WHERE conditions that VoucherDateView::open() appends to its own date range. Aliases
// A and D must match that statement, or the database refuses it.
std::string viewFilter(DayNumber from, DayNumber to, std::string_view typeFilter) {
  // The upper bound is exclusive and one day past the end, so a last day of 31 March gives "< 1
  // April" and a value with a time on the 31st still passes. An end date of zero or less becomes
  // day 0 without the added day.
  std::string filter = " A.Periodo_Iva >= " + dayLiteral(from) +
                       " AND A.Periodo_Iva < " + dayLiteral(to <= 0 ? 0 : to + 1) +
                       " AND (D.Compromete_Factura = 1 OR D.Compromete_Factura = -1)" +
                       " AND (D.Compromete_Impuestos = 1 OR D.Compromete_Impuestos = -1)" +
                       " AND A.Id_Estado_Cbte <> " + "3";
  return clip(filter) + afip::typeFilterCondition("A.Id_Tipo_Cbte", typeFilter);
}

// Counts VAT amounts, not nets, so it can differ from the number of slot lines: a net of 100 with
// no VAT plus a net of 200 with VAT 42 makes two slot lines but a count of 1.
int vatCount(const CBTES_Record& voucher) {
  int count = 0;
  for (const Decimal* vat : {&voucher.Imp_IVA, &voucher.Imp_IVA2, &voucher.Imp_IVA3})
    if (!vat->isZero()) ++count;
  return count == 0 ? 1 : count;
}

// With 50 non-taxed, 100 in Imp_Gravado and 200 in Imp_Gravado2, the result is NonTaxed (the
// carrier), Slot2, Slot1. Without the 50 it is Slot2, Slot1, and Slot1 becomes the carrier.
std::vector<VoucherLine> voucherLines(const CBTES_Record& voucher) {
  std::vector<VoucherLine> lines;
  if (!voucher.Imp_NoGravado.isZero() || !voucher.Imp_Exento.isZero()) lines.push_back({LineKind::NonTaxed});
  if (!voucher.Imp_Gravado3.isZero()) lines.push_back({LineKind::Slot3});
  if (!voucher.Imp_Gravado2.isZero()) lines.push_back({LineKind::Slot2});
  if (!voucher.Imp_Gravado.isZero()) lines.push_back({LineKind::Slot1});
  // This return must stay ahead of the carrier choice, because front() and back() are undefined on
  // an empty vector.
  if (lines.empty()) return lines;
  // Once per voucher: a second line with its total would count the sale twice.
  VoucherLine& carrier = lines.front().kind == LineKind::NonTaxed ? lines.front() : lines.back();
  carrier.carriesVoucher = true;
  return lines;
}

afip::PerceptionSums noPerceptions() {
  const std::string zeros(afip::kZeros);
  return {zeros, zeros, zeros, zeros};
}

// Splits amounts in two groups: the slot's net, rate and VAT go on their own line, while the
// voucher-wide amounts pass through own() and are zeros unless the line is the carrier. The sums
// are copied as given, so the caller must pass zeros for the other lines.
std::array<std::string, kValues> lineValues(const CBTES_Record& voucher, const LineContext& context,
                                            VoucherLine line, const afip::PerceptionSums& sums) {
  const std::string zeros(afip::kZeros);
  // Amounts are multiplied by the voucher's Cotizacion before being formatted; rates are not.
  auto converted = [&](const Decimal& amount) { return afip::amountForm(amount * voucher.Cotizacion); };
  auto own = [&](const Decimal& amount) { return line.carriesVoucher ? converted(amount) : zeros; };

  // The non-taxed line shows no slot: its net, rate and VAT are zeros.
  std::string net = zeros, rate = "0000", vat = zeros;
  switch (line.kind) {
    case LineKind::NonTaxed:
      break;
    case LineKind::Slot3:
      net = converted(voucher.Imp_Gravado3), rate = afip::rateForm(voucher.Porc_Iva3), vat = converted(voucher.Imp_IVA3);
      break;
    case LineKind::Slot2:
      net = converted(voucher.Imp_Gravado2), rate = afip::rateForm(voucher.Porc_Iva2), vat = converted(voucher.Imp_IVA2);
      break;
    case LineKind::Slot1:
      net = converted(voucher.Imp_Gravado), rate = afip::rateForm(voucher.Porc_Iva), vat = converted(voucher.Imp_IVA);
      break;
  }
  const std::string number = afip::digitsForm(voucher.Comprobante_Nro, 20, 0);
  const std::string vatCode = sub(context.vatCode, 1, 2);
  // The order must follow the fields of kLine that take a value, skipping fixed texts and blanks.
  // The array would accept a shorter list and leave its last strings empty, so a forgotten value
  // shifts the columns without a compile error.
  return {
      dateDigits(voucher.Fecha),
      sub(context.typeCode, 1, 2),
      context.fiscalController ? "C" : "",
      afip::digitsForm(context.pointOfSale, 4, 0),
      number,
      number,
      vatCode,
      afip::cuitOrPlaceholder(context.cuit),
      sub(voucher.Destinatario, 1, 30),
      own(voucher.Imp_Total),
      own(voucher.Imp_NoGravado),
      net,
      rate,
      vat,
      own(voucher.Imp_Exento),
      sums.national,
      sums.grossIncome,
      sums.other,
      sums.internalTaxes,
      vatCode,
      std::to_string(vatCount(voucher)),
  };
}

// ---------------------------------------------------------------- the view

int VoucherDateView::open() {
  // The join only serves the filter's conditions on D; the select list brings back voucher columns
  // alone, and next() fetches the type row itself. Ordering by Fecha lets the date stepper measure
  // progress.
  std::string statement =
      "SELECT A.* FROM Cbtes A JOIN Cbtes_Tipos D ON D.Id_Tipo_Cbte = A.Id_Tipo_Cbte"
      " WHERE A.Fecha BETWEEN ? AND ?";
  // The parentheses keep an OR inside the filter from escaping the date range.
  if (!trim(filter_).empty()) statement += " AND (" + filter_ + ")";
  statement += " ORDER BY A.Fecha, A.Comprobante_Nro";
  // from_ and to_ refer to the procedure's own date fields, so each open reads their current
  // values. It also overwrites the failure of an earlier run.
  failure_ = ACCESS_CBTES.Query(statement, {db::Value::date(from_), db::Value::date(to_)});
  failureText_ = failure_ != 0 ? dataFailureText() : std::string();
  return failure_;
}

// Any nonzero code ends the delivery, but only one other than kViewEnd is kept as a failure, which
// TakeCompleted() later uses to tell a broken read from a finished one.
int VoucherDateView::next() {
  if (int rc = ACCESS_CBTES.Next(); rc != 0) {
    if (rc != kViewEnd) failure_ = rc, failureText_ = dataFailureText();
    return rc;
  }
  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = CBT.Id_Tipo_Cbte;
  ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID);
  // A voucher without a VAT category row is delivered all the same, with a
  // blank code, rather than left out of the file.
  ACCESS_IVA.Clear();
  IVA.Id_Iva = CBT.Id_Iva;
  ACCESS_IVA.Fetch(IVA_Record::PORID);
  return 0;
}

}  // namespace rg1575

// ---------------------------------------------------------------- the procedure

ExportRg1575::ExportRg1575()
    : PeriodTypeFilterProcedure(rg1575::kProcedureName, rg1575::kWindowDefinition,
                                {kPeriodEntry, kDateRangeButton, kTypeCheck, kTypeButton},
                                afip::kRg1575TypeCondition) {
  bind("Loc:Fecha", VarRef::text(Loc_Fecha));
  bind("Loc:Cliente", VarRef::text(Loc_Cliente));
  DefaultOutputName = ".\\Ventas.txt";
  auto stepper = std::make_unique<StepRealClass>();
  // The raw pointer has to be taken before the move, which leaves the unique_ptr empty;
  // ProcessOpen() needs it to set the limits.
  dateStepper_ = stepper.get();
  useStepper(std::move(stepper));
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_RETEN, &ACCESS_EMPRESAS, &ACCESS_CLIENTES});
}

// The filter is built here rather than in the constructor so that it uses the dates and types
// chosen in the window, and it is set before PlatformOpen() because it applies only from the next
// open.
uint8_t ExportRg1575::ProcessOpen() {
  GLO_QUERY = rg1575::viewFilter(Loc_FechaDesde, Loc_FechaHasta, TypeFilter);
  view_.SetFilter(GLO_QUERY);
  // The dates as they stand when the run starts.
  dateStepper_->SetLimit(static_cast<double>(Loc_FechaDesde), static_cast<double>(Loc_FechaHasta));
  return Process.PlatformOpen();
}

// The runFailed() test keeps a failure already reported by TakeRecord() from being reported again.
// The base method comes last, so that it runs with the failure already recorded.
uint8_t ExportRg1575::TakeCompleted() {
  // A view that cannot be read would leave a file that looks like a period
  // with fewer sales (or none).
  if (!runFailed() && view_.failure() != 0)
    failWith("No se pudieron leer los comprobantes de ventas.|" + view_.failureText());
  return ProgressProcedure::TakeCompleted();
}

// Relies on next() having filled CBT and IVA for this voucher. A missing code or bad CUIT only
// warns, whereas unreadable perceptions or a value too wide for its column fail the run.
uint8_t ExportRg1575::TakeRecord() {
  const std::string transaction = std::to_string(CBT.Id_Trans);
  // Warnings only: the voucher's lines are still written.
  if (afip::codeMissing(CBTT.Id_Tributario))
    afip::refusalBox("Falta completar el código tributaro al tipo de cbte.|Transacción: Ventas " + transaction);
  // A local copy, so the client's CUIT can replace it without altering the voucher's buffer.
  std::string cuit = CBT.Cuit;
  if (afip::cuitFails(cuit)) {
    // Client 1 stands for the occasional buyer, who has no CUIT of his own.
    if (CBT.Id_Cliente != 1) {
      ACCESS_CLIENTES.Clear();
      CLI.Id_Cliente = CBT.Id_Cliente;
      if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) == 0) cuit = CLI.CUIT;
    }
    if (afip::cuitFails(cuit)) afip::refusalBox("Cuit inválido.|Transacción: Ventas " + transaction);
  }
  CBTT.Id_Tipo_Cbte = CBT.Id_Tipo_Cbte;
  ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID);

  // The context holds string views into CBTT, IVA and the local cuit, so none of them may be
  // changed or refetched until the loop is done.
  const rg1575::LineContext context{CBTT.Id_Tributario, CBTT.Controlador_Fiscal != 0, CBTT.Id_Sucursal,
                                    IVA.Id_Tributario, cuit};
  for (const rg1575::VoucherLine& line : rg1575::voucherLines(CBT)) {
    // Starting from zeros on each pass keeps the carrier's sums off the other lines; the
    // perceptions are read once per voucher, as only one line carries it.
    afip::PerceptionSums sums = rg1575::noPerceptions();
    // Zeros in place of a sum that could not be read would understate the
    // voucher's perceptions without a word.
    if (line.carriesVoucher && afip::PerceptionSumByKind(CBT.Id_Trans, sums) != 0) {
      failWith("No se pudieron sumar las percepciones de la transacción: Ventas " + transaction + ".|" +
               dataFailureText());
      return kLevelNotify;
    }
    std::string text;
    // The text is formatted in full before anything is written, so a refused value leaves no
    // partial line in the file.
    if (auto why = afip::refusedValue([&] { text = rg1575::kLine.line(rg1575::lineValues(CBT, context, line, sums)); })) {
      failWith("Un valor de la transacción: Ventas " + transaction + " no cabe en su columna del archivo.|" + *why);
      return kLevelNotify;
    }
    Loc_Fecha = dateDigits(CBT.Fecha);
    Loc_Cliente = sub(CBT.Destinatario, 1, 30);
    writeRecord(text);
  }
  Reset();
  return kLevelBenign;
}

void Export_RG_1575_2003() { runProcedureWindow<ExportRg1575>(); }

}  // namespace tolv
