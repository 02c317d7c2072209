// Sujetos_Vinculados: the window P23$PROGRESSWINDOW over the current
// company's record; its one record selects the vouchers of the listed
// related companies in the range of VAT periods and writes the lines of
// each one.
#include "afip_info/sujetos_vinculados.h"

#include "afip_info/afip_conventions.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace vinculados {

namespace {

constexpr std::string_view kListBlanks = " \t\r\n";

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kListBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kListBlanks);
  return std::string(text.substr(first, last - first + 1));
}

bool isCuit(std::string_view text) {
  return text.size() == 11 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The sale or purchase letter: a voucher with a client is a sale.
std::string saleOrPurchase(const VoucherRow& row) { return row.client != 0 ? "V" : "C"; }

// An amount in cents, 15 characters, its sign kept: a negative amount on a
// voucher is written as it stands, not turned into a positive one.
std::string amountField(const Decimal& amount) { return centsWithSign(amount, 15); }

}  // namespace

CuitList checkCuitList(std::string_view list) {
  CuitList result;
  if (trimmed(list).empty()) {
    result.blank = true;
    return result;
  }
  size_t start = 0;
  for (size_t n = 1;; ++n) {
    const size_t comma = list.find(',', start);
    std::string piece = trimmed(list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                   : comma - start));
    std::string cuit = piece;
    if (cuit.size() >= 2 && (cuit.front() == '\'' || cuit.front() == '"') && cuit.back() == cuit.front())
      cuit = cuit.substr(1, cuit.size() - 2);
    if (!isCuit(cuit)) {
      result.cuits.clear();
      result.refused = n;
      result.refusedText = piece;
      return result;
    }
    result.cuits.push_back(cuit);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return result;
}

std::string selection(size_t cuitCount, DayNumber from, DayNumber to) {
  std::string marks;
  for (size_t i = 0; i < cuitCount; ++i) marks += i == 0 ? "?" : ",?";
  return " Select t.id_tributario,c.Id_Sucursal,c.Comprobante_Nro,c.Fecha,c.cuit,c.destinatario  ,c.imp_total,"
         "c.Imp_NoGravado,c.Imp_Gravado,c.Imp_Exento,c.Porc_Iva,c.imp_iva,C.ID_CLIENTE,C.Imp_Percep,C.Imp_Gravado2,"
         "C.Imp_IVA2,C.Porc_Iva2  From  cbtes c, cbtes_tipos t  Where c.id_tipo_cbte = t.id_tipo_cbte  And "
         "(t.Compromete_Factura in (1,-1) or t.Compromete_compras in (1,-1))  And C.Cuit in (" +
         marks + ")" + " And C.Id_Estado_Cbte <> 3 " +
         " And c.Periodo_Iva >= " + dayLiteral(from) +
         " AND c.Periodo_Iva < " + dayLiteral(to <= 0 ? 0 : to + 1) +
         " ORDER BY C.Periodo_Iva";
}

VoucherRow currentRow(const SQLODBCCLASS& sql) {
  VoucherRow row;
  row.typeCode = sql.COL(1);
  row.branch = sql.COL(2);
  row.number = sql.COL(3);
  row.date = deformatDate(sql.COL(4), "d10-");
  row.cuit = sql.COL(5);
  row.name = sql.COL(6);
  row.total = numberFromText(sql.COL(7));
  row.noGravado = numberFromText(sql.COL(8));
  row.gravado = numberFromText(sql.COL(9));
  row.exento = numberFromText(sql.COL(10));
  row.porcIva = numberFromText(sql.COL(11));
  row.iva = numberFromText(sql.COL(12));
  row.client = longFromText(sql.COL(13));
  row.percep = numberFromText(sql.COL(14));
  row.gravado2 = numberFromText(sql.COL(15));
  row.iva2 = numberFromText(sql.COL(16));
  row.porcIva2 = numberFromText(sql.COL(17));
  return row;
}

namespace {

// Positions 2 to 29, which the three lines share after their letter: the
// sale or purchase letter and the voucher's type code, branch and number.
struct VoucherKey {
  std::string sense, code, branch, number;
};
VoucherKey keyOf(const VoucherRow& row) {
  return {saleOrPurchase(row), afip::wholeNumberForm(row.typeCode, 3), afip::wholeNumberForm(row.branch, 4),
          afip::wholeNumberForm(row.number, 20)};
}

std::string rateLine(const VoucherRow& row, std::string rate, std::string vat) {
  const VoucherKey key = keyOf(row);
  return kRateLine.line({key.sense, key.code, key.branch, key.number, row.cuit, std::move(rate), std::move(vat)});
}

}  // namespace

std::string voucherLine(const VoucherRow& row) {
  const VoucherKey key = keyOf(row);
  return kVoucherLine.line({key.sense, key.code, key.branch, key.number, dateDigits(row.date), row.cuit, row.name,
                            amountField(row.total), amountField(row.percep), amountField(row.gravado + row.gravado2),
                            amountField(row.exento + row.noGravado)});
}

std::vector<std::string> rateLines(const VoucherRow& row) {
  const bool first = !row.iva.isZero();
  const bool second = !row.iva2.isZero();
  if (!first && !second) return {rateLine(row, "0000", std::string(afip::kZeros))};
  // A voucher taxed at both rates has a line for each: one line alone would
  // leave the second rate's VAT out of the file.
  std::vector<std::string> lines;
  if (first) lines.push_back(rateLine(row, afip::rateForm(row.porcIva), amountField(row.iva)));
  if (second) lines.push_back(rateLine(row, afip::rateForm(row.porcIva2), amountField(row.iva2)));
  return lines;
}

std::string operationLine(const VoucherRow& row) {
  const VoucherKey key = keyOf(row);
  return kOperationLine.line({key.sense, key.code, key.branch, key.number, row.cuit, row.client != 0 ? "01" : "02"});
}

}  // namespace vinculados

// ---------------------------------------------------------------- the procedure

using namespace vinculados;

SujetosVinculados::SujetosVinculados() : ProgressProcedure(kProcedureName, kWindowDefinition) {
  bind("Loc:Sujetos_Vinculados", VarRef::text(Loc_Sujetos_Vinculados, 1000));
  bind("Loc:Periodo", VarRef::date(Loc_Periodo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:Sujetos_Vinculados", VarRef::text(Loc_Sujetos_Vinculados, 1000));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  DefaultOutputName = ".\\Sujetos_Vinculados.txt";
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_RETEN, &ACCESS_EMPRESAS, &ACCESS_VALORES_MONEDAS, &ACCESS_IVA,
              &ACCESS_CBTES_TIPOS});
}

bool SujetosVinculados::listAccepted() {
  const CuitList list = checkCuitList(Loc_Sujetos_Vinculados);
  if (list.accepted()) {
    accepted_ = list.cuits;
    return true;
  }
  if (list.blank) {
    message("Atención: debe ingresar los CUIT de los Sujetos a informar", "Faltan datos", MessageIcon::Stop);
  } else {
    const std::string shown = list.refusedText.empty() ? "(vacío)" : "\"" + sub(list.refusedText, 1, 40) + "\"";
    message("Atención: el dato " + std::to_string(list.refused) + " de la lista no es un CUIT válido: " + shown +
                "|Cada CUIT debe tener 11 dígitos, entre comillas y separado de los demás por comas.",
            "Datos incorrectos", MessageIcon::Stop);
  }
  window().select(kCuitList);
  return false;
}

uint8_t SujetosVinculados::TakeAccepted() {
  // The list is checked on every press, so the run neither starts nor
  // changes state on a list that would select nothing or break the
  // statement; the button's own handling does not run.
  if (PauseButton != 0 && event().control == PauseButton) {
    Update();
    if (!listAccepted()) return kLevelBenign;
  }
  return ProgressProcedure::TakeAccepted();
}

void SujetosVinculados::ControlAccepted(int control) {
  if (control != 0 && control == kPeriodEntry) {
    // A range already set is not overwritten by the period.
    afip::periodToRange(Loc_Periodo, Loc_FechaDesde, Loc_FechaHasta);
    Reset();
  }
}

void SujetosVinculados::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t SujetosVinculados::TakeRecord() {
  if (accepted_.empty()) return kLevelBenign;
  // A selection that cannot be read would leave a file that looks like a
  // range without operations. The CUITs are bound to the statement's marks.
  std::string voucher, operation;
  std::vector<std::string> rates;
  return forEachRow(
      selection(accepted_.size(), Loc_FechaDesde, Loc_FechaHasta),
      "No se pudieron leer los comprobantes de los sujetos vinculados.|",
      [&] {
        const VoucherRow row = currentRow(SQL);
        // All of a voucher's lines are built before any is written, so a
        // value that does not fit never leaves a voucher half in the file.
        if (auto why = afip::refusedValue([&] {
              voucher = voucherLine(row);
              rates = rateLines(row);
              operation = operationLine(row);
            })) {
          failWith("Un valor del comprobante " + clip(row.typeCode) + " " + clip(row.branch) + "-" +
                   clip(row.number) + " (CUIT " + clip(row.cuit) + ") no cabe en su campo del archivo.|" + *why +
                   failedFileText());
          return false;
        }
        writeRecord(voucher);
        for (const std::string& rate : rates) writeRecord(rate);
        writeRecord(operation);
        return true;
      },
      [] { return "Comprobante " + clip(SQL.COL(1)) + " " + clip(SQL.COL(2)) + "-" + clip(SQL.COL(3)); }, {}, std::vector<db::Value>(accepted_.begin(), accepted_.end()));
}

void Sujetos_Vinculados() { runProcedureWindow<SujetosVinculados>(); }

}  // namespace tolv
